# Runs the game and expects it to fail in a given way: exit code EXPECT_RC and
# output matching EXPECT_OUTPUT. Called by CTest with -DEXE=... -DARGS=a|b|c
# -DEXPECT_RC=... -DEXPECT_OUTPUT=... -DWORK=...
string(REPLACE "|" ";" ARGS "${ARGS}")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${EXE} ${ARGS} --data-dir ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL EXPECT_RC)
  message(FATAL_ERROR "exited with ${rc}, expected ${EXPECT_RC}:\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "${EXPECT_OUTPUT}")
  message(FATAL_ERROR "the output does not say \"${EXPECT_OUTPUT}\":\n${out}${err}")
endif()
