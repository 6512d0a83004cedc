# A recorded session is a bug report: play a script with --record, replay the
# recording in a fresh data folder, and both runs must end in the same state.
# Called by CTest with -DEXE=... -DSCRIPT=... -DWORK=... -DFRAMES=...
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/played ${WORK}/replayed)
execute_process(
  COMMAND ${EXE} --headless --frames ${FRAMES} --data-dir ${WORK}/played --script ${SCRIPT}
          --record ${WORK}/recording.script --state-out ${WORK}/played/state.json
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the played session exited with ${rc}:\n${err}")
endif()
execute_process(
  COMMAND ${EXE} --headless --frames ${FRAMES} --data-dir ${WORK}/replayed --script ${WORK}/recording.script
          --state-out ${WORK}/replayed/state.json
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the replay exited with ${rc}:\n${err}")
endif()
file(READ ${WORK}/played/state.json played)
file(READ ${WORK}/replayed/state.json replayed)
file(STRINGS ${WORK}/recording.script lines)
list(LENGTH lines count)
if(count LESS 3)
  message(FATAL_ERROR "the recording holds almost nothing (${count} lines)")
endif()
if(NOT played STREQUAL replayed)
  message(FATAL_ERROR "the recording replayed to another state:\n${played}\n${replayed}")
endif()
message(STATUS "${count} recorded lines replay to the same state")
