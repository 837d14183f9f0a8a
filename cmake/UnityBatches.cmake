# The test flavour compiles a library's sources in batches: a batch parses the
# Qt and project headers once for all its sources. The other flavours compile
# every source on its own, so a source that misses an include still fails there.
set(VELANTA_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per batch of a library in the test flavour")

function(velanta_unity_batches target)
  if(NOT VELANTA_FLAVOUR STREQUAL "test")
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VELANTA_UNITY_BATCH_SIZE})
  # Compiled resources are large arrays of one name each: they stay apart.
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "/qrc_[^/]*\\.cpp$")
  if(sources)
    set_source_files_properties(${sources} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()
