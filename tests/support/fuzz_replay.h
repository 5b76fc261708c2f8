#pragma once
// Replays one fuzz target's seeds (fuzz/corpus/<name>/) and every input that
// once found a fault (tests/fixtures/fuzz/<name>/) through the entry the
// fuzz target calls. A fault that comes back aborts the test with the
// reader's own report; an exception the entry lets through fails it with
// the input's name.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_entries.h"
#include "tests/support/fixtures.h"

namespace pdv::test {

inline std::vector<std::filesystem::path> fuzzInputsIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  if (std::filesystem::is_directory(folder)) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.is_regular_file()) {
        files.push_back(entry.path());
      }
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

inline void replayFuzzInputs(const fuzz::FuzzEntry& entry) {
  const std::string name(entry.name);
  const auto seeds = fuzzInputsIn(sourceDir() / "fuzz" / "corpus" / name);
  // Without seeds the fuzzer starts from nothing and this test checks nothing.
  ASSERT_FALSE(seeds.empty()) << "no seeds in fuzz/corpus/" << name;
  auto inputs = seeds;
  const auto kept = fuzzInputsIn(sourceDir() / "tests" / "fixtures" / "fuzz" / name);
  inputs.insert(inputs.end(), kept.begin(), kept.end());
  for (const std::filesystem::path& input : inputs) {
    // On stderr first: an abort in the reader leaves no other trace of which
    // input it was.
    std::fprintf(stderr, "replaying %s\n", input.c_str());
    try {
      entry.run(readFile(input));
    } catch (const std::exception& e) {
      ADD_FAILURE() << input << ": " << e.what();
    }
  }
}

}  // namespace pdv::test
