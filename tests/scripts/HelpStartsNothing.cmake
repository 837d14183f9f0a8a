# scripts/NAME --help and scripts/NAME -h, each run from a fresh copy of the
# scripts folder in SCRATCH: it says how to call it on standard output, nothing
# on standard error, exits with 0 and leaves nothing beside the copy (no build
# folder, no install, no run).
#   cmake -DSCRIPTS=FOLDER -DNAME=SCRIPT -DSCRATCH=FOLDER -P HelpStartsNothing.cmake
cmake_policy(VERSION 3.25)
foreach(switch --help -h)
  file(REMOVE_RECURSE ${SCRATCH})
  file(MAKE_DIRECTORY ${SCRATCH})
  file(COPY ${SCRIPTS} DESTINATION ${SCRATCH})
  execute_process(COMMAND ${SCRATCH}/scripts/${NAME} ${switch}
    RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  file(GLOB left RELATIVE ${SCRATCH} ${SCRATCH}/*)
  if(NOT code EQUAL 0 OR NOT output MATCHES "scripts/${NAME}" OR NOT errors STREQUAL "" OR NOT left STREQUAL "scripts")
    message(FATAL_ERROR "scripts/${NAME} ${switch}: exit code ${code}, left ${left}\n"
                        "standard output:\n${output}\nstandard error:\n${errors}")
  endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
