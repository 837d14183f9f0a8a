# The test flavour compiles a target's sources in batches: a batch parses the
# Qt and project headers once for all its sources. The other flavours compile
# every source on its own, so a source that misses an include still fails there.
#
# The batches are written here rather than by CMake's unity build, whose files
# include each source by its absolute path: that path is in what the compiler
# cache hashes, so no other clone could reuse a batch. These include each
# source by its path relative to the batch file, the same in every clone.
set(VELANTA_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per batch of a library in the test flavour")

function(velanta_unity_batches target)
  if(NOT VELANTA_FLAVOUR STREQUAL "test")
    return()
  endif()
  velanta_relative_unity_batches(${target} ${VELANTA_UNITY_BATCH_SIZE})
endfunction()

# Batches of SIZE sources of TARGET, made once the calling folder is read, so
# that the per-source settings made after the call are seen: a source with
# settings of its own, a generated one and a compiled resource (a large array
# of one name) stay apart.
function(velanta_relative_unity_batches target size)
  # A deferred call reads its arguments when it runs: the values go in now.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _velanta_write_unity_batches [[${target}]] [[${size}]])")
endfunction()

function(_velanta_write_unity_batches target size)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(batch_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_batches")
  set(batched "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.(cpp|cxx|cc)$" OR source MATCHES "/qrc_[^/]*\\.cpp$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${source}")
      set(source "${source_dir}/${source}")
    endif()
    get_source_file_property(generated "${source}" GENERATED)
    get_source_file_property(definitions "${source}" COMPILE_DEFINITIONS)
    get_source_file_property(options "${source}" COMPILE_OPTIONS)
    get_source_file_property(skip "${source}" SKIP_UNITY_BUILD_INCLUSION)
    if(generated OR definitions OR options OR skip)
      continue()
    endif()
    list(APPEND batched "${source}")
  endforeach()
  list(LENGTH batched count)
  set(index 0)
  set(batch 0)
  set(content "")
  foreach(source IN LISTS batched)
    file(RELATIVE_PATH relative "${batch_dir}" "${source}")
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR index "${index} + 1")
    math(EXPR in_batch "${index} % ${size}")
    if(in_batch EQUAL 0 OR index EQUAL count)
      set(file "${batch_dir}/batch_${batch}.cpp")
      # CONFIGURE writes only a changed text, so a new configuration rebuilds nothing.
      file(CONFIGURE OUTPUT "${file}" CONTENT "${content}" @ONLY)
      target_sources(${target} PRIVATE "${file}")
      math(EXPR batch "${batch} + 1")
      set(content "")
    endif()
  endforeach()
  if(batched)
    set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
  endif()
endfunction()
