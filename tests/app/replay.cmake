# Runs the game headless twice with the same input script and fresh data
# folders; both state snapshots must be identical, name the expected frame,
# and hash to the value committed in replay.sha256. Any change of behaviour
# shows here. The hash leaves out the snapshot's "render" member (draw calls
# and the like): a change of how a frame is drawn is not a change of play. The
# two runs must still agree on it. Called by CTest with -DEXE=... -DSCRIPT=... -DWORK=... -DHASH_FILE=...
#
# After a deliberate change of behaviour, refresh the committed hash with
#   cmake -DEXE=build/debug/src/kestrel-fall -DSCRIPT=tests/app/replay.script \
#         -DWORK=/tmp/kf-replay -DFRAMES=240 -DHASH_FILE=tests/app/replay.sha256 -DUPDATE=ON \
#         -P tests/app/replay.cmake
# and say in the commit why the state changed.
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
string(JSON played ERROR_VARIABLE no_render REMOVE "${state1}" render)
if(no_render)
  set(played "${state1}")
endif()
string(SHA256 hash "${played}")
if(UPDATE)
  file(WRITE ${HASH_FILE} "${hash}\n")
  message(STATUS "wrote ${hash} to ${HASH_FILE} for the state:\n${played}")
  return()
endif()
file(STRINGS ${HASH_FILE} expected LIMIT_COUNT 1)
if(NOT hash STREQUAL expected)
  message(FATAL_ERROR "the scripted session's final state changed (sha256 ${hash}, committed ${expected}):\n"
                      "${state1}\nIf the change is deliberate, refresh tests/app/replay.sha256 (see tests/app/replay.cmake).")
endif()
message(STATUS "same state twice, hash ${hash}: ${state1}")
