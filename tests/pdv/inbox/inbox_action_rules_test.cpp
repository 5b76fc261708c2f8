// The rules behind the conversation's actions: bot status, the customer
// card's texts, ignored numbers, the new conversation's number choice and
// start rule, and the order shortcuts (draft tab, ongoing orders, labels).
#include <date/tz.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/models/json/json_text.h"
#include "pdv/inbox/inbox_action_rules.h"
#include "pdv/inbox/inbox_order_shortcuts.h"

namespace pdv {
namespace inbox_action_rules_test {
namespace {

// Checks rules that turn inbox and order records into labels, choices and yes-or-no answers. The
// builders at the top make those records from short JSON texts through the models' own fromJson,
// so a field left out of the text also tests its default. The current time and the time zone are
// passed in as arguments, which keeps the results independent of the machine's clock and zone.
// Most tests walk a table and print the failing input.
InboxConversation actionConversation(std::string_view json) {
  return InboxConversation::fromJson(parseJsonText(json).as_object());
}

// The text must have this exact form, ending in a literal Z; fractions of a second or an offset
// are not read.
UtcTime actionAt(std::string_view iso) {
  std::istringstream in{std::string(iso)};
  UtcTime out;
  in >> date::parse("%FT%TZ", out);
  return out;
}

// Looks the zone up in the time zone database and throws if the name is not there. On the dates
// used here it is three hours behind UTC.
const date::time_zone* actionZone() { return date::locate_zone("America/Sao_Paulo"); }

std::shared_ptr<OrderModel> actionOrder(std::string_view json) {
  return std::make_shared<OrderModel>(OrderModel::fromJson(parseJsonText(json).as_object()));
}

// The control number is the id without its first letter, so "o1" is shown as "#1" and an empty id
// would throw. The extra text goes right before the closing brace and has to start with a comma.
// Both timestamps get the same value.
std::string actionOrderJson(const std::string& id, const std::string& status,
                            const std::string& customer, const std::string& createdAt,
                            const std::string& extra = "") {
  return R"({"id":")" + id + R"(","tenant_id":"t","store_id":"s1","saleschannel":"pdv",)"
         R"("type":"delivery","control":")" + id.substr(1) + R"(","status_current":")" + status +
         R"(","items":[],"sub_total_cents":0,"total_price_cents":0,"customer":{"customer_id":")" + customer + R"(","name":"Ana"},)"
         R"("created_at":")" + createdAt + R"(","updated_at":")" + createdAt + "\"" + extra + "}";
}

// A stop outranks a pause: the second case has both and reads as not attended. The end of the
// pause is exclusive, so a pause ending exactly at 18:00:00 is already over at that moment.
TEST(InboxBotStatusTest, StatusAndAnsweringFollowTheStopAndThePause) {
  const UtcTime now = actionAt("2026-03-07T18:00:00Z");
  struct Case {
    const char* conversation;
    const char* label;
    bool answering;
  };
  const Case cases[] = {
      {R"({"id":"c"})", "Robô ativo", true},
      {R"({"id":"c","bot_stopped":true,"bot_muted_until":"2026-03-07T19:00:00Z"})",
       "Robô não atende este número", false},
      // 18:00:30 UTC is 15:00 in São Paulo.
      {R"({"id":"c","bot_muted_until":"2026-03-07T18:00:30Z"})", "Robô pausado até 15:00", false},
      {R"({"id":"c","bot_muted_until":"2026-03-07T17:59:59Z"})", "Robô ativo", true},
      {R"({"id":"c","bot_muted_until":"2026-03-07T18:00:00Z"})", "Robô ativo", true},
  };
  for (const Case& c : cases) {
    const InboxConversation conversation = actionConversation(c.conversation);
    EXPECT_EQ(botStatusLabel(conversation, now, actionZone()), c.label) << c.conversation;
    EXPECT_EQ(botAnswering(conversation, now), c.answering) << c.conversation;
  }
  // Within the redraw after the pause ends, the same record reads active.
  const InboxConversation paused =
      actionConversation(R"({"id":"c","bot_muted_until":"2026-03-07T18:00:30Z"})");
  EXPECT_EQ(botStatusLabel(paused, now + std::chrono::seconds(50), actionZone()), "Robô ativo");

  // Marking is suggested for this reason while the bot still attends the number. Once it is
  // stopped there is nothing left to suggest, and another reason does not raise the suggestion.
  EXPECT_TRUE(botMarkingSuggested(actionConversation(R"({"id":"c","state_reason":"abuso"})")));
  EXPECT_FALSE(botMarkingSuggested(
      actionConversation(R"({"id":"c","state_reason":"abuso","bot_stopped":true})")));
  EXPECT_FALSE(botMarkingSuggested(actionConversation(R"({"id":"c","state_reason":"atraso"})")));
}

