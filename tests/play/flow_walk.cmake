# The executable, headless, with the developer keys (and a tap on the level
# menu's Play button in every level scene): a first run walks level 1
# (A skips stages, D finishes the level, CONTINUE on the stage-complete screen
# leads on) into level 2 and quits; a second run in
# the same data folder starts in level 2 (the save survived) and walks on through
# the other authored levels into the repeat scene. Called by CTest with -DEXE=... -DDIR=... -DWORK=...
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
function(run n)
  execute_process(
    COMMAND ${EXE} --headless --data-dir ${WORK}/data --script ${DIR}/flow_walk_${n}.script
            --state-out ${WORK}/state${n}.json
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "run ${n} exited with ${rc}:\n${err}")
  endif()
  file(READ ${WORK}/state${n}.json state)
  set(state "${state}" PARENT_SCOPE)
endfunction()
function(expect what)
  string(FIND "${state}" "${what}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected ${what} in the snapshot: ${state}")
  endif()
endfunction()

run(1)
expect("\"scene\":\"LVL$City$2\"")
expect("\"level\":2")
expect("\"stage\":0")
expect("\"saveFile\":{\"CurrentLevel\":2,\"CurrentStage\":0}")
expect("\"PrevLvlBosses\":\"BossCity\"")
expect("\"PrevStageLevelIdx\":0")

run(2)
expect("\"scene\":\"LVL_REP\"")
expect("\"level\":11")
expect("\"saveFile\":{\"CurrentLevel\":11,\"CurrentStage\":0}")
expect("\"PrevLvlBosses\":\"BossCity,BossIndustrial,BossJapan\"")
expect("\"StageLevelIdx\":")
expect("\"BossIdx\":")
message(STATUS "walked into the repeat scene: ${state}")
