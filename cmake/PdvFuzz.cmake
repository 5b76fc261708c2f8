# The fuzz configuration: clang with libFuzzer, address and undefined
# sanitizers on every object of the headless libraries and the targets;
# only the targets link the fuzzer's main. Any UB report aborts the run, so
# the fuzzer keeps the input.
# -fno-sanitize=function: clang 14 cannot emit the function-type check
# together with the fuzzer's coverage in coroutines ("Cannot represent a
# difference across sections").
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "PDV_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang)")
endif()
set(PDV_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(PDV_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(PDV_FUZZ_FLAGS "-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-sanitize=function -fno-omit-frame-pointer")
string(APPEND CMAKE_C_FLAGS " ${PDV_FUZZ_FLAGS}")
string(APPEND CMAKE_CXX_FLAGS " ${PDV_FUZZ_FLAGS}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " -fsanitize=address,undefined")
# Line tables are all a sanitizer's or the fuzzer's stack trace reads; with
# full debug information every target (each links the whole headless
# application) was a quarter of a gigabyte.
set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O2 -gline-tables-only -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -gline-tables-only -DNDEBUG")
# fmt as headers only: Debian's libfmt.so is built by GCC, which mangles
# vformat_to's parameter (a buffer_context of type_identity_t<Char>) in a way
# clang 14 does not, so every spdlog call compiled here referred to a symbol
# that the library does not have. With the headers alone those functions are
# instantiated in our own objects.
add_compile_definitions(FMT_HEADER_ONLY)
# Warnings clang has and GCC does not stay warnings here; the GCC build is
# the one that keeps the tree clean of them.
list(APPEND PDV_WARNINGS -Wno-error)