TEST(InboxCustomerCardTextsTest, DatesStatusesChannelsAndCounts) {
  // Just after midnight UTC is still the day before in São Paulo.
  EXPECT_EQ(customerCardDate(actionAt("2026-01-02T02:30:00Z"), actionZone()), "01/01/2026");
  EXPECT_EQ(customerCardDate(actionAt("2026-11-09T15:00:00Z"), actionZone()), "09/11/2026");
  // A status without a translation is shown as it came. The lookup minds the case, so "READY"
  // passes through untranslated.
  const std::pair<const char*, const char*> statuses[] = {
      {"processing", "Preparando"}, {"open", "Novo"},
      {"cancellation_requested", "Cancelamento solicitado"}, {"new_items", "Novos Itens"},
      {"delivery", "Em entrega"}, {"weird_status", "weird_status"}, {"READY", "READY"},
  };
  for (const auto& [wire, label] : statuses) {
    EXPECT_EQ(customerCardStatus(wire), label) << wire;
  }
  EXPECT_EQ(customerCardChannel("querana_food"), "Querana Food");
  EXPECT_EQ(customerCardChannel("food99"), "99Food");
  EXPECT_EQ(customerCardChannel("ifood"), "iFood");
  // An unknown channel also keeps its wire name.
  EXPECT_EQ(customerCardChannel("balcao"), "balcao");
  EXPECT_EQ(customerCardOrderCount(1), "1 pedido");
  EXPECT_EQ(customerCardOrderCount(3), "3 pedidos");
  // Zero takes the plural, as any count but one does in this test.
  EXPECT_EQ(customerCardOrderCount(0), "0 pedidos");
}

// The title prefers the label, then the formatted phone, then a fixed text. The subtitle shows the
// phone when the label has taken the title, and is empty otherwise, so the phone never appears
// twice.
TEST(InboxIgnoredNumberTextsTest, TitleSubtitleAndLabel) {
  const auto number = [](std::string_view json) {
    return InboxIgnoredNumber::fromJson(parseJsonText(json).as_object());
  };
  EXPECT_EQ(ignoredNumberTitle(number(R"({"id":"1","phone":"5511987654321","label":"Bebidas"})")),
            "Bebidas");
  EXPECT_EQ(ignoredNumberSubtitle(number(R"({"id":"1","phone":"5511987654321","label":"Bebidas"})")),
            "+55 (11) 98765-4321");
  EXPECT_EQ(ignoredNumberTitle(number(R"({"id":"1","phone":"5511987654321"})")),
            "+55 (11) 98765-4321");
  EXPECT_EQ(ignoredNumberSubtitle(number(R"({"id":"1","phone":"5511987654321"})")), std::nullopt);
  EXPECT_EQ(ignoredNumberTitle(number(R"({"id":"1"})")), "Contato sem telefone");
  EXPECT_EQ(ignoredNumberSubtitle(number(R"({"id":"1","label":"X"})")), std::nullopt);
  // A label of spaces counts as none; other labels lose their outer spaces.
  EXPECT_EQ(ignoredNumberLabel("   "), std::nullopt);
  EXPECT_EQ(ignoredNumberLabel("  Fornecedor  "), "Fornecedor");
}

