# Shared build settings: warnings as errors, the sanitized test build type and
# helpers that collect a folder's sources so new files need no CMake edit.

set(PDV_WARNINGS -Wall -Wextra -Wpedantic -Werror)
# GCC 12 at -O2 reports out-of-bounds copies inside libstdc++'s own inlined
# string code (operator+ on temporaries and the like) that cannot happen, and
# truncations of snprintf digits for values it cannot bound (hours, minutes). In
# optimised builds of that compiler they stay warnings; the sanitized and debug
# builds keep them as errors.
list(APPEND PDV_WARNINGS
     "$<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>,$<NOT:$<CONFIG:Sanitize,Debug>>>:-Wno-error=array-bounds;-Wno-error=stringop-overflow;-Wno-error=stringop-overread;-Wno-error=restrict;-Wno-error=format-truncation>")

# "Sanitize": the build the test command uses. Address and undefined-behaviour
# sanitizers, and any UB report aborts the test that caused it. Line tables
# only (-g1) compile about a fifth faster than full debug information and keep
# file and line in every sanitizer report; a Debug build is the one for
# stepping through locals.
set(PDV_SANITIZE_FLAGS "-O1 -g1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined")
set(CMAKE_C_FLAGS_SANITIZE "${PDV_SANITIZE_FLAGS}" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS_SANITIZE "${PDV_SANITIZE_FLAGS}" CACHE STRING "" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_SANITIZE "-fsanitize=address,undefined" CACHE STRING "" FORCE)
set(CMAKE_SHARED_LINKER_FLAGS_SANITIZE "-fsanitize=address,undefined" CACHE STRING "" FORCE)
set(CMAKE_MODULE_LINKER_FLAGS_SANITIZE "-fsanitize=address,undefined" CACHE STRING "" FORCE)

# Linking: the sanitized test programs are close to a gigabyte each, and the
# LLVM linker links one in about a quarter of the time the default linker
# takes (pdv_tests: 6 s against 24 s). Static libraries are thin archives: they
# name their objects instead of copying half a gigabyte of them again.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" PDV_HAVE_LLD)
if(PDV_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_C_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_C_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")

# Sources of a folder tree; CONFIGURE_DEPENDS lets a new file join the build
# on the next ninja run.
function(pdv_collect_sources out dir)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
       "${dir}/*.cpp" "${dir}/*.h")
  set(${out} ${_srcs} PARENT_SCOPE)
endfunction()

# Unity batches: each target compiles its sources a batch at a time, so the
# headers a batch shares are parsed, instantiated and optimised once instead
# of once per source. A cold sanitized build costs about a third as much.
# File-local names (anonymous namespaces, statics) therefore share a scope
# with the other sources of their batch and must not clash: name them after
# what they are for, not `kName`/`helper`. Turn it off for a quick edit loop
# on a few sources: -DPDV_UNITY=OFF (CI builds with it on).
option(PDV_UNITY "Compile each target in unity batches" ON)
set(PDV_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per unity batch")

function(pdv_target_defaults target)
  target_compile_options(${target} PRIVATE ${PDV_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  if(PDV_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                          UNITY_BUILD_BATCH_SIZE ${PDV_UNITY_BATCH_SIZE})
    # A type with a member from an anonymous namespace is flagged when its
    # source is included into another, which is what a batch is. GCC 12
    # also inlines differently across a batch and then reports moves of
    # empty optionals out of coroutine frames as possibly uninitialised;
    # those stay visible as warnings but do not stop the build.
    target_compile_options(${target} PRIVATE
      "$<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage;-Wno-error=maybe-uninitialized>")
  endif()
endfunction()

# Precompiled headers by kind of code: "headless" (standard library, Boost.JSON,
# spdlog, GLib, date), "gtk" (the same and gtkmm), "test" and "guitest" (the
# same with GoogleTest). GCC refuses a PCH built with the other
# position-independence setting, so each kind has one owner among the
# libraries and one among the programs; later targets of a kind reuse it.
set(PDV_PCH_headless ${PROJECT_SOURCE_DIR}/base/pch.h)
set(PDV_PCH_gtk ${PROJECT_SOURCE_DIR}/ui/pch_gtk.h)
set(PDV_PCH_test ${PROJECT_SOURCE_DIR}/tests/support/pch_test.h)
set(PDV_PCH_guitest ${PROJECT_SOURCE_DIR}/tests/support/pch_gui_test.h)

function(pdv_precompile target kind)
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "EXECUTABLE")
    set(_pic exe)
  else()
    set(_pic lib)
  endif()
  get_property(_owner GLOBAL PROPERTY PDV_PCH_OWNER_${kind}_${_pic})
  if(NOT _owner AND _pic STREQUAL "exe")
    # A program that owns the header makes every other program of its kind
    # wait until it is compiled and linked, since reusing a header depends
    # on its owner as a whole: in a cold build the test programs queued
    # behind each other for minutes. The owner of the programs' header is
    # therefore a one-source object library compiled like the first program
    # of the kind, which is ready as soon as its header is.
    set(_owner pdv_pch_${kind}_exe)
    set(_src ${CMAKE_BINARY_DIR}/pch_owners/${_owner}.cpp)
    file(GENERATE OUTPUT ${_src} CONTENT "// Only the precompiled header of its kind is built here.\n")
    add_library(${_owner} OBJECT ${_src})
    foreach(_property COMPILE_OPTIONS COMPILE_DEFINITIONS INCLUDE_DIRECTORIES LINK_LIBRARIES)
      get_target_property(_value ${target} ${_property})
      if(_value)
        set_property(TARGET ${_owner} PROPERTY ${_property} "${_value}")
      endif()
    endforeach()
    # Compiled as a program's code is (-fPIE), not as a library's.
    set_target_properties(${_owner} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${_owner} PRIVATE -fPIE)
    target_precompile_headers(${_owner} PRIVATE ${PDV_PCH_${kind}})
    set_property(GLOBAL PROPERTY PDV_PCH_OWNER_${kind}_${_pic} ${_owner})
  endif()
  if(_owner)
    target_precompile_headers(${target} REUSE_FROM ${_owner})
  else()
    target_precompile_headers(${target} PRIVATE ${PDV_PCH_${kind}})
    set_property(GLOBAL PROPERTY PDV_PCH_OWNER_${kind}_${_pic} ${target})
  endif()
endfunction()

# Programs a target's tests start as child processes. They must be built
# before the target is usable, but compiling its sources does not need them:
# the dependency is on the programs' files at link time, so a cold build
# compiles the tests while the programs are still being built.
function(pdv_runs_programs target)
  foreach(_program ${ARGN})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:${_program}>)
  endforeach()
endfunction()
