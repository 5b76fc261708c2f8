// The settings page's layout and card rules through pdv-probe.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/probe/probe_child.h"

namespace pdv {
namespace probe_settings_page_test {
namespace {

using test::runProbeChild;

// Asks pdv-probe for one settings page rule per case and compares the printed JSON line with the
// expected text. Arguments are JSON values, so a string carries its own quotes while a number or a
// boolean stands bare.
TEST(PdvProbeSettingsPage, LayoutAndCardRulesAnswerAsJson) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // Width 899 gives one column: the cards all go left, and "right" stays an empty list. toggleHold
  // drops both copies of "a", leaving ["b"], and dayStartHourEntry brings 30 down to 23.
  const Case cases[] = {
      {{"SettingsPage.layout", "899", "false", "true"},
       R"({"twoColumns":false,"left":["AppearanceCard","PerformanceCard","AudioNotificationCard",)"
       R"("InboxSettingsCard","SyncCard","OrderPreferencesCard","PrintersCard","CourierAppCard",)"
       R"("DeveloperCard","LocalDataCard","AboutCard"],"right":[]})"},
      {{"SyncCard._connectionSubtitle", "false", "null", "3", R"("2026-12-16T10:00:00Z")"},
       R"("Sem sincronização recente")"},
      {{"OrderPreferencesCard.toggleHold", R"(["a","b","a"])", R"("a")"}, R"(["b"])"},
      {{"OrderPreferencesCard.dayStartHourEntry", "30"}, "23"},
      {{"DeveloperCard.queueSubtitle", "1"}, R"("1 item pendente")"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv{"call"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const auto outcome = runProbeChild(argv);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, c.out + "\n") << c.args.front();
  }
}

}  // namespace
}  // namespace probe_settings_page_test
}  // namespace pdv
