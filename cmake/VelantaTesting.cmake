include(GoogleTest)
find_package(GTest REQUIRED)

set(VELANTA_TEST_ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen"
  "TMPDIR=/var/tmp"
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "VELANTA_TEST_TOOLS=${CMAKE_BINARY_DIR}/bin")

# One GoogleTest binary per module: every *.cpp under the calling folder.
# Each test runs in its own process, which gives it a fresh VELANTA_ROOT.
# MAIN picks the entry point: TestMainCore (the default) or TestMainGui for widgets.
function(velanta_add_module_tests name)
  cmake_parse_arguments(ARG "" "MAIN" "LIBRARIES" ${ARGN})
  if(NOT ARG_MAIN)
    set(ARG_MAIN TestMainCore)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_MAIN} TestSupport ${ARG_LIBRARIES} GTest::gtest GTest::gmock)
  # Test sources are compiled in batches, which shares the headers and gtest's
  # templates between them. Fixtures in anonymous namespaces are fine there.
  target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120)
  # The discovery script splits a list-valued property into separate words, so
  # the environment is set in a script that ctest reads after the discovery.
  set(environment_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${environment_script}
    "set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"${VELANTA_TEST_ENVIRONMENT}\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_script})
endfunction()
