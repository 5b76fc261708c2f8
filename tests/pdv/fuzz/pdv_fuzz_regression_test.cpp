// The readers of the application's services: their fuzz targets' seeds and
// kept inputs, replayed under the normal build.
#include <gtest/gtest.h>

#include <string>

#include "fuzz/pdv_fuzz_entries.h"
#include "tests/support/fuzz_replay.h"

namespace pdv::fuzz {
namespace pdv_fuzz_regression_test {
namespace {

class PdvFuzzRegressionTest : public ::testing::TestWithParam<FuzzEntry> {};

TEST_P(PdvFuzzRegressionTest, SeedsAndKeptInputsReadWithoutFault) {
  test::replayFuzzInputs(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Readers, PdvFuzzRegressionTest,
                         ::testing::ValuesIn(pdvFuzzEntries().begin(), pdvFuzzEntries().end()),
                         [](const ::testing::TestParamInfo<FuzzEntry>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace pdv_fuzz_regression_test
}  // namespace pdv::fuzz
