# Runs stagegen on a broken input and checks that it fails the way an author can act on:
# the exit status is RC (1 for a bad layout, 2 for a bad command line, never an abort) and
# stderr holds "WHERE: " (WHERE is "path:line", taken literally) followed by a message matching MESSAGE.
#   cmake -DEXE=stagegen -DOUT=scratch-dir [-DLAYOUT=file-or-dir] -DRC=1 [-DWHERE=path:line] -DMESSAGE=regex
#         -P expect_error.cmake
# Without LAYOUT stagegen runs with no arguments at all.
foreach(v EXE OUT RC MESSAGE)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "expect_error.cmake: ${v} is not set")
  endif()
endforeach()

# A fresh, empty scratch folder: templates a broken layout might still write land here.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
if(DEFINED LAYOUT)
  execute_process(COMMAND "${EXE}" "${OUT}" "${LAYOUT}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
else()
  execute_process(COMMAND "${EXE}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
endif()

if(NOT rc STREQUAL RC)
  message(FATAL_ERROR "exit status ${rc}, expected ${RC}\nstderr:\n${err}\nstdout:\n${out}")
endif()
set(rest "${err}")
if(DEFINED WHERE)
  # Not a regex: paths hold dots and may hold other regex characters.
  set(prefix "${WHERE}: ")
  string(FIND "${err}" "${prefix}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "stderr does not name \"${prefix}\"\nstderr:\n${err}")
  endif()
  string(LENGTH "${prefix}" skip)
  math(EXPR at "${at} + ${skip}")
  string(SUBSTRING "${err}" ${at} -1 rest)
endif()
if(NOT rest MATCHES "^${MESSAGE}")
  message(FATAL_ERROR "the message does not match \"${MESSAGE}\"\nstderr:\n${err}")
endif()
# A single layout that fails to parse must not leave a template behind.
file(GLOB written "${OUT}/*")
if(written AND DEFINED LAYOUT AND NOT IS_DIRECTORY "${LAYOUT}")
  message(FATAL_ERROR "a failing run wrote ${written}")
endif()
