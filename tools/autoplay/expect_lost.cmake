# One launch cannot finish the first fight floor: the run must say LOST and exit 1.
execute_process(COMMAND ${EXE} --stage "LVL$City$1#2" --budget 1 RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "a lost stage must exit 1, got ${rc}:\n${out}")
endif()
if(NOT out MATCHES "LVL\\$City\\$1#2 LOST launches=1 [^\n]*launch budget spent")
  message(FATAL_ERROR "the lost stage's line is missing:\n${out}")
endif()
