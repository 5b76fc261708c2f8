// The data store's pure rules through the built pdv-probe, as a child process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/probe/probe_child.h"

namespace probe_data_store_test {

namespace {

using pdv::test::runProbeChild;

// Checks the data store's rules for phones, cache groups, ids and availability as pdv-probe
// answers them. The rows leave out the call verb, which the loop puts in front before starting the
// child. One product sold in two stores serves both the availability check and the filter, whose
// output is searched instead of compared whole.
TEST(ProbeDataStoreTest, PureRulesAnswerFromTheShell) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const std::string product =
      R"({"id":"p","tenant_id":"t","category_id":"c","name":"P","slug":"p",)"
      R"("created_at":"2024-01-01T00:00:00Z",)"
      R"("updated_at":"2024-01-01T00:00:00Z","availabilities":[{"id":"a","store_id":"A",)"
      R"("price_cents":100,"schedule_group_id":"sg","is_active":true},)"
      R"({"id":"b","store_id":"B","price_cents":100,"is_active":true}]})";
  // The form phone drops the country code 55 and gains the mobile 9, while the key drops that 9
  // again, so old and new spellings of a number meet. Text without digits has no key. Store A is
  // unavailable when its schedule group sg is in the list passed.
  const std::vector<Case> cases{
      {{"CustomerRepository.formPhone", R"("551688887777")"}, R"("16988887777")"},
      {{"CustomerRepository._phoneKey", R"("(16) 98888-7777")"}, R"("1688887777")"},
      {{"CustomerRepository._phoneKey", R"("sem")"}, "null"},
      {{"CacheSnapshotService.groupOf", R"("cashier-movements")"}, R"("transactions")"},
      {{"CacheSnapshotService.groupOf", R"("inbox")"}, "null"},
      {{"isSafeTenantId", R"("../etc")"}, "false"},
      {{"isSafeTenantId", R"("tenant_1")"}, "true"},
      {{"isLegacyAddressId", R"("1")"}, "true"},
      {{"AvailabilityFilterMixin.isAvailableNow", product, R"("A")", R"(["sg"])"}, "false"},
      {{"AvailabilityFilterMixin.isAvailableNow", product, R"("A")", "[]"}, "true"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"call"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto outcome = runProbeChild(args);
    EXPECT_EQ(outcome.status, 0) << c.args[0] << ": " << outcome.err;
    // Removes the trailing newlines before comparing. For empty output the search gives npos, and
    // npos + 1 wraps to 0, so the result is an empty string.
    EXPECT_EQ(outcome.out.substr(0, outcome.out.find_last_not_of('\n') + 1), c.out) << c.args[0];
  }
  const auto view =
      runProbeChild({"call", "AvailabilityFilterMixin.filterAvailability", product, R"("B")"});
  // Finding store B also keeps the next check from passing on empty output.
  EXPECT_NE(view.out.find(R"("store_id":"B")"), std::string::npos);
  EXPECT_EQ(view.out.find(R"("store_id":"A")"), std::string::npos);
}

}  // namespace

}  // namespace probe_data_store_test
