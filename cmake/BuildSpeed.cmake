# Keeps a clean build affordable on a two-core machine. Most files include the same heavy library
# headers (Boost.Asio with coroutines, nlohmann-json, fmt); each target parses them once through a
# precompiled header, and files are compiled in batches (unity builds) so that the templates they
# share are instantiated and compiled once per batch instead of once per file.
#
# The linker: mold or lld when Debian's package is installed (links take seconds instead of tens).
# Set KORVANE_UNITY_BUILD=OFF to compile file by file (a file that only builds in a batch is a
# fault: every file includes what it uses).

option(KORVANE_UNITY_BUILD "Compile sources in batches" ON)
# 32 files a batch cost 40% of the CPU time of 8 for the same sources, at about 1.6 GB a compiler:
# a clean build on two cores is what CI pays, and it pays it on every run.
set(KORVANE_UNITY_BATCH_SIZE 32 CACHE STRING "Sources per unity batch")

find_program(KORVANE_MOLD mold)
find_program(KORVANE_LLD ld.lld)
if(KORVANE_MOLD)
  add_link_options(-fuse-ld=mold)
elseif(KORVANE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# korvane_compile_fast(target [REUSE_FROM other] [HEADERS h...] [NO_UNITY])
function(korvane_compile_fast target)
  cmake_parse_arguments(arg "NO_UNITY" "REUSE_FROM" "HEADERS" ${ARGN})
  if(arg_REUSE_FROM)
    target_precompile_headers(${target} REUSE_FROM ${arg_REUSE_FROM})
    # A precompiled header only serves files compiled with the same code model: the libraries
    # that own them compile position-independent code (-fPIC), so programs that reuse one do too
    # (they still link as position-independent executables).
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
      target_compile_options(${target} PRIVATE -fPIC)
    endif()
  else()
    target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/precompiled.h ${arg_HEADERS})
  endif()
  if(KORVANE_UNITY_BUILD AND NOT arg_NO_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
      UNITY_BUILD_BATCH_SIZE ${KORVANE_UNITY_BATCH_SIZE})
  endif()
endfunction()
