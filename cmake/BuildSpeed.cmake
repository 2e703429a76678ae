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

# Compiles and links are limited by memory as well as cores: a unity batch takes up to 2.4 GB to
# compile in Debug and 4.2 GB optimised, so `-j $(nproc)` on a machine with many cores and little
# memory leaves the compilers stalled in the kernel. The pools are sized when CMake configures,
# from the memory available then (less 1 GB kept free); KORVANE_COMPILE_JOBS and KORVANE_LINK_JOBS
# set them by hand. Links take a pool of their own, sized from what the compiles leave.
set(KORVANE_COMPILE_JOBS "" CACHE STRING "Compile jobs at once (empty: from available memory)")
set(KORVANE_LINK_JOBS "" CACHE STRING "Link jobs at once (empty: from available memory)")

# Memory available to new processes, in MiB: MemAvailable, or a smaller memory limit of our cgroup.
function(korvane_available_memory_mib out)
  cmake_host_system_information(RESULT mib QUERY AVAILABLE_PHYSICAL_MEMORY)
  if(EXISTS /proc/meminfo)
    file(STRINGS /proc/meminfo line REGEX "^MemAvailable:")
    if(line MATCHES "([0-9]+) kB")
      math(EXPR mib "${CMAKE_MATCH_1} / 1024")
    endif()
  endif()
  foreach(limit_file /sys/fs/cgroup/memory.max /sys/fs/cgroup/memory/memory.limit_in_bytes)
    if(EXISTS ${limit_file})
      file(STRINGS ${limit_file} limit LIMIT_COUNT 1)
      # Unlimited reads "max" (v2) or a number past what cmake's math takes (v1).
      string(LENGTH "${limit}" digits)
      if(limit MATCHES "^[0-9]+$" AND digits LESS 16)
        math(EXPR limit_mib "${limit} / 1048576")
        if(limit_mib LESS mib)
          set(mib ${limit_mib})
        endif()
      endif()
    endif()
  endforeach()
  set(${out} ${mib} PARENT_SCOPE)
endfunction()

if(CMAKE_GENERATOR MATCHES "Ninja")
  # The cores this process may run on (nproc follows taskset, as on a small CI machine), else all.
  execute_process(COMMAND nproc OUTPUT_VARIABLE korvane_cores OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT korvane_cores MATCHES "^[0-9]+$")
    cmake_host_system_information(RESULT korvane_cores QUERY NUMBER_OF_LOGICAL_CORES)
  endif()
  korvane_available_memory_mib(korvane_memory_mib)
  if(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release|MinSizeRel)$")
    set(korvane_compile_mib 4608)
  else()
    set(korvane_compile_mib 2560)
  endif()
  # A link of the core library with mold takes about 1 GB; the programs' links much less.
  set(korvane_link_mib 1024)
  math(EXPR korvane_spare_mib "${korvane_memory_mib} - 1024")
  if(KORVANE_LINK_JOBS)
    set(korvane_link_jobs ${KORVANE_LINK_JOBS})
  else()
    math(EXPR korvane_link_jobs "${korvane_spare_mib} / (4 * ${korvane_link_mib})")
    if(korvane_link_jobs LESS 1)
      set(korvane_link_jobs 1)
    elseif(korvane_link_jobs GREATER 2)
      set(korvane_link_jobs 2)
    endif()
  endif()
  if(KORVANE_COMPILE_JOBS)
    set(korvane_compile_jobs ${KORVANE_COMPILE_JOBS})
  else()
    math(EXPR korvane_compile_jobs
      "(${korvane_spare_mib} - ${korvane_link_jobs} * ${korvane_link_mib}) / ${korvane_compile_mib}")
    if(korvane_compile_jobs LESS 1)
      set(korvane_compile_jobs 1)
    elseif(korvane_compile_jobs GREATER korvane_cores)
      set(korvane_compile_jobs ${korvane_cores})
    endif()
  endif()
  set_property(GLOBAL PROPERTY JOB_POOLS korvane_compile=${korvane_compile_jobs} korvane_link=${korvane_link_jobs})
  set(CMAKE_JOB_POOL_COMPILE korvane_compile)
  set(CMAKE_JOB_POOL_LINK korvane_link)
  set(CMAKE_JOB_POOL_PRECOMPILE_HEADER korvane_compile)
  message(STATUS "Build jobs: ${korvane_compile_jobs} compiles and ${korvane_link_jobs} links at once "
    "(${korvane_memory_mib} MiB available, ${korvane_cores} cores, ${CMAKE_BUILD_TYPE})")
endif()
