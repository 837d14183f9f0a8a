# PROGRAM --help prints its usage on standard output, nothing on standard error, and exits with 0.
#   cmake -DPROGRAM=FILE -P HelpOnStandardOutput.cmake
cmake_policy(VERSION 3.25)
execute_process(COMMAND ${PROGRAM} --help RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE errors)
string(TOLOWER "${output}" lowered)
if(NOT code EQUAL 0 OR NOT lowered MATCHES "^usage: " OR NOT errors STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --help: exit code ${code}\nstandard output:\n${output}\nstandard error:\n${errors}")
endif()
