/*
 * Checks how a Value hands its current and later contents to listeners. Deliveries wait for the
 * main loop, so each test makes its changes first, then runs pumpPending() and compares the
 * recorded order.
 */
#include "base/async/value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace value_test {
namespace {

using test::pumpPending;

TEST(ValueTest, ListenGivesTheCurrentValueFirstThenEverySet) {
  Value<std::string> value("a");
  std::vector<std::string> seen;
  Subscription s = value.listen([&](const std::string& v) { seen.push_back(v); });
  value.set("b");  // before the first delivery ran
  value.update([](const std::string& v) { return v + "c"; });
  EXPECT_TRUE(seen.empty());
  // set() and update() change the stored value at once. Only the callbacks wait, so get() reads
  // "bc" while seen is still empty.
  EXPECT_EQ(value.get(), "bc");
  pumpPending();
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "bc"}));
}

TEST(ValueTest, SetIfChangedNotifiesOnlyRealChanges) {
  Value<int> value(1);
  std::vector<int> seen;
  Subscription s = value.listen([&](const int& v) { seen.push_back(v); });
  EXPECT_FALSE(value.setIfChanged(1));
  EXPECT_TRUE(value.setIfChanged(2));
  EXPECT_FALSE(value.setIfChanged(2));
  value.set(2);  // plain set always notifies
  pumpPending();
  // The leading 1 is the value at listen time; the two 2s come from the accepted setIfChanged(2)
  // and the plain set(2).
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 2}));
}

TEST(ValueTest, EachListenerGetsItsOwnFirstValueOnly) {
  Value<int> value(1);
  std::vector<std::string> seen;
  Subscription a = value.listen([&](const int& v) { seen.push_back("a" + std::to_string(v)); });
  value.set(2);
  Subscription b = value.listen([&](const int& v) { seen.push_back("b" + std::to_string(v)); });
  Subscription gone = value.listen([&](const int& v) { seen.push_back("x" + std::to_string(v)); });
  // Cancelling before the loop runs also drops the first delivery already due.
  gone.cancel();
  pumpPending();
  EXPECT_EQ(seen, (std::vector<std::string>{"a1", "a2", "b2"}));
}

}  // namespace
}  // namespace value_test
}  // namespace pdv
