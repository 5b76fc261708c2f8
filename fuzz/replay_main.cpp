// The fuzz targets outside the fuzz configuration: no fuzzer, only a
// target's entry point run once over each input of the folders given, the
// way libFuzzer runs a kept input. Usage:
//
//   fuzz_replay <target> <seeds folder> [<kept inputs folder>]
//
// The seeds must be there (without them the fuzzer starts from nothing and
// this run checks nothing); the folder of inputs that once found a fault may
// be missing. A fault that comes back aborts the run with the reader's own
// report or the sanitizer's; an exception the entry lets through (the
// fuzzer's deadly signal) fails it with the input's name.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "fuzz/replay_targets.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> replayInputsIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (entry.is_regular_file()) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string replayBytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const pdv::fuzz::ReplayTarget* replayTargetNamed(std::string_view name) {
  for (const pdv::fuzz::ReplayTarget& target : pdv::fuzz::replayTargets()) {
    if (target.name == name) {
      return &target;
    }
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: %s <target> <seeds folder> [<kept inputs folder>]\n", argv[0]);
    return 2;
  }
  const pdv::fuzz::ReplayTarget* target = replayTargetNamed(argv[1]);
  if (target == nullptr) {
    std::fprintf(stderr, "no fuzz target %s\n", argv[1]);
    return 2;
  }
  std::vector<fs::path> inputs = replayInputsIn(argv[2]);
  if (inputs.empty()) {
    std::fprintf(stderr, "no seeds in %s\n", argv[2]);
    return 1;
  }
  if (argc == 4) {
    const std::vector<fs::path> kept = replayInputsIn(argv[3]);
    inputs.insert(inputs.end(), kept.begin(), kept.end());
  }
  int failed = 0;
  for (const fs::path& input : inputs) {
    // Named first: an abort in the reader leaves no other trace of which
    // input it was.
    std::fprintf(stderr, "replaying %s\n", input.c_str());
    const std::string bytes = replayBytesOf(input);
    try {
      target->entryPoint(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: the entry let an exception through: %s\n", input.c_str(),
                   e.what());
      ++failed;
    }
  }
  std::fprintf(stderr, "%zu inputs, %d failed\n", inputs.size(), failed);
  return failed == 0 ? 0 : 1;
}
