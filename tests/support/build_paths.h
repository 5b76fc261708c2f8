#pragma once

#include <filesystem>

// Where this build's sources, outputs and companion programs are. They live in
// one generated source rather than in compile definitions: an absolute path
// on every test's command line made each checkout's compiled tests its own,
// so a fresh clone could reuse nothing of them from the compiler cache.
namespace pdv::test {

// The repository checkout the tests were built from.
std::filesystem::path sourceDir();

// The build folder (artefacts/, bin/ with the delivered files).
std::filesystem::path binaryDir();

// The programs the tests start as children.
const char* probeProgram();
const char* fakePrintClientProgram();
const char* fakeFiscalCliProgram();
const char* standinServerProgram();
// A screen reader on the accessibility bus (tools/screen-reader-walk).
const char* screenReaderWalkProgram();

}  // namespace pdv::test
