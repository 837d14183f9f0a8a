# Build flavours, each in its own build folder:
#   release - optimised, no sanitizers: the programs and libraries that run
#             (scripts/run, cmake --install), no tests or benchmarks
#   test  - GCC, AddressSanitizer + UndefinedBehaviorSanitizer (less its null and
#           alignment checks), unit and process tests
#   bench - optimised, no sanitizers, Google Benchmark programs
#   fuzz  - clang, libFuzzer targets with AddressSanitizer + UndefinedBehaviorSanitizer
#   tsan  - GCC, ThreadSanitizer, the unit tests (scripts/tsan-threading)
set(VELANTA_FLAVOUR "test" CACHE STRING "Build flavour: release, test, bench, fuzz or tsan")
set_property(CACHE VELANTA_FLAVOUR PROPERTY STRINGS release test bench fuzz tsan)

if(VELANTA_FLAVOUR STREQUAL "test")
  if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE Debug CACHE STRING "" FORCE)
  endif()
  set(VELANTA_SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  # Line tables only: the sanitizers' reports still name file and line, and the
  # objects and links are a fraction of full debug information's.
  # Without the undefined-behaviour checker's null and alignment checks of every
  # access (together a quarter to a third of the compile time; either alone costs
  # nearly as much): the address checker reports a null dereference with its stack, and
  # the fuzz flavour, which runs the readers of outside input, keeps both.
  add_compile_options(${VELANTA_SANITIZE} -fno-sanitize=null,alignment -O1 -g1)
  add_link_options(${VELANTA_SANITIZE})
elseif(VELANTA_FLAVOUR STREQUAL "tsan")
  if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE Debug CACHE STRING "" FORCE)
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -O1 -g)
  add_link_options(-fsanitize=thread)
elseif(VELANTA_FLAVOUR STREQUAL "release" OR VELANTA_FLAVOUR STREQUAL "bench")
  if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "" FORCE)
  endif()
elseif(VELANTA_FLAVOUR STREQUAL "fuzz")
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz flavour needs clang (CXX=clang++)")
  endif()
  if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
  endif()
  add_compile_options(-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
else()
  message(FATAL_ERROR "Unknown VELANTA_FLAVOUR '${VELANTA_FLAVOUR}'")
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# The flavours known to build without a warning stay so: a new one fails the
# build (CI builds test) rather than scroll by.
set(VELANTA_WARNING_FREE_FLAVOURS test release bench fuzz tsan)
if(VELANTA_FLAVOUR IN_LIST VELANTA_WARNING_FREE_FLAVOURS)
  add_compile_options(-Werror)
endif()
