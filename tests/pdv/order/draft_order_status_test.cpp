/*
 * Drives one draft through loading, editing and the prepareFor... steps that move an order between
 * statuses, then checks the order the draft holds. Each test either loads a stored order or builds
 * one from added lines, calls the steps in sequence and reads the result back through the fixture.
 * The steps depend on what came before: accepting needs its online payment paid, and releasing
 * follows a parked schedule. Listeners on the tab's provider count publications, which separates
 * steps that notify from steps that change the order quietly.
 */
#include <gtest/gtest.h>

#include "core/exceptions/state_error.h"
#include "tests/pdv/order/order_test_support.h"

namespace pdv::test {
namespace draft_order_status_test {
namespace {

using DraftOrderStatus = DraftOrderTest;

// The totals must agree with the lines: 3 × 1000 + 1 × 500 = 3500. Tests that change a line or its
// discount start from this sum, so adjust both together.
OrderModel storedOrder() {
  OrderModel o = DraftOrderNotifier::createEmptyOrder();
  o.id = "o1";
  o.control = "42";
  o.statusCurrent = "pending";
  o.items = {line("a", 1000, 3), line("b", 500, 1)};
  o.subTotalCents = o.totalPriceCents = 3500;
  o.updatedAt = UtcTime(std::chrono::sys_days{std::chrono::year{2024} / 3 / 1});
  return o;
}

// The requested amount equals the total of storedOrder(), so the payment covers that order in full
// and only its status decides the outcome.
OrderPayment onlinePayment(const std::string& transaction, const std::string& status) {
  OrderPayment p;
  p.paymentKind = "pix";
  p.online = true;
  p.transaction = transaction;
  p.status = status;
  p.amountRequestCents = 3500;
  return p;
}

TEST_F(DraftOrderStatus, LoadingGivesAnIndependentCopyAndMarksForeignDiscounts) {
  setCampaigns({productCampaign("a", 1500)});
  OrderModel stored = storedOrder();
  // The stored discount is 10 % of 1000, which is 100 per unit; three units bring the line from
  // 3000 to 2700.
  stored.items[0].campaign = OrderCampaign{1000, 100};  // 10 % where 15 % applies now
  stored.items[0].totalPriceCents = 2700;
  draft().loadOrderForEditing(stored);
  // Comparing the whole JSON proves that loading does not reprice: the line keeps its 10 %
  // although the campaign in force would give 15 %. The mismatch instead shows up as
  // isManualDiscount on the draft's line.
  EXPECT_EQ(boost::json::serialize(order().toJson()), boost::json::serialize(stored.toJson()));
  EXPECT_TRUE(order().items[0].isManualDiscount);
  EXPECT_TRUE(draft().addedItemIds().empty());
  EXPECT_EQ(draft().loadedUpdatedAt(), stored.updatedAt);

  // The edit must reach neither the caller's order nor the baseline in loadedOrder(), so both
  // still show one unit of "b".
  draft().updateQuantity(1, 2);
  EXPECT_EQ(stored.items[1].quantity, 1);
  EXPECT_EQ(draft().loadedOrder()->items[1].quantity, 1);

  // The catalog moving does not touch the operator-looking discount.
  setCampaigns({productCampaign("a", 2000)});
  EXPECT_EQ(order().items[0].campaign->percentBps, 1000);
}

TEST_F(DraftOrderStatus, RemovalOfLoadedItemsIsOnlyAQuestionInEditMode) {
  draft().addCustomizedItem(line("a", 1000, 2));
  // The draft was never loaded from a stored order, so there is no baseline from which anything
  // could be removed.
  draft().removeItem(0);
  EXPECT_FALSE(draft().removesLoadedItems());

  draft().loadOrderForEditing(storedOrder());
  // Line "a" goes from 3 to 4, while "c" is added and removed again at index 2. Neither takes
  // anything away from the loaded order.
  draft().incrementQuantity(0);
  draft().addCustomizedItem(line("c", 10, 1));
  draft().removeItem(2);
  EXPECT_FALSE(draft().removesLoadedItems());
  // Two decrements take "a" from 4 to 2, below the loaded 3. A lowered quantity therefore counts
  // as a removal even though the line is still there.
  draft().decrementQuantity(0);
  draft().decrementQuantity(0);
  EXPECT_TRUE(draft().removesLoadedItems());
}

TEST_F(DraftOrderStatus, NewOrdersGetIdentityStatusAndHistory) {
  draft().addCustomizedItem(line("a", 1000, 1));
  draft().setOrderType(OrderType::delivery);
  SchedulingSlot slot;
  slot.start = now_ + std::chrono::hours(2);
  slot.end = slot.start + std::chrono::minutes(30);
  slot.releaseAt = slot.start - std::chrono::minutes(40);
  draft().setSchedule(slot, {"a"});
  // A scheduled order cannot be finished directly. The refusal has to come before an id is
  // assigned, so the draft stays a new order and can still be submitted.
  EXPECT_THROW(draft().prepareForFinish("co", "1001", "s1", "t1", "u1", "Ana"), StateError);
  EXPECT_TRUE(order().id.empty());

  // The result is a reference to the draft's own order, not a copy, so later draft changes show
  // through it. Submitting also switches the draft to edit mode.
  OrderModel& submitted = draft().prepareForSubmit("co", "1001", "s1", "t1", "u1", "Ana");
  EXPECT_EQ(&submitted, &order());
  EXPECT_FALSE(submitted.id.empty());
  EXPECT_EQ(submitted.companyId, "co");
  EXPECT_EQ(submitted.statusCurrent, "scheduled");
  ASSERT_EQ(submitted.statusHistory->size(), 1u);
  EXPECT_EQ(submitted.statusHistory->at(0).status, "scheduled");
  EXPECT_EQ(submitted.createdAt, now_);
  EXPECT_TRUE(draft().isEditMode());

  // A second tab has its own draft and is untouched by the schedule set above, so finishing it is
  // allowed.
  draft("tab-2").addCustomizedItem(line("a", 1000, 1));
  const OrderModel& finished =
      draft("tab-2").prepareForFinish("co", "1002", "s1", "t1", "u1", "Ana");
  EXPECT_EQ(finished.statusCurrent, "finished");
  // Finishing a new order in one go still records the "pending" step first, and both entries carry
  // the same time.
  ASSERT_EQ(finished.statusHistory->size(), 2u);
  EXPECT_EQ(finished.statusHistory->at(0).status, "pending");
  EXPECT_EQ(finished.statusHistory->at(1).status, "finished");
  EXPECT_EQ(finished.statusHistory->at(0).createdAt, finished.statusHistory->at(1).createdAt);
}

TEST_F(DraftOrderStatus, AcceptingWaitsForOnlinePaymentsAndParksScheduledOrders) {
  OrderModel arrived = storedOrder();
  arrived.statusCurrent = "open";
  arrived.items[0].statusCurrent = "new";
  arrived.payments = std::vector<OrderPayment>{onlinePayment("tx1", "pending")};
  draft().loadOrderForEditing(arrived);
  // With the online payment pending, both calls throw and must leave the order and its lines
  // exactly as they were.
  EXPECT_THROW(draft().prepareForAccept("u1", "Ana"), StateError);
  EXPECT_THROW(draft().prepareForScheduleRelease("u1", "Ana"), StateError);
  EXPECT_EQ(order().statusCurrent, "open");
  EXPECT_EQ(order().items[0].statusCurrent, "new");

  // The draft holds its own copy, so changing the payment here has no effect on it until the order
  // is loaded again.
  arrived.payments->front().status = "paid";
  OrderIfood ifood;
  ifood.schedule = OrderSchedule{std::nullopt, now_ + std::chrono::hours(3), std::nullopt};
  arrived.ifood = ifood;
  draft().loadOrderForEditing(arrived);
  // Moving the clock lets the updatedAt check below tell a fresh stamp from the stored one.
  advance(std::chrono::seconds(10));
  draft().prepareForAccept("u1", "Ana");
  // Accepting an order with a start three hours ahead parks it as "scheduled" instead of opening
  // it, and its new line follows.
  EXPECT_EQ(order().statusCurrent, "scheduled");
  EXPECT_EQ(order().items[0].statusCurrent, "scheduled");
  EXPECT_EQ(order().statusHistory->back().status, "scheduled");
  EXPECT_EQ(order().updatedAt, now_);
  // The earlier refused attempt must not have acknowledged the order, so the id appears exactly
  // once.
  EXPECT_EQ(*acknowledged_, std::vector<std::string>{"o1"});

  draft().prepareForScheduleRelease("u1", "Ana");
  EXPECT_EQ(order().statusCurrent, "open");
  EXPECT_FALSE(order().scheduling.has_value());
}

TEST_F(DraftOrderStatus, RejectingNewLinesRepricesBeforeTheStatusStep) {
  OrderModel inProgress = storedOrder();
  // Only "b" is marked new, so rejecting drops that line alone: 3500 - 500 = 3000.
  inProgress.items[1].statusCurrent = "new";
  draft().loadOrderForEditing(inProgress);
  int published = 0;
  auto subscription =
      container_.listen(orderTabProvider("tab-1"), [&](const OrderModel&) { ++published; });
  draft().prepareForRejectItems("u1", "Ana");
  EXPECT_EQ(published, 1);
  ASSERT_EQ(order().items.size(), 1u);
  EXPECT_EQ(order().totalPriceCents, 3000);
  EXPECT_EQ(order().statusCurrent, "pending");
  EXPECT_EQ(order().statusHistory->back().status, "pending");

  // These three steps add one history entry each to the one left by the rejection, giving four.
  // None of them publishes, so the counter stays at 1 from the repricing.
  draft().prepareForReady("u1", "Ana");
  draft().prepareForDelivery("u1", "Ana");
  draft().prepareForUpdateAndFinish("u1", "Ana");
  ASSERT_EQ(order().statusHistory->size(), 4u);
  EXPECT_EQ(order().statusCurrent, "finished");
  EXPECT_EQ(published, 1);
}

TEST_F(DraftOrderStatus, OnlinePaymentStatesComeInWithoutTouchingAnythingElse) {
  OrderModel stored = storedOrder();
  stored.payments = std::vector<OrderPayment>{onlinePayment("tx1", "pending")};
  draft().loadOrderForEditing(stored);
  draft().setObservation("local edit");
  int published = 0;
  auto subscription =
      container_.listen(orderTabProvider("tab-1"), [&](const OrderModel&) { ++published; });

  // The incoming payment state equals what the draft already has, so listeners must not be woken.
  draft().adoptOnlinePaymentState(stored);
  EXPECT_EQ(published, 0);

  stored.payments->front().status = "paid";
  stored.payments->front().paidAt = now_;
  // A differing text on the incoming order shows that only payment state is taken over and the
  // unsaved local edit survives.
  stored.observation = "server text";
  draft().adoptOnlinePaymentState(stored);
  EXPECT_EQ(published, 1);
  EXPECT_EQ(order().payments->front().status, "paid");
  EXPECT_EQ(order().payments->front().paidAt, now_);
  // The loaded baseline receives the payment state too, so it keeps step with the draft on this
  // point.
  EXPECT_EQ(draft().loadedOrder()->payments->front().status, "paid");
  EXPECT_EQ(order().observation, "local edit");
}

}  // namespace
}  // namespace draft_order_status_test
}  // namespace pdv::test
