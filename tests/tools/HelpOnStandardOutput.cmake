# PROGRAM --help (and each other switch of SWITCHES, a list: "--help;-h") prints its usage on standard
# output, nothing on standard error, and exits with 0, with no display to connect to and without making
# anything below VELANTA_ROOT, which is ROOT, a folder of the caller's made empty first and removed after,
# and its working folder too.
#   cmake -DPROGRAM=FILE -DROOT=FOLDER [-DSWITCHES=LIST] -P HelpOnStandardOutput.cmake
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${ROOT}")
file(MAKE_DIRECTORY "${ROOT}")
set(ENV{VELANTA_ROOT} "${ROOT}")
# A program that makes its application object first would connect to one, or
# without one (the xcb platform) abort.
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
unset(ENV{QT_QPA_PLATFORM})
if(NOT SWITCHES)
  set(SWITCHES --help)
endif()
foreach(switch ${SWITCHES})
  execute_process(COMMAND ${PROGRAM} ${switch} WORKING_DIRECTORY "${ROOT}" RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  file(GLOB made LIST_DIRECTORIES true "${ROOT}/*")
  string(TOLOWER "${output}" lowered)
  if(NOT code EQUAL 0 OR NOT lowered MATCHES "^usage: " OR NOT errors STREQUAL "" OR made)
    file(REMOVE_RECURSE "${ROOT}")
    message(FATAL_ERROR "${PROGRAM} ${switch}: exit code ${code}\nmade below VELANTA_ROOT: ${made}\n"
                        "standard output:\n${output}\nstandard error:\n${errors}")
  endif()
endforeach()
file(REMOVE_RECURSE "${ROOT}")
