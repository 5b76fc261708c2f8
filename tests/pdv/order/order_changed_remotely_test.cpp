/*
 * Checks the per-tab flag that tells a terminal its open order was changed elsewhere. The fixture
 * puts the same order in the store and in the tab's draft; a save to the store then travels
 * through the change stream, once pumped, to the watcher, which raises the flag or reloads. The
 * draft keeps its content until a reload replaces it. An announced server change is reloaded
 * silently if it arrives in time.
 */
#include <gtest/gtest.h>

#include "pdv/order/order_changed_remotely_notifier.h"
#include "tests/pdv/order/order_test_support.h"
#include "tests/support/log_capture.h"

namespace pdv::test {
namespace order_changed_remotely_test {
namespace {

class OrderChangedRemotely : public DraftOrderTest {
 protected:
  // Store and draft start with the same content and the same updatedAt, so the flag begins lowered
  // and only a later save can raise it.
  OrderChangedRemotely() {
    OrderModel o = DraftOrderNotifier::createEmptyOrder();
    o.id = "o1";
    o.control = "5";
    o.items = {line("a", 1000, 1)};
    o.updatedAt = now_;
    store_->orders["o1"] = o;
    draft("o1").loadOrderForEditing(o);
    // The callback does nothing; the subscription is kept in the fixture so that the flag has a
    // listener throughout the test.
    flagSubscription_ = container_.listen(orderChangedRemotelyProvider("o1"), [](bool) {});
  }

  bool flag() { return container_.read(orderChangedRemotelyProvider("o1")); }
  OrderChangedRemotelyNotifier& watcher() {
    return container_.read(orderChangedRemotelyProvider("o1").notifier());
  }
  // Another terminal saves the order.
  void changeElsewhere(const std::string& observation) {
    // The clock moves first so that the saved order carries a later updatedAt than the one in the
    // draft. Without pumping at the end, the watcher would not have seen the change yet.
    advance(std::chrono::seconds(1));
    OrderModel o = store_->orders["o1"].copy();
    o.observation = observation;
    o.updatedAt = now_;
    store_->save(o);
    pumpPending();
  }

  ProviderSubscription flagSubscription_;
};

TEST_F(OrderChangedRemotely, AChangeElsewhereRaisesTheFlagUntilReloadOrDismiss) {
  changeElsewhere("one");
  EXPECT_TRUE(flag());
  // Raising the flag leaves the draft alone; the new text arrives only with reload().
  EXPECT_FALSE(order("o1").observation.has_value());
  changeElsewhere("two");
  EXPECT_TRUE(flag());

  runToCompletion(watcher().reload());
  EXPECT_FALSE(flag());
  EXPECT_EQ(order("o1").observation, "two");

  changeElsewhere("three");
  EXPECT_TRUE(flag());
  // Dismissing lowers the flag without loading, so the draft still shows "two" while the store
  // holds "three".
  watcher().dismiss();
  EXPECT_FALSE(flag());
  EXPECT_EQ(order("o1").observation, "two");
}

TEST_F(OrderChangedRemotely, TheTabsOwnSaveRaisesNothing) {
  advance(std::chrono::seconds(3));
  // What is saved is the draft's own prepared order, so store and draft agree even though the time
  // has moved on.
  OrderModel& saved = draft("o1").prepareForUpdate();
  store_->save(saved);
  pumpPending();
  EXPECT_FALSE(flag());
}

TEST_F(OrderChangedRemotely, ANewOrderNeverRaisesTheFlag) {
  auto subscription = container_.listen(orderChangedRemotelyProvider("new-tab"), [](bool) {});
  draft("new-tab").addCustomizedItem(line("a", 100, 1));
  // The change concerns "o1". A tab whose draft was never stored has nothing that could change
  // elsewhere.
  changeElsewhere("x");
  EXPECT_FALSE(container_.read(orderChangedRemotelyProvider("new-tab")));
}

TEST_F(OrderChangedRemotely, AnExpectedChangeIsReloadedSilentlyOnceWithinThirtySeconds) {
  runToCompletion(watcher().expectServerChange());
  // The change arrives inside the thirty-second window and is loaded without a flag. That uses up
  // the expectation, so the next change raises the flag as usual.
  time_.advance(std::chrono::seconds(29));
  changeElsewhere("cancelled on the marketplace");
  EXPECT_FALSE(flag());
  EXPECT_EQ(order("o1").observation, "cancelled on the marketplace");
  changeElsewhere("again");
  EXPECT_TRUE(flag());
}

TEST_F(OrderChangedRemotely, AnExpectedChangeThatComesLateRaisesTheFlag) {
  runToCompletion(watcher().expectServerChange());
  // Past the window the expectation no longer applies, and the draft keeps its old content until a
  // reload.
  time_.advance(std::chrono::seconds(31));
  changeElsewhere("late");
  EXPECT_TRUE(flag());
  // Expecting while the flag is up reloads at once.
  runToCompletion(watcher().expectServerChange());
  EXPECT_FALSE(flag());
  EXPECT_EQ(order("o1").observation, "late");
}

TEST_F(OrderChangedRemotely, LoadingAnotherOrderClearsTheFlag) {
  changeElsewhere("x");
  ASSERT_TRUE(flag());
  OrderModel other = DraftOrderNotifier::createEmptyOrder();
  other.id = "o2";
  draft("o1").loadOrderForEditing(other);
  EXPECT_FALSE(flag());
}

TEST_F(OrderChangedRemotely, AVanishedOrderAndAFailingStreamChangeNothing) {
  LogCapture logs;
  // The stream error is logged and must not end the watching: the change that follows still raises
  // the flag.
  store_->orderChangeErrors.emit(std::make_exception_ptr(std::runtime_error("bus down")));
  pumpPending();
  EXPECT_TRUE(logs.contains(spdlog::level::err, "Order change stream error"));
  changeElsewhere("x");
  ASSERT_TRUE(flag());
  // With the order gone from the store, reload() has nothing to load, so both the flag and the
  // draft stay as they are.
  store_->orders.erase("o1");
  runToCompletion(watcher().reload());
  EXPECT_TRUE(flag());
  EXPECT_EQ(order("o1").id, "o1");
}

TEST_F(OrderChangedRemotely, TheStoredOrderStreamFollowsEveryChange) {
  std::vector<std::optional<std::string>> seen;
  auto subscription = container_.listen(
      storedOrderProvider("o1"), [&](const AsyncValue<std::optional<OrderModel>>& value) {
        if (value.hasValue()) {
          // A missing order and an order without an observation both end up as an empty entry
          // here.
          seen.push_back(value.value() ? value.value()->observation : std::nullopt);
        }
      });
  pumpPending();
  changeElsewhere("a");
  store_->orderChanges.emit();  // a change of some other order
  pumpPending();
  // The entries come from the initial read, the change to "a", and the signal for another order,
  // which delivers the same content again.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], std::nullopt);
  EXPECT_EQ(seen[1], "a");
  EXPECT_EQ(seen[2], "a");
}

}  // namespace
}  // namespace order_changed_remotely_test
}  // namespace pdv::test
