include(GoogleTest)
find_package(GTest REQUIRED)

set(VELANTA_TEST_ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen"
  "TMPDIR=/var/tmp"
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "VELANTA_TEST_TOOLS=${CMAKE_BINARY_DIR}/bin"
  # Qt's caches and data (the web view's, the media framework's registry, the
  # programs' own) in the build tree, never in the home folder of whoever runs
  # the tests; the user folders of the programs themselves are below VELANTA_ROOT.
  "XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/TestUserFolders/cache"
  "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/TestUserFolders/data")

# One GoogleTest binary per module: every *.cpp under the calling folder.
# MAIN picks the entry point: TestMainCore (the default) or TestMainGui for widgets.
# Suites named OnDisplay* need a real X display: velanta_add_display_test runs them.
# Every test gets a fresh VELANTA_ROOT from the entry point, and leaves the
# process's state as it found it, so the binary runs whole: SHARDS entries of
# CTest (GoogleTest's sharding), each a process running every SHARDS-th test.
# EACH_TEST registers every test as an entry of its own instead. A LAUNCHER
# prepares the process (a namespace of its own): one for each test, or for each
# shard when SHARDS is given.
# OWN_PROCESS takes a GoogleTest filter ("Suite.*:Other.Test"): the tests it
# matches get an entry each, and a shard's time, and the shards leave them out.
function(velanta_add_module_tests name)
  cmake_parse_arguments(ARG "EACH_TEST" "MAIN;LAUNCHER;SHARDS;OWN_PROCESS" "LIBRARIES" ${ARGN})
  if(NOT ARG_MAIN)
    set(ARG_MAIN TestMainCore)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_MAIN} TestSupport ${ARG_LIBRARIES} GTest::gtest GTest::gmock)
  # Test sources are compiled in batches, which shares the headers and gtest's
  # templates between them. Fixtures in anonymous namespaces are fine there.
  target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  velanta_relative_unity_batches(${name} 8)
  if(ARG_LAUNCHER)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${ARG_LAUNCHER})
    if(NOT ARG_SHARDS)
      set(ARG_EACH_TEST ON)
    endif()
  endif()
  if(ARG_EACH_TEST)
    velanta_add_each_test(${name} "*" 120)
    return()
  endif()
  set(left_out "OnDisplay*")
  if(ARG_OWN_PROCESS)
    velanta_add_each_test(${name} "${ARG_OWN_PROCESS}" ${VELANTA_SHARD_TIMEOUT})
    string(APPEND left_out ":${ARG_OWN_PROCESS}")
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  velanta_add_shards(${name} ${ARG_SHARDS} ${name} --gtest_filter=-${left_out})
endfunction()

# COUNT CTest entries <name>.part<i>of<COUNT> of the command that runs a
# GoogleTest binary (the rest of the arguments): its sharding gives each
# entry every COUNT-th case.
set(VELANTA_SHARD_TIMEOUT 240)
function(velanta_add_shards name count)
  foreach(index RANGE 1 ${count})
    math(EXPR shard "${index} - 1")
    set(test ${name}.part${index}of${count})
    add_test(NAME ${test} COMMAND ${ARGN})
    set_tests_properties(${test} PROPERTIES
      ENVIRONMENT "${VELANTA_TEST_ENVIRONMENT};GTEST_TOTAL_SHARDS=${count};GTEST_SHARD_INDEX=${shard}"
      TIMEOUT ${VELANTA_SHARD_TIMEOUT})
  endforeach()
endfunction()

# Every test of the binary that the filter matches as a CTest entry of its own
# with that time-out, run by the binary's CROSSCOMPILING_EMULATOR when it has one.
function(velanta_add_each_test name filter timeout)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    TEST_FILTER "${filter}-OnDisplay*"
    PROPERTIES TIMEOUT ${timeout})
  # The discovery script splits a list-valued property into separate words, so
  # the environment is set in a script that ctest reads after the discovery.
  set(environment_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${environment_script}
    "set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"${VELANTA_TEST_ENVIRONMENT}\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_script})
endfunction()

# One test of a GoogleTest binary on the Xvfb display of the XvfbDisplay fixture
# (tests/support), with the xcb platform. Such tests share the display's
# keyboard focus and pointer, so they run one at a time.
function(velanta_add_display_test target test)
  set(environment ${VELANTA_TEST_ENVIRONMENT})
  list(FILTER environment EXCLUDE REGEX "^QT_QPA_PLATFORM=")
  # The agent's windows need no GL: without this, the xcb platform loads the
  # machine's GLX driver, whose allocations the leak checker reports.
  list(APPEND environment "QT_QPA_PLATFORM=xcb" "QT_XCB_GL_INTEGRATION=none")
  # The X keymap library copies atom names that are not NUL-terminated with
  # strndup, which the strict string checks read past. Full stacks let the leak
  # suppressions of the xcb platform's libraries match.
  list(TRANSFORM environment REPLACE ":strict_string_checks=1" ":fast_unwind_on_malloc=0")
  add_test(NAME ${test}
    COMMAND ${CMAKE_SOURCE_DIR}/tests/support/xvfb-display run ${VELANTA_XVFB_STATE}
      $<TARGET_FILE:${target}> --gtest_filter=${test})
  set_tests_properties(${test} PROPERTIES
    ENVIRONMENT "${environment}"
    FIXTURES_REQUIRED XvfbDisplay
    RESOURCE_LOCK XvfbDisplay
    TIMEOUT 120)
endfunction()

# Fails when code under the source folder names a text key that the tables
# lack (the agent's, unless TABLES names others), or looks a table key up as a
# literal (TextTableGenerator --check-sources, which takes one folder).
function(velanta_add_text_key_check name folder)
  cmake_parse_arguments(ARG "" "" "TABLES" ${ARGN})
  if(NOT ARG_TABLES)
    set(tables ${CMAKE_SOURCE_DIR}/AgentSkin/Localization/Texts)
    set(ARG_TABLES ${tables}/GenericEnglish.txt ${tables}/OperatorEnglish.txt ${tables}/OperatorRussian.txt)
  endif()
  add_test(NAME ${name}
    COMMAND TextTableGenerator --check-sources ${CMAKE_SOURCE_DIR}/${folder} ${ARG_TABLES})
endfunction()

# An entry that runs COMMAND in the test environment with a fresh empty home of
# its own (tests/support/RunInEmptyHome.cmake) and fails when the command fails,
# leaves anything there or has a --gtest_filter pattern that names no case;
# UNSET_XDG also takes the XDG folders away.
function(velanta_add_empty_home_test name)
  cmake_parse_arguments(ARG "UNSET_XDG" "" "COMMAND" ${ARGN})
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DHOME=${CMAKE_CURRENT_BINARY_DIR}/${name}.home -DUNSET_XDG=${ARG_UNSET_XDG}
            -P ${CMAKE_SOURCE_DIR}/tests/support/RunInEmptyHome.cmake -- ${ARG_COMMAND})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${VELANTA_TEST_ENVIRONMENT}" TIMEOUT 120)
endfunction()
