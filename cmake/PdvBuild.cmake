# Shared build settings: warnings as errors, the sanitized test build type and
# helpers that collect a folder's sources so new files need no CMake edit.

set(PDV_WARNINGS -Wall -Wextra -Wpedantic -Werror)
# GCC 12 at -O2 reports out-of-bounds copies inside libstdc++'s own inlined
# string code (operator+ on temporaries and the like) that cannot happen. In
# optimised builds of that compiler they stay warnings; the sanitized and debug
# builds keep them as errors.
list(APPEND PDV_WARNINGS
     "$<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>,$<NOT:$<CONFIG:Sanitize,Debug>>>:-Wno-error=array-bounds;-Wno-error=stringop-overflow;-Wno-error=stringop-overread;-Wno-error=restrict>")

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

# Sources of a folder tree; CONFIGURE_DEPENDS lets a new file join the build
# on the next ninja run.
function(pdv_collect_sources out dir)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
       "${dir}/*.cpp" "${dir}/*.h")
  set(${out} ${_srcs} PARENT_SCOPE)
endfunction()

function(pdv_target_defaults target)
  target_compile_options(${target} PRIVATE ${PDV_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()
