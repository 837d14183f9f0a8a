# PROGRAM --help (and each other switch of SWITCHES, a list: "--help;-h") prints its usage on standard
# output, its first line matching USAGE (default "^usage: ", in any case), nothing on standard error, and
# exits with 0; PROGRAM --no-such-option, unless KEEPS_RUNNING is set, says so in one line on standard
# error naming the option and exits with 2, and so does PROGRAM OPERAND where OPERAND is given
# (a word that program refuses though it is no option, or words joined by "," of which it refuses the last). Each runs with no display to connect to (the
# unknown option on the offscreen platform, for the programs that let Qt take its options first) and with
# ROOT, a folder of the caller's made empty first and removed after, as its VELANTA_ROOT, working folder,
# HOME and TMPDIR, and ROOT.runtime, made 0700 as a session's is, as its XDG_RUNTIME_DIR (which Qt's
# application object looks for): nothing may appear in either, neither a file nor a folder nor a socket;
# --no-such-option is refused alike with no XDG_RUNTIME_DIR at all.
#   cmake -DPROGRAM=FILE -DROOT=FOLDER [-DSWITCHES=LIST] [-DUSAGE=REGEX] [-DKEEPS_RUNNING=ON]
#         [-DOPERAND=WORD] -P HelpOnStandardOutput.cmake
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${ROOT}" "${ROOT}.runtime")
file(MAKE_DIRECTORY "${ROOT}")
file(MAKE_DIRECTORY "${ROOT}.runtime")
file(CHMOD "${ROOT}.runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
foreach(variable VELANTA_ROOT HOME TMPDIR)
  set(ENV{${variable}} "${ROOT}")
endforeach()
set(ENV{XDG_RUNTIME_DIR} "${ROOT}.runtime")
# A program that makes its application object first would connect to one, or
# without one (the xcb platform) abort. Qt's user folders follow HOME then.
foreach(variable DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_CACHE_HOME XDG_DATA_HOME
                 XDG_CONFIG_HOME XDG_STATE_HOME)
  unset(ENV{${variable}})
endforeach()
if(NOT SWITCHES)
  set(SWITCHES --help)
endif()
if(NOT USAGE)
  set(USAGE "^usage: ")
endif()

function(fail switch code output errors)
  file(GLOB made LIST_DIRECTORIES true "${ROOT}/*" "${ROOT}/.*" "${ROOT}.runtime/*" "${ROOT}.runtime/.*")
  file(REMOVE_RECURSE "${ROOT}" "${ROOT}.runtime")
  message(FATAL_ERROR "${PROGRAM} ${switch}: exit code ${code}\nmade in the scratch folder: ${made}\n"
                      "standard output:\n${output}\nstandard error:\n${errors}")
endfunction()

function(run switch)
  string(REPLACE "," ";" switch "${switch}")
  execute_process(COMMAND ${PROGRAM} ${switch} WORKING_DIRECTORY "${ROOT}" RESULT_VARIABLE code
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  file(GLOB made LIST_DIRECTORIES true "${ROOT}/*" "${ROOT}/.*" "${ROOT}.runtime/*" "${ROOT}.runtime/.*")
  set(code "${code}" PARENT_SCOPE)
  set(output "${output}" PARENT_SCOPE)
  set(errors "${errors}" PARENT_SCOPE)
  set(made "${made}" PARENT_SCOPE)
endfunction()

foreach(switch ${SWITCHES})
  run(${switch})
  string(TOLOWER "${output}" lowered)
  string(TOLOWER "${USAGE}" usage)
  if(NOT code EQUAL 0 OR NOT lowered MATCHES "${usage}" OR NOT errors STREQUAL "" OR made)
    fail(${switch} "${code}" "${output}" "${errors}")
  endif()
endforeach()
# One line on standard error naming the word (its dashes may go), exit code 2, nothing made.
function(expect_refused word)
  run(${word})
  string(REGEX MATCHALL "\n" lines "${errors}")
  list(LENGTH lines count)
  string(REGEX REPLACE "^.*," "" name "${word}")
  string(REGEX REPLACE "^-+" "" name "${name}")
  if(NOT code STREQUAL "2" OR NOT count EQUAL 1 OR NOT errors MATCHES "${name}.*\n$"
     OR made)
    fail(${word} "${code}" "${output}" "${errors}")
  endif()
endfunction()

if(NOT KEEPS_RUNNING)
  set(ENV{QT_QPA_PLATFORM} offscreen)
  expect_refused(--no-such-option)
  if(OPERAND)
    expect_refused(${OPERAND})
  endif()
  # Without a session's runtime folder Qt's application object would make one
  # in /tmp (libBasis sets TMPDIR to /tmp/ as it loads) and say so: an option
  # none of Qt's is refused before that object is made.
  unset(ENV{XDG_RUNTIME_DIR})
  expect_refused(--no-such-option)
endif()
file(REMOVE_RECURSE "${ROOT}" "${ROOT}.runtime")
