# Pipes SCRIPT through the real6-eval binary TOOL and compares standard output
# with EXPECTED and the exit status with STATUS.
execute_process(COMMAND ${TOOL} INPUT_FILE ${SCRIPT} OUTPUT_VARIABLE output RESULT_VARIABLE status)
file(READ ${EXPECTED} expected)
if(NOT output STREQUAL expected)
  file(WRITE ${OUTPUT} "${output}")
  message(FATAL_ERROR "output differs from ${EXPECTED}; got ${OUTPUT}")
endif()
if(NOT status EQUAL STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}")
endif()
