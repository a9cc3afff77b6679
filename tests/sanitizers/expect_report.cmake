# Runs one deliberately faulty test and passes only when it ended the program with a failure
# status and the report of the sanitizer that should have caught it, naming the faulty code: a
# test that fails for another reason (a crash, an assertion, a library's noise) proves nothing
# about the sanitizer.
# Usage: cmake -DPROGRAM=... -DFILTER=... -DREPORT=<regex> -DPLACE=<regex> -P expect_report.cmake
execute_process(COMMAND "${PROGRAM}" "--gtest_filter=${FILTER}"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0)
  message(FATAL_ERROR "${FILTER} passed: no sanitizer stopped it\n${output}")
endif()
if(NOT output MATCHES "${REPORT}")
  message(FATAL_ERROR "${FILTER} failed (${status}) without the report '${REPORT}'\n${output}")
endif()
if(NOT output MATCHES "${PLACE}")
  message(FATAL_ERROR "${FILTER}: the report does not name '${PLACE}'\n${output}")
endif()
