// Replays the fuzz targets' seeds and every input that once found a fault
// through the same entry functions the fuzz targets call. A fault that
// comes back aborts the test with the reader's own report; an exception
// the entry lets through fails it with the input's name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_entries.h"
#include "tests/support/fixtures.h"

namespace pdv::fuzz {
namespace fuzz_regression_test {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> filesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  if (fs::is_directory(folder)) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.is_regular_file()) {
        files.push_back(entry.path());
      }
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

class FuzzRegressionTest : public ::testing::TestWithParam<FuzzEntry> {};

TEST_P(FuzzRegressionTest, SeedsAndKeptInputsReadWithoutFault) {
  const FuzzEntry& entry = GetParam();
  const std::string name(entry.name);
  const auto seeds = filesIn(test::sourceDir() / "fuzz" / "corpus" / name);
  // Without seeds the fuzzer starts from nothing and this test checks nothing.
  ASSERT_FALSE(seeds.empty()) << "no seeds in fuzz/corpus/" << name;
  auto inputs = seeds;
  const auto kept = filesIn(test::sourceDir() / "tests" / "fixtures" / "fuzz" / name);
  inputs.insert(inputs.end(), kept.begin(), kept.end());
  for (const fs::path& input : inputs) {
    // On stderr first: an abort in the reader leaves no other trace of which
    // input it was.
    std::fprintf(stderr, "replaying %s\n", input.c_str());
    try {
      entry.run(test::readFile(input));
    } catch (const std::exception& e) {
      ADD_FAILURE() << input << ": " << e.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzRegressionTest,
                         ::testing::ValuesIn(fuzzEntries().begin(), fuzzEntries().end()),
                         [](const ::testing::TestParamInfo<FuzzEntry>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace fuzz_regression_test
}  // namespace pdv::fuzz
