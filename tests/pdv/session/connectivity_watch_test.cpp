#include <gio/gio.h>
#include <gtest/gtest.h>

#include <vector>

#include "pdv/session/connectivity_monitor.h"

namespace pdv {
namespace connectivity_watch_test {
namespace {

// The sync engine hears the platform monitor's changes while subscribed and
// never after; the listener goes with the subscription.
TEST(GioConnectivityWatchTest, DeliversChangesUntilUnsubscribed) {
  GNetworkMonitor* monitor = g_network_monitor_get_default();
  ASSERT_NE(monitor, nullptr);
  std::vector<bool> heard;
  {
    Subscription subscription =
        gioConnectivityWatch()([&heard](bool available) { heard.push_back(available); });
    g_signal_emit_by_name(monitor, "network-changed", TRUE);
    g_signal_emit_by_name(monitor, "network-changed", FALSE);
  }
  g_signal_emit_by_name(monitor, "network-changed", TRUE);
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST(GioConnectivityWatchTest, OnlineWhenAnyKindIsNotNone) {
  struct Case {
    std::vector<std::string> kinds;
    bool online;
  };
  for (const Case& c : std::vector<Case>{
           {{"none"}, false}, {{}, false}, {{"none", "wifi"}, true}, {{"other"}, true}}) {
    EXPECT_EQ(isOnlineConnectivity(c.kinds), c.online) << c.kinds.size();
  }
}

}  // namespace
}  // namespace connectivity_watch_test
}  // namespace pdv