// Letters are checked apart from the digits because stripping would hide them: "Ana 11987654321"
// reduces to a complete number, yet it must not start a conversation.
TEST(InboxNewConversationRulesTest, PhoneLettersAndTheStartRule) {
  EXPECT_EQ(inboxPhoneDigits("(11) 98765-4321"), "11987654321");
  EXPECT_FALSE(inboxTextHasLetter("(11) 98765-4321"));
  EXPECT_TRUE(inboxTextHasLetter("Zé 11"));
  EXPECT_TRUE(inboxTextHasLetter("Ωmega"));
  const std::optional<std::string> number = "loja-1";
  // Each refused case breaks one condition of the first, accepted one: the instance, the phone,
  // the message or the busy flag.
  struct Case {
    std::optional<std::string> instance;
    const char* phone;
    const char* message;
    bool busy;
    bool enabled;
  };
  const Case cases[] = {
      {number, "(11) 98765-4321", "Olá", false, true},
      {number, "Ana 11987654321", "Olá", false, false},  // a name never starts
      {std::nullopt, "11987654321", "Olá", false, false},
      {number, "11987654321", "  \n ", false, false},
      {number, "()- ", "Olá", false, false},
      {number, "11987654321", "Olá", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(newConversationCanStart(c.instance, c.phone, c.message, c.busy), c.enabled)
        << c.phone << " / " << c.message;
  }
  // After the 55 is dropped, 1633334444 remains. The part after the area code starts with 3, so no
  // 9 is added.
  EXPECT_EQ(newConversationSuggestionPhone("551633334444"), "(16) 3333-4444")
      << "a landline keeps its 10 digits without the country prefix";
  // Here the part after the area code is 99998888, which starts with 9 and so becomes 999998888.
  EXPECT_EQ(newConversationSuggestionPhone("1699998888"), "(16) 99999-8888")
      << "a 10-digit mobile number gains its 9";
  // Too short to be formatted, so it comes back unchanged.
  EXPECT_EQ(newConversationSuggestionPhone("123"), "123");
}

TEST(InboxNewConversationRulesTest, TheNumberChosenAtFirst) {
  const auto instances = [](std::string_view json) {
    std::vector<InboxInstance> out;
    // Held here: a range over the temporary's array would outlive it.
    const boost::json::value parsed = parseJsonText(json);
    for (const auto& value : parsed.as_array()) {
      out.push_back(InboxInstance::fromJson(value.as_object()));
    }
    return out;
  };
  // "b" serves s1 and comes first but is inactive, so the choice for s1 falls on "c". An instance
  // without "is_active" counts as active.
  const auto several = instances(R"([{"instance":"a","store_ids":["s2"]},
      {"instance":"b","store_ids":["s1"],"is_active":false},{"instance":"c","store_ids":["s1","s3"]}])");
  EXPECT_EQ(newConversationPreferredInstance(several, "s1"), "c");
  EXPECT_EQ(newConversationPreferredInstance(several, "s9"), std::nullopt);
  // A choice already made is kept even for a store it does not serve: "a" lists s2 and not s1.
  EXPECT_EQ(newConversationChosenInstance(several, "a", "s1"), "a") << "a choice made stays";
  EXPECT_EQ(newConversationChosenInstance(several, "b", "s1"), "c") << "an inactive one does not";
  // With no store selected, an active instance is enough, whatever stores it serves.
  EXPECT_EQ(newConversationPreferredInstance(instances(R"([{"instance":"a"}])"), std::nullopt), "a");
  EXPECT_EQ(newConversationPreferredInstance(instances(R"([{"instance":"a","is_active":false}])"),
                                             std::nullopt),
            std::nullopt);

  // A copy of "c", which serves s1 and s3, so that its label has two store names to combine.
  InboxInstance named = several[2];
  named.name = "WhatsApp";
  const InboxStoreName stores = [](std::string_view id) -> std::optional<std::string> {
    if (id == "s1") return std::string(" Centro ");
    if (id == "s3") return std::string("Centro");
    return std::nullopt;
  };
  // Store names come before the instance's own name. They are trimmed first, so " Centro " and
  // "Centro" count as one. For "a", whose store s2 has no known name, the label falls back to the
  // instance id.
  EXPECT_EQ(newConversationInstanceLabel(named, stores), "Centro");
  EXPECT_EQ(newConversationInstanceLabel(several[0], stores), "a");
}

// A tab without an order id is a draft. c1 has two, t1 and t3, and the later one wins, while t2
// between them is skipped as already saved.
TEST(InboxOrderShortcutsTest, DraftTabIsTheRightMostUnsavedTabOfTheConversation) {
  const auto tab = [](std::string id, std::optional<std::string> orderId, std::string conversation) {
    OrderTab made;
    made.id = std::move(id);
    made.orderId = std::move(orderId);
    made.inboxLink = InboxLink{std::move(conversation), "Ana"};
    return made;
  };
  OpenOrdersState state;
  state.tabs = {tab("t1", std::nullopt, "c1"), tab("t2", "o9", "c1"), tab("t3", std::nullopt, "c1"),
                tab("t4", std::nullopt, "c2"), tab("t5", "o8", "c3")};
  EXPECT_EQ(draftTabForConversation(state, "c1")->id, "t3");
  EXPECT_EQ(draftTabForConversation(state, "c2")->id, "t4");
  EXPECT_EQ(draftTabForConversation(state, "c3"), std::nullopt) << "a saved order is no draft";
  EXPECT_EQ(draftTabForConversation(state, "c9"), std::nullopt);
}

