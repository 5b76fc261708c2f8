/*
 * Pins down when an incoming order is accepted without an operator, with which status and printer
 * targets, and which reasons are shown when it is held back. Small builders produce order JSON,
 * which is parsed into the model before the service sees it, so the tests also depend on the JSON
 * key names. One table runs evaluateOrder and holdReasons on the same model, because a refusal may
 * come with or without reasons. Two further tests cover the order of the printer targets and the
 * countdown text for a payment that is still awaited.
 */
#include "pdv/order/auto_accept_service.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include "core/models/json/utc_date_time_converter.h"

namespace pdv::test {
namespace auto_accept_service_test {
namespace {

using boost::json::object;

// Builds an order line as JSON. The category keys are left out altogether when not given, which is
// how a line with a category id but no name is made.
object line(const char* id, const char* status, std::optional<const char*> categoryId = {},
            std::optional<const char*> categoryName = {}) {
  object product{{"product_id", "p-1"}, {"name", "X"}, {"price_cents", 1000}};
  if (categoryId) {
    product["category_id"] = *categoryId;
  }
  if (categoryName) {
    product["category_name"] = *categoryName;
  }
  return object{{"id", id},
                {"product", product},
                {"quantity", 1},
                {"status_current", status},
                {"sub_total_cents", 1000},
                {"total_price_cents", 1000},
                {"created_at", "2024-03-01T15:00:00Z"},
                {"updated_at", "2024-03-01T15:00:00Z"}};
}

// Builds a payment as JSON. The payment_id names the payment method and is what the hold list is
// matched against, while id is the payment's own and gets a prefix: "pm-cash" becomes
// "pay-pm-cash". Name, status and expiry are omitted when not given.
object payment(const char* paymentId, const char* kind, std::optional<const char*> name,
               bool online = false, std::optional<const char*> status = {},
               std::optional<const char*> expiresAt = {}) {
  object p{{"id", std::string("pay-") + paymentId},
           {"payment_id", paymentId},
           {"type", kind},
           {"amount_request_cents", 1000},
           {"online", online}};
  if (name) {
    p["payment_name"] = *name;
  }
  if (status) {
    p["status"] = *status;
  }
  if (expiresAt) {
    p["expires_at"] = *expiresAt;
  }
  return p;
}

// The single line in this order has no category, so it cannot trigger a category hold unless a
// case replaces the items.
object order(const char* type, const char* status) {
  return object{{"id", "ord-1"},
                {"tenant_id", "t-1"},
                {"store_id", "st-1"},
                {"saleschannel", "pdv"},
                {"type", type},
                {"control", "1234"},
                {"status_current", status},
                {"items", boost::json::array{line("l-1", "new")}},
                {"sub_total_cents", 1000},
                {"total_price_cents", 1000},
                {"created_at", "2024-03-01T15:00:00Z"},
                {"updated_at", "2024-03-01T15:00:00Z"}};
}

// Holds two payment methods and two categories, and asks for the order print but not the
// production print. The table settings stay as the model's default, which the case "table without
// table settings" relies on.
SettingsModel settings(bool autoAccept = true) {
  SettingsModel s;
  s.autoAcceptOrders = autoAccept;
  s.autoAcceptPrintOrder = true;
  s.autoAcceptPrintProduction = false;
  s.autoAcceptHoldPaymentIds = {"pm-cash", "pm-pix"};
  s.autoAcceptHoldCategoryIds = {"cat-drinks", "cat-nameless"};
  return s;
}

// The print switches are the reverse of those in settings(). The targets in a result therefore
// show which of the two groups was used: T::order for the general one, T::production for tables.
SettingsModel withTables(SettingsModel s, bool enabled) {
  s.autoAcceptTableOrders = AutoAcceptTableOrderSettings{
      .enabled = enabled, .printOrder = false, .printProduction = true};
  return s;
}

using T = PrinterTarget;

// One row: an order and its settings, the decision expected from evaluateOrder, and the texts
// expected from holdReasons.
struct EvaluateCase {
  const char* name;
  object order;
  SettingsModel settings;
  AutoAcceptResult expected;
  std::vector<std::string> reasons;
};

// Takes the object by value and returns the changed copy. An existing key is overwritten, so
// passing "items" replaces the default line instead of adding to it.
object with(object o, std::string_view key, boost::json::value value) {
  o[key] = std::move(value);
  return o;
}

TEST(AutoAcceptServiceTest, EvaluatesOrdersByTypeStatusHoldsAndSchedule) {
  const AutoAcceptResult pending{
      .accept = true, .targetStatus = "pending", .printTargets = {T::order}};
  // No print targets, although the settings ask for the order print: a parked order is accepted
  // without printing.
  const AutoAcceptResult scheduled{.accept = true, .targetStatus = "scheduled", .printTargets = {}};
  const AutoAcceptResult tablePending{
      .accept = true, .targetStatus = "pending", .printTargets = {T::production}};
  const AutoAcceptResult no = AutoAcceptResult::refused();
  // Two lines share a category and must yield a single reason. The third has an id without a name,
  // so its reason falls back to "Categoria".
  const boost::json::array heldLines{line("l-1", "new", "cat-drinks", "Bebidas"),
                                     line("l-2", "new", "cat-drinks", "Bebidas"),
                                     line("l-3", "new", "cat-nameless")};

  // Refusals with an empty reason list are deliberate: the switch is off, the status is not one
  // that is accepted, or an online payment is still pending. Payment "pm-other" is not on the hold
  // list, so in that case the pending status alone refuses the order. A held method that was
  // already paid online does not hold. Table and command orders follow the table settings and pass
  // even with held categories, and of those two types a table is also accepted with status
  // "new_items". A schedule parks an order until it carries released_at; release_at alone is not
  // enough.
  const std::vector<EvaluateCase> cases{
      {"delivery open", order("delivery", "open"), settings(), pending, {}},
      {"balcony open", order("balcony", "open"), settings(), pending, {}},
      {"takeout open", order("takeout", "open"), settings(), pending, {}},
      {"switch off", order("delivery", "open"), settings(false), no, {}},
      {"not open", order("delivery", "pending"), settings(), no, {}},
      {"pix awaiting its online confirmation",
       with(order("delivery", "open"), "payments",
            boost::json::array{payment("pm-other", "pix", "Pix online", true, "pending")}),
       withTables(settings(), true),
       no,
       {}},
      {"held payment name trimmed",
       with(order("balcony", "open"), "payments",
            boost::json::array{payment("pm-cash", "cash", "  Dinheiro da casa  ")}),
       settings(),
       no,
       {"Dinheiro da casa"}},
      {"held payment without a name uses its kind",
       with(order("balcony", "open"), "payments",
            boost::json::array{payment("pm-pix", "pix", "  ")}),
       settings(),
       no,
       {"Pix"}},
      {"held method paid online does not hold",
       with(order("balcony", "open"), "payments",
            boost::json::array{payment("pm-pix", "pix", "Pix", true, "paid")}),
       settings(),
       pending,
       {}},
      {"held categories once each, nameless as Categoria",
       with(order("delivery", "open"), "items", heldLines),
       settings(),
       no,
       {"Bebidas", "Categoria"}},
      {"99 confirmation failed",
       with(order("delivery", "open"), "food99",
            object{{"food99_order_id", "99-1"}, {"confirm_failed_at", "2024-03-01T15:01:00Z"}}),
       settings(),
       no,
       {"99 recusou a confirmação"}},
      {"iFood schedule without own block parks",
       with(order("delivery", "open"), "ifood",
            object{{"schedule", object{{"delivery_start_at", "2024-03-02T14:00:00Z"}}}}),
       settings(),
       scheduled,
       {}},
      {"own schedule not released parks",
       with(order("delivery", "open"), "scheduling",
            object{{"delivery_start_at", "2024-03-02T14:00:00Z"},
                   {"delivery_end_at", "2024-03-02T14:30:00Z"},
                   {"release_at", "2024-03-02T13:20:00Z"}}),
       settings(),
       scheduled,
       {}},
      {"released schedule is accepted as pending",
       with(order("delivery", "open"), "scheduling",
            object{{"delivery_start_at", "2024-03-02T14:00:00Z"},
                   {"delivery_end_at", "2024-03-02T14:30:00Z"},
                   {"release_at", "2024-03-02T13:20:00Z"},
                   {"released_at", "2024-03-02T13:20:00Z"}}),
       settings(),
       pending,
       {}},
      {"table without table settings", order("table", "open"), settings(), no, {}},
      {"table disabled", order("table", "open"), withTables(settings(), false), no, {}},
      {"table new_items with held categories",
       with(order("table", "new_items"), "items", heldLines),
       withTables(settings(), true),
       tablePending,
       {}},
      {"command open", order("command", "open"), withTables(settings(), true), tablePending, {}},
      {"table in another status",
       order("command", "pending"),
       withTables(settings(), true),
       no,
       {}},
  };
  for (const EvaluateCase& c : cases) {
    const OrderModel model = OrderModel::fromJson(c.order);
    // Both calls get the same model and settings, so a row also proves that the decision and the
    // reasons agree. The case name is printed because the loop runs on after a failure.
    EXPECT_EQ(AutoAcceptService::evaluateOrder(model, c.settings), c.expected) << c.name;
    EXPECT_EQ(AutoAcceptService::holdReasons(model, c.settings), c.reasons) << c.name;
  }
}

TEST(AutoAcceptServiceTest, TargetsFollowTheTwoSwitchesInOrder) {
  // The vector comparison is sensitive to order, so the order print has to come before the
  // production print.
  EXPECT_EQ(AutoAcceptService::targets(true, true), (std::vector{T::order, T::production}));
  EXPECT_EQ(AutoAcceptService::targets(false, true), (std::vector{T::production}));
  EXPECT_TRUE(AutoAcceptService::targets(false, false).empty());
}

// Minutes are rounded up once at least a full minute remains: 61500 ms reads as 2 min and 60000 ms
// as 1 min. Below a minute the text changes to "vencendo", so 59000 ms does not become 1 min.
TEST(AutoAcceptServiceTest, PaymentHoldLabelCountsWholeMinutesLeft) {
  const UtcTime expiry = UtcDateTimeConverter::fromJson("2024-03-01T15:30:00Z");
  // The payment is online and pending, which is what makes the label appear. Its method "pm-x" is
  // not on any hold list, and the label call takes no settings.
  const object awaiting = with(
      order("delivery", "open"), "payments",
      boost::json::array{payment("pm-x", "pix", "Pix", true, "pending", "2024-03-01T15:30:00Z")});
  const OrderModel model = OrderModel::fromJson(awaiting);
  using std::chrono::milliseconds;
  struct Case {
    milliseconds left;
    const char* expected;
  };
  const std::vector<Case> cases{
      {milliseconds(60000), "Aguardando pagamento · vence em 1 min"},
      {milliseconds(61500), "Aguardando pagamento · vence em 2 min"},
      {milliseconds(600000), "Aguardando pagamento · vence em 10 min"},
      {milliseconds(59000), "Aguardando pagamento · vencendo"},
      {milliseconds(-5000), "Aguardando pagamento · vencendo"},
  };
  for (const Case& c : cases) {
    // The current time is derived from the remaining time. A left value of -5000 puts it five
    // seconds after the expiry, where the text stays at "vencendo" and shows no negative number.
    EXPECT_EQ(AutoAcceptService::paymentHoldLabel(model, expiry - c.left),
              std::optional<std::string>(c.expected))
        << c.left.count();
  }
  // Without expires_at there is nothing to count down, so the label is the bare text.
  const object noExpiry = with(order("delivery", "open"), "payments",
                               boost::json::array{payment("pm-x", "pix", "Pix", true, "pending")});
  EXPECT_EQ(AutoAcceptService::paymentHoldLabel(OrderModel::fromJson(noExpiry), expiry),
            std::optional<std::string>("Aguardando pagamento"));
  // An order without payments gives no label at all, which differs from an empty text.
  EXPECT_EQ(
      AutoAcceptService::paymentHoldLabel(OrderModel::fromJson(order("delivery", "open")), expiry),
      std::nullopt);
}

}  // namespace
}  // namespace auto_accept_service_test
}  // namespace pdv::test
