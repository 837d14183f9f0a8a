# scripts/configure and scripts/build, run from a copy of the scripts folder in
# SCRATCH with a word that is no flavour: each refuses it with exit code 2 and
# makes no folder for it.
#   cmake -DSCRIPTS=FOLDER -DSCRATCH=FOLDER -P UnknownFlavourMakesNoFolder.cmake
cmake_policy(VERSION 3.25)
foreach(name configure build)
  file(REMOVE_RECURSE ${SCRATCH})
  file(MAKE_DIRECTORY ${SCRATCH})
  file(COPY ${SCRIPTS} DESTINATION ${SCRATCH})
  execute_process(COMMAND ${SCRATCH}/scripts/${name} --releas RESULT_VARIABLE code ERROR_VARIABLE errors)
  if(NOT code EQUAL 2 OR EXISTS ${SCRATCH}/build OR NOT errors MATCHES "no flavour '--releas'")
    message(FATAL_ERROR "scripts/${name} --releas: exit code ${code}, a build folder: ${SCRATCH}/build\n${errors}")
  endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