// "o2" is finished and drops out, but "o4" stays because of its open dispute. "o5" belongs to
// another customer, and "o6" has a status with no column. "SCHEDULED" counts despite its capitals.
TEST(InboxOrderShortcutsTest, OngoingOrdersOfTheCustomerNewestFirst) {
  const std::vector<std::shared_ptr<OrderModel>> orders{
      actionOrder(actionOrderJson("o1", "ready", "cu1", "2026-03-07T10:00:00Z")),
      actionOrder(actionOrderJson("o2", "finished", "cu1", "2026-03-07T11:00:00Z")),
      actionOrder(actionOrderJson("o3", "SCHEDULED", "cu1", "2026-03-07T12:00:00Z")),
      actionOrder(actionOrderJson("o4", "finished", "cu1", "2026-03-07T13:00:00Z",
                                  R"(,"ifood":{"handshake":{"dispute_id":"d1"}})")),
      actionOrder(actionOrderJson("o5", "pending", "cu2", "2026-03-07T14:00:00Z")),
      actionOrder(actionOrderJson("o6", "weird", "cu1", "2026-03-07T15:00:00Z")),
  };
  std::vector<std::string> ids;
  for (const auto& order : ongoingOrdersOfCustomer(orders, "cu1")) {
    ids.push_back(order->id);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"o4", "o3", "o1"}));
  EXPECT_EQ(ongoingOrderColumnTitle(*orders[0]), "Prontos");
  EXPECT_EQ(ongoingOrderColumnTitle(*orders[2]), "Agendados");
  // The dispute decides the column here, although the order's own status is finished.
  EXPECT_EQ(ongoingOrderColumnTitle(*orders[3]), "Cancelamento Solicitado");
  // The title falls back to the raw status, while the column itself is empty, which is why this
  // order is missing from the list above.
  EXPECT_EQ(ongoingOrderColumnTitle(*orders[5]), "weird");
  EXPECT_EQ(ongoingOrderColumn(*orders[5]), std::nullopt);

  // The button text depends on what there is to continue: a draft comes first even beside an
  // order, a single order is named with its column, several are counted, and nothing at all gives
  // no text.
  OngoingOrders one;
  one.orders = {orders[0]};
  EXPECT_EQ(ongoingOrderButtonText(one), "Pedido #1 · Prontos");
  OngoingOrders three;
  three.orders = {orders[3], orders[2], orders[0]};
  EXPECT_EQ(ongoingOrderButtonText(three), "3 pedidos em andamento");
  OngoingOrders draft;
  draft.draft = OrderTab();
  draft.orders = {orders[0]};
  EXPECT_EQ(ongoingOrderButtonText(draft), "Continuar pedido");
  EXPECT_EQ(ongoingOrderButtonText(OngoingOrders{}), std::nullopt);
  // Created at 10:00 UTC, which is 07:00 in São Paulo.
  EXPECT_EQ(ongoingOrderMenuText(*orders[0], actionZone()), "#1 · Prontos · 07:00");
}

TEST(InboxOrderShortcutsTest, FormPhoneAndTheNewOrderLabel) {
  EXPECT_EQ(inboxCustomerFormPhone("5511987654321"), "11987654321");
  // Without the 55 this is 1699998888, a ten-digit mobile number, which gains a 9 after the area
  // code.
  EXPECT_EQ(inboxCustomerFormPhone("+55 (16) 9999-8888"), "16999998888");
  EXPECT_EQ(inboxCustomerFormPhone(std::nullopt), std::nullopt);
  // A text without digits gives no phone, just as a missing one does.
  EXPECT_EQ(inboxCustomerFormPhone("abc"), std::nullopt);

  const InboxConversation named = actionConversation(R"({"id":"c","display_name":"Ana Lima"})");
  const InboxConversation phoneOnly = actionConversation(R"({"id":"c","customer_phone":"5511987654321"})");
  // The final flag selects the short label and leaves the name out even though one is known.
  EXPECT_EQ(newOrderButtonLabel(named, std::nullopt, true), "Novo pedido");
  // The name passed in is trimmed and cut to its first word. A blank one falls back to the
  // conversation's display name, which is kept whole, and then to the formatted phone.
  EXPECT_EQ(newOrderButtonLabel(named, "  João   Souza ", false), "Novo pedido para João");
  EXPECT_EQ(newOrderButtonLabel(named, "   ", false), "Novo pedido para Ana Lima");
  EXPECT_EQ(newOrderButtonLabel(phoneOnly, std::nullopt, false),
            "Novo pedido para +55 (11) 98765-4321");
}

}  // namespace
}  // namespace inbox_action_rules_test
}  // namespace pdv
