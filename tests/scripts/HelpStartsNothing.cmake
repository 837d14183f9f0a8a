# scripts/NAME --help and scripts/NAME -h, each run from a fresh copy of the
# scripts folder in SCRATCH: it says how to call it on standard output, nothing
# on standard error, exits with 0 and leaves nothing beside the copy (no build
# folder, no install, no run). scripts/NAME --no-such-option says so in one line
# on standard error naming the option, exits with another code and leaves
# nothing either, with exit code 2. So does each command line of REFUSED (rows
# joined by "|", each a command line's words joined by ",", or "<none>"), naming
# its last word or the word after "@" at its end, beside an empty project that
# any configuration would take (and leave a folder); each of
# ACCEPTED gets past the script's checks (standard error names no unknown
# option, operand or missing value). SCRATCH is the working folder, HOME and
# TMPDIR of each.
#   cmake -DSCRIPTS=FOLDER -DNAME=SCRIPT -DSCRATCH=FOLDER [-DREFUSED=ROWS] [-DACCEPTED=ROWS]
#         -P HelpStartsNothing.cmake
cmake_policy(VERSION 3.25)
set(ENV{HOME} "${SCRATCH}")
set(ENV{TMPDIR} "${SCRATCH}")
foreach(switch --help -h --no-such-option)
  file(REMOVE_RECURSE ${SCRATCH})
  file(MAKE_DIRECTORY ${SCRATCH})
  file(COPY ${SCRIPTS} DESTINATION ${SCRATCH})
  execute_process(COMMAND ${SCRATCH}/scripts/${NAME} ${switch} WORKING_DIRECTORY ${SCRATCH}
    RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  file(GLOB left LIST_DIRECTORIES true RELATIVE ${SCRATCH} ${SCRATCH}/* ${SCRATCH}/.*)
  if(switch STREQUAL "--no-such-option")
    string(REGEX MATCHALL "\n" lines "${errors}")
    list(LENGTH lines count)
    set(answered FALSE)
    if(code STREQUAL "2" AND count EQUAL 1 AND errors MATCHES "^${NAME}: .*--no-such-option")
      set(answered TRUE)
    endif()
  else()
    set(answered FALSE)
    if(code EQUAL 0 AND output MATCHES "scripts/${NAME}" AND errors STREQUAL "")
      set(answered TRUE)
    endif()
  endif()
  if(NOT answered OR NOT left STREQUAL "scripts")
    message(FATAL_ERROR "scripts/${NAME} ${switch}: exit code ${code}, left ${left}\n"
                        "standard output:\n${output}\nstandard error:\n${errors}")
  endif()
endforeach()

function(run_row row)
  file(REMOVE_RECURSE ${SCRATCH})
  file(MAKE_DIRECTORY ${SCRATCH})
  file(COPY ${SCRIPTS} DESTINATION ${SCRATCH})
  file(WRITE ${SCRATCH}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)\nproject(Scratch NONE)\n")
  set(words "")
  if(NOT row STREQUAL "<none>")
    string(REPLACE "," ";" words "${row}")
  endif()
  execute_process(COMMAND ${SCRATCH}/scripts/${NAME} ${words} WORKING_DIRECTORY ${SCRATCH}
    RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  file(GLOB left LIST_DIRECTORIES true RELATIVE ${SCRATCH} ${SCRATCH}/* ${SCRATCH}/.*)
  foreach(variable code output errors left)
    set(${variable} "${${variable}}" PARENT_SCOPE)
  endforeach()
endfunction()

string(REPLACE "|" ";" REFUSED "${REFUSED}")
string(REPLACE "|" ";" ACCEPTED "${ACCEPTED}")
# One line on standard error, the script's own, naming the word.
foreach(refusal ${REFUSED})
  string(REGEX REPLACE "@.*$" "" row "${refusal}")
  run_row("${row}")
  string(REGEX MATCHALL "\n" lines "${errors}")
  list(LENGTH lines count)
  set(named "")
  if(refusal MATCHES "@(.*)$")
    set(named "${CMAKE_MATCH_1}")
  elseif(NOT row STREQUAL "<none>")
    string(REGEX REPLACE "^.*," "" named "${row}")
  endif()
  string(FIND "${errors}" "${named}" at)
  if(NOT code STREQUAL "2" OR NOT count EQUAL 1 OR NOT errors MATCHES "^${NAME}: " OR at EQUAL -1
     OR NOT left STREQUAL "CMakeLists.txt;scripts")
    message(FATAL_ERROR "scripts/${NAME} ${row}: not refused: exit code ${code}, left ${left}\n"
                        "standard output:\n${output}\nstandard error:\n${errors}")
  endif()
endforeach()
foreach(row ${ACCEPTED})
  run_row("${row}")
  if(errors MATCHES "unknown option|takes no operand|no value after")
    message(FATAL_ERROR "scripts/${NAME} ${row}: refused\nstandard error:\n${errors}")
  endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
