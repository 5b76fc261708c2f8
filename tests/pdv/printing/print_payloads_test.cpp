/*
 * Calls the functions that build print payloads directly, with no print client and no clock, and
 * compares the JSON they return. The tests follow a payload from its parts to the whole: the
 * store's header, the order map, the wrapper for each kind of copy and the table bill. The rules
 * for additions, delivery place names, client versions and money are checked on their own. Most
 * tests walk a table of cases and attach the case's label or input to a failure.
 */
#include "pdv/printing/print_payloads.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"
#include "pdv/printing/addition_print_types.h"
#include "tests/pdv/printing/print_test_records.h"

namespace pdv {
namespace print_payloads_test {
namespace {

using boost::json::array;
using boost::json::object;
using test::printOrderWith;

// A JSON object lists its keys in the order of insertion, but comparing two objects ignores that
// order. Comparing these lists is what checks it.
std::vector<std::string> keysOf(const object& json) {
  std::vector<std::string> keys;
  for (const auto& entry : json) {
    keys.emplace_back(entry.key());
  }
  return keys;
}

StoreModel storeNamed(std::string name, std::optional<std::string> cnpj,
                      std::optional<std::string> whatsapp) {
  StoreModel store;
  store.id = "store-1";
  store.name = std::move(name);
  store.whatsapp = std::move(whatsapp);
  // The fiscal part is created only when a number is given, so both a store without fiscal data
  // and one with a blank number can be tested.
  if (cnpj) {
    store.fiscal.emplace();
    store.fiscal->cnpj = std::move(cnpj);
  }
  return store;
}

TEST(PrintPayloadsTest, BranchTakesTheStoreThenTheUsersEntryAndDropsBlanks) {
  struct Case {
    const char* what;
    std::optional<StoreModel> store;
    std::optional<std::string> fallback;
    object branch;
  };
  // The store's own name wins over the user's entry, and a blank one falls through to it: "  "
  // with " Filial Centro " gives "Filial Centro". Names are trimmed. Blank cnpj and whatsapp
  // values lose their key, while name stays as an empty string.
  const Case cases[] = {
      {"full store",
       storeNamed(" Pizzaria Boa ", "12.345.678/0001-90", "11999990000"),
       "Outro nome",
       {{"id", "store-1"},
        {"name", "Pizzaria Boa"},
        {"cnpj", "12.345.678/0001-90"},
        {"whatsapp", "11999990000"}}},
      {"blank store name",
       storeNamed("  ", "  ", std::nullopt),
       " Filial Centro ",
       {{"id", "store-1"}, {"name", "Filial Centro"}}},
      {"nothing named",
       storeNamed("", std::nullopt, " "),
       "   ",
       {{"id", "store-1"}, {"name", ""}}},
      {"no store record", std::nullopt, std::nullopt, {{"id", "store-1"}, {"name", ""}}},
  };
  for (const Case& c : cases) {
    // A null store pointer stands for a store without a record.
    const ReceiptHeader header =
        receiptHeaderFor(c.fallback, c.store ? &*c.store : nullptr, std::string(" Ana "));
    EXPECT_EQ(branchPayload("store-1", header), c.branch) << c.what;
    EXPECT_EQ(header.userName, "Ana") << c.what;
  }
}

TEST(PrintPayloadsTest, OrderPrintMapFollowsTheOrdersOwnKeys) {
  const OrderModel order = printOrderWith({{"l-1", "new"}});
  const StoreModel store = storeNamed("Loja", std::nullopt, std::nullopt);
  FiscalDocumentModel note;
  note.id = "n-1";
  note.orderId = order.id;
  note.statusCurrent = "authorized";

  OrderPrintSources sources;
  // The store and the note are passed as pointers to locals, so both have to outlive the call that
  // builds the map.
  sources.store = &store;
  sources.userId = "u-1";
  sources.userName = "Ana";
  sources.note = &note;
  const object full = orderPrintMap(order, sources);
  // The map starts with the order's own keys in their own sequence; the three added ones follow at
  // the end.
  std::vector<std::string> expected = keysOf(order.toJson());
  expected.insert(expected.end(), {"branch", "user", "nfce"});
  EXPECT_EQ(keysOf(full), expected);
  EXPECT_EQ(full.at("user"), (object{{"id", "u-1"}, {"name", "Ana"}}));
  EXPECT_EQ(full.at("nfce"), note.toJson());

  // Signed out, no settled note: neither key.
  const object bare = orderPrintMap(order, {});
  EXPECT_FALSE(bare.contains("user"));
  EXPECT_FALSE(bare.contains("nfce"));
  // The branch is there even without a store, with the id taken from the order.
  EXPECT_EQ(bare.at("branch"), (object{{"id", "store-1"}, {"name", ""}}));
}

TEST(PrintPayloadsTest, EachCopyWrapsTheMapItsOwnWay) {
  const object map{{"id", "o-1"}, {"branch", {{"id", "store-1"}}}};
  const std::vector<std::string> addition{"l-9", "l-1"};
  struct Case {
    PrintType type;
    std::vector<std::string> ids;
    object payload;
  };
  // The nfce copy is the bare map and the others put it under "order". Added ids matter to the
  // production copy alone, and only if there are some; they keep the given sequence, so l-9 stays
  // before l-1.
  const Case cases[] = {
      {PrintType::nfce, addition, map},
      {PrintType::order, addition, {{"order", map}}},
      {PrintType::cashier, addition, {{"order", map}}},
      {PrintType::production, {}, {{"order", map}}},
      {PrintType::production,
       addition,
       {{"order", map}, {"items", array{{{"id", "l-9"}}, {{"id", "l-1"}}}}, {"isAddition", true}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(orderPrintData(c.type, map, c.ids), c.payload) << c.type.wire();
  }
}

// Only an order with some other live line prints its new lines as an
// addition; the ids come in the order's line order.
TEST(PrintPayloadsTest, AdditionIdsNeedAnotherLiveLine) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> lines;
    // A set sorts l-1 before l-9, so the expected l-9, l-1 can only come from the lines of the
    // order.
    std::set<std::string> newIds;
    std::vector<std::string> addition;
  };
  // A cancelled line is not live: with l-5 cancelled and l-9 new, the order prints as a whole.
  const Case cases[] = {
      {"only new lines", {{"l-9", "new"}, {"l-1", "new"}}, {"l-9", "l-1"}, {}},
      {"one printed line",
       {{"l-5", "preparing"}, {"l-9", "new"}, {"l-1", "new"}},
       {"l-9", "l-1"},
       {"l-9", "l-1"}},
      {"the other lines cancelled", {{"l-5", "canceled"}, {"l-9", "new"}}, {"l-9"}, {}},
      {"nothing new", {{"l-5", "preparing"}}, {}, {}},
  };
  SettingsModel settings = SettingsModel::defaults();
  // These settings drop the order copy and keep the production copy, but only for an addition. Two
  // requested types thus become one for an addition and stay two otherwise.
  settings.additionPrintOrder = false;
  settings.additionPrintProduction = true;
  for (const Case& c : cases) {
    const OrderModel order = printOrderWith(c.lines);
    EXPECT_EQ(additionItemIds(order, c.newIds), c.addition) << c.what;
    const std::vector<PrintType> copies =
        additionPrintTypes(order, c.newIds, {PrintType::order, PrintType::production}, settings);
    EXPECT_EQ(copies.size(), c.addition.empty() ? 2u : 1u) << c.what;
  }
}

TEST(PrintPayloadsTest, DeliveryPlaceIsNamedOnlyWhenMissing) {
  OrderModel order = printOrderWith({{"l-1", "new"}});
  order.shippingAddress.emplace();
  order.shippingAddress->street = "Rua A";
  order.shippingAddress->freightPlaceId = "place-1";
  // A name made of blanks counts as missing, so it is looked up.
  order.shippingAddress->placeName = "  ";
  // Counts the lookups to show which orders are left alone without asking for a name.
  int lookups = 0;
  const FreightPlaceName names = [&lookups](const std::string& id) -> std::optional<std::string> {
    ++lookups;
    return id == "place-1" ? std::optional<std::string>("Centro") : std::nullopt;
  };

  EXPECT_EQ(withPlaceName(order, names).shippingAddress->placeName, "Centro");
  EXPECT_EQ(order.shippingAddress->placeName, "  ");  // the caller's order is untouched

  OrderModel named = order.copy();
  named.shippingAddress->placeName = "Bairro";
  EXPECT_EQ(withPlaceName(named, names).shippingAddress->placeName, "Bairro");
  OrderModel withPlace = order.copy();
  // An order that carries its place record needs no name, so even the blank one stays as it is.
  withPlace.shippingAddress->place.emplace();
  EXPECT_EQ(withPlaceName(withPlace, names).shippingAddress->placeName, "  ");
  OrderModel unknown = order.copy();
  // The lookup runs but finds nothing, and the old value is kept instead of being cleared.
  unknown.shippingAddress->freightPlaceId = "place-2";
  EXPECT_EQ(withPlaceName(unknown, names).shippingAddress->placeName, "  ");
  // The two lookups are those for place-1 and place-2; the named order and the one with a place
  // record caused none.
  EXPECT_EQ(lookups, 2);
}

TEST(PrintPayloadsTest, TableBillReadsItsNumberAndOrders) {
  OrderModel first = printOrderWith({{"l-1", "new"}}, "o-1", "table");
  first.table.emplace();
  first.table->id = "t-7";
  first.table->number = 7;
  const object firstJson = first.toJson();
  struct Case {
    const char* what;
    object map;
    std::int64_t number;
    std::size_t orders;
  };
  // A real number loses its fraction, so 12.9 becomes 12. Without a table the number comes from
  // the table of the order, here 7, and with neither it is 0.
  const Case cases[] = {
      {"given number", {{"table", {{"number", 12}}}, {"orders", array{firstJson}}}, 12, 1},
      {"real number", {{"table", {{"number", 12.9}}}}, 12, 0},
      {"no table", {{"orders", array{firstJson}}}, 7, 1},
      {"nothing", object{}, 0, 0},
  };
  for (const Case& c : cases) {
    const TableBill bill = TableBill::fromPrintJson(c.map);
    EXPECT_EQ(bill.number, c.number) << c.what;
    EXPECT_EQ(bill.orders.size(), c.orders) << c.what;
  }
  // Values of the wrong type are refused, not skipped: a table that is no object, orders that are
  // no array, and an array entry that is no order.
  for (const object& bad :
       {object{{"table", 3}}, object{{"orders", "x"}}, object{{"orders", array{1}}}}) {
    EXPECT_THROW(TableBill::fromPrintJson(bad), JsonFormatError) << toJsonText(bad);
  }

  // The caller's function turns each order into JSON, once per entry, so a repeated order is
  // written twice. Comparing the text also fixes the sequence of the keys.
  const TableBill bill{.number = 4, .orders = {first, first}};
  const object payload = bill.toPrintJson([](const OrderModel& o) { return object{{"id", o.id}}; });
  EXPECT_EQ(toJsonText(payload), R"({"table":{"number":4},"orders":[{"id":"o-1"},{"id":"o-1"}]})");
}

TEST(PrintPayloadsTest, TableBillsNeedPrintClient190) {
  // The parts are compared as numbers: 1.10.0 is newer than 1.9.0 although it sorts before it as
  // text.
  for (const char* yes : {"1.9.0", "v1.9.0", " 1.10.0 ", "2.0.0", "1.9.1"}) {
    EXPECT_TRUE(supportsTableBill(std::string(yes))) << yes;
  }
  // All three parts are required, so "1.9" fails, and a suffix such as "-beta" is refused even on
  // 1.9.0.
  for (const char* no : {"1.8.9", "1.9", "1.9.0-beta", "v1.8.4", "", "abc"}) {
    EXPECT_FALSE(supportsTableBill(std::string(no))) << no;
  }
  EXPECT_FALSE(supportsTableBill(std::nullopt));
}

TEST(PrintPayloadsTest, MoneyLeavesInReais) {
  // Whole amounts stay real numbers, so 100 cents are written as 1.0 and not 1; -5 cents keep
  // their sign as -0.05.
  EXPECT_EQ(toJsonText(object{{"a", reaisOf(1234)}, {"b", reaisOf(100)}, {"c", reaisOf(-5)}}),
            R"({"a":12.34,"b":1.0,"c":-0.05})");
}

}  // namespace
}  // namespace print_payloads_test
}  // namespace pdv
