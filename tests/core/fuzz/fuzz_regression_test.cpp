// The readers of core/: their fuzz targets' seeds and kept inputs, replayed
// under the normal build.
#include <gtest/gtest.h>

#include <string>

#include "fuzz/fuzz_entries.h"
#include "tests/support/fuzz_replay.h"

namespace pdv::fuzz {
namespace fuzz_regression_test {
namespace {

class FuzzRegressionTest : public ::testing::TestWithParam<FuzzEntry> {};

TEST_P(FuzzRegressionTest, SeedsAndKeptInputsReadWithoutFault) {
  test::replayFuzzInputs(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzRegressionTest,
                         ::testing::ValuesIn(fuzzEntries().begin(), fuzzEntries().end()),
                         [](const ::testing::TestParamInfo<FuzzEntry>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace fuzz_regression_test
}  // namespace pdv::fuzz
