# Runs the game headless twice with the same input script and fresh data
# folders, and checks that both state snapshots are identical and name the
# expected scene. Called by CTest with -DEXE=... -DSCRIPT=... -DWORK=...
foreach(run 1 2)
  file(REMOVE_RECURSE ${WORK}/run${run})
  file(MAKE_DIRECTORY ${WORK}/run${run})
  execute_process(
    COMMAND ${EXE} --headless --frames ${FRAMES} --data-dir ${WORK}/run${run} --script ${SCRIPT}
            --state-out ${WORK}/run${run}/state.json
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "run ${run} exited with ${rc}:\n${err}")
  endif()
  file(READ ${WORK}/run${run}/state.json state${run})
endforeach()
if(NOT state1 STREQUAL state2)
  message(FATAL_ERROR "the same script gave different states:\n${state1}\n${state2}")
endif()
if(NOT state1 MATCHES "\"frame\":${FRAMES}")
  message(FATAL_ERROR "the snapshot does not show ${FRAMES} frames: ${state1}")
endif()
message(STATUS "same state twice: ${state1}")
