# PROGRAM without a FOLDER, or with an empty one (what "$FOLDER" gives when it is unset), is a wrong
# call: the usage on standard error, exit code 2, nothing drawn and nothing made in its working folder
# or below VELANTA_ROOT (both empty folders in SCRATCH).
#   cmake -DPROGRAM=FILE -DSCRATCH=FOLDER -P ScreenshotsNeedAFolder.cmake
cmake_policy(VERSION 3.25)
set(ENV{VELANTA_ROOT} "${SCRATCH}/root")
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
# An empty argument cannot travel in a list, so each call is written out.
macro(prepare)
  file(REMOVE_RECURSE "${SCRATCH}")
  file(MAKE_DIRECTORY "${SCRATCH}/root" "${SCRATCH}/caller")
endmacro()
macro(expect_usage call)
  file(GLOB_RECURSE made LIST_DIRECTORIES true RELATIVE "${SCRATCH}" "${SCRATCH}/*")
  list(REMOVE_ITEM made root caller)
  list(LENGTH made count)
  if(NOT code EQUAL 2 OR NOT errors MATCHES "^Usage: " OR made)
    file(REMOVE_RECURSE "${SCRATCH}")
    message(FATAL_ERROR "${PROGRAM} ${call}: exit code ${code}, ${count} entries made\n"
                        "standard output:\n${output}\nstandard error:\n${errors}")
  endif()
endmacro()
prepare()
execute_process(COMMAND ${PROGRAM} WORKING_DIRECTORY "${SCRATCH}/caller"
  RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE errors)
expect_usage("without a folder")
prepare()
execute_process(COMMAND ${PROGRAM} "" WORKING_DIRECTORY "${SCRATCH}/caller"
  RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE errors)
expect_usage("with an empty folder")
file(REMOVE_RECURSE "${SCRATCH}")
