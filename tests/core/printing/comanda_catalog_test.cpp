/*
 * Checks how the layout of a printed comanda is described, edited and stored. The catalog gives
 * each via its ordered blocks and default settings, and the draft functions compare an edited
 * document with those defaults so that only differences remain. Defaults can depend on the column
 * count and on other blocks, which is why the same edit may be stored in one case and vanish in
 * another. The last tests cover the Bluetooth printer settings, with the column count they yield,
 * and the sample orders rendered through the printer.
 */
#include "core/printing/comanda_catalog.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/models/json/json_text.h"
#include "core/printing/bluetooth_comanda.h"
#include "core/printing/comanda_sample.h"
#include "tests/support/fixtures.h"

namespace pdv {
namespace comanda_catalog_test {
namespace {

namespace json = boost::json;

// Expects JSON text, so a string value in the tables carries its own quotes: R"("large")" is a
// string, while a bare large would not parse.
json::value doc(std::string_view text) {
  return test::parseJson(text);
}

// Keeps the order of the blocks, so comparing the result also checks the print order.
std::vector<std::string> keysOf(const ComandaBlocks& blocks) {
  std::vector<std::string> keys;
  for (const auto& [key, settings] : blocks) {
    keys.push_back(key);
  }
  return keys;
}

TEST(ComandaCatalog, ViasListTheirBlocksInPrintOrderAndResolveThem) {
  // Passing nullptr instead of a layout document yields the plain defaults.
  EXPECT_EQ(keysOf(ComandaCatalog::resolve("order", nullptr, 48)),
            (std::vector<std::string>{"storeHeader", "control", "title", "person", "schedule",
                                      "attendant", "customer", "address", "delivery", "orderNote",
                                      "items", "parts", "modifiers", "itemNote", "values", "total",
                                      "payments", "message", "footer"}));
  EXPECT_EQ(
      keysOf(ComandaCatalog::resolve("production", nullptr, 48)),
      (std::vector<std::string>{"header", "control", "title", "schedule", "customer", "orderNote",
                                "items", "parts", "modifiers", "itemNote", "footer"}));
  // Any via other than production is the customer copy.
  EXPECT_EQ(ComandaCatalog::via("x").size(), 19u);
  for (std::string_view via : {"order", "production"}) {
    const auto& specs = ComandaCatalog::via(via);
    const ComandaBlocks resolved = ComandaCatalog::resolve(via, nullptr, 32);
    // The loop pairs specs with resolved blocks by index, so a difference in size must stop the
    // test before resolved is read past its end.
    ASSERT_EQ(specs.size(), resolved.size());
    for (std::size_t i = 0; i < specs.size(); ++i) {
      EXPECT_EQ(specs[i].key, resolved[i].first);
      // Every default is among the values offered (or there is no choice).
      const BlockSettings& settings = resolved[i].second;
      EXPECT_TRUE(specs[i].sizes.empty() ||
                  std::ranges::find(specs[i].sizes, settings.size) != specs[i].sizes.end())
          << via << "." << specs[i].key;
    }
  }
  // Index 6 is "items" in the production order listed above; adding a block before it shifts this
  // index. The default here is tall at 32 columns but large at 48, as the draft cases below rely
  // on.
  const BlockSettings items32 = ComandaCatalog::resolve("production", nullptr, 32)[6].second;
  EXPECT_EQ(items32.size, BlockSize::tall);
}

TEST(ComandaCatalog, SpecKeysAndAcceptedValues) {
  const ComandaBlockSpec& control = *ComandaCatalog::find("order", "control");
  EXPECT_EQ(control.keys(),
            (std::vector<std::string_view>{"showLabel", "showPlace", "size", "highlight"}));
  const ComandaBlockSpec& message = *ComandaCatalog::find("order", "message");
  EXPECT_EQ(message.keys(), (std::vector<std::string_view>{"show", "text"}));
  // Blocks belong to one via: storeHeader exists for order, while production has header in its
  // place. An unknown pair gives a null pointer, so the dereferences in this test hold only for
  // blocks known to exist.
  EXPECT_EQ(ComandaCatalog::find("production", "storeHeader"), nullptr);

  struct Case {
    std::string_view block, key, value;
    bool accepted;
  };
  // A value passes only if the block has that key, the JSON type fits and, for size and highlight,
  // the block offers that choice. So "bold" set to true fails on control for lack of the key, and
  // title refuses any text because it has none.
  for (const Case& c : std::initializer_list<Case>{
           {"control", "size", R"("large")", true},
           {"control", "size", R"("normal")", false},  // not offered there
           {"control", "highlight", R"("reverseBar")", true},
           {"control", "highlight", R"("bold")", false},
           {"control", "showLabel", "false", true},
           {"control", "showLabel", R"("no")", false},
           {"control", "bold", "true", false},  // not one of its switches
           {"message", "text", R"("Volte sempre")", true},
           {"message", "text", "5", false},
           {"title", "text", R"("x")", false},
       }) {
    EXPECT_EQ(ComandaCatalog::find("order", c.block)->accepts(c.key, doc(c.value)), c.accepted)
        << c.block << "." << c.key << " = " << c.value;
  }
}

TEST(ComandaCatalog, ValueOfGivesTheDocumentsFormAndRefusesOtherKeys) {
  BlockSettings settings;
  settings.size = BlockSize::tall;
  settings.highlight = BlockHighlight::smallTag;
  settings.showThanks = false;
  // Enum settings come back as the strings used in the document, switches as booleans.
  EXPECT_EQ(ComandaCatalog::valueOf(settings, "size"), "tall");
  EXPECT_EQ(ComandaCatalog::valueOf(settings, "highlight"), "smallTag");
  EXPECT_EQ(ComandaCatalog::valueOf(settings, "showThanks"), false);
  // show and text were not set above, so these two lines also pin the defaults of BlockSettings:
  // shown, with empty text.
  EXPECT_EQ(ComandaCatalog::valueOf(settings, "show"), true);
  EXPECT_EQ(ComandaCatalog::valueOf(settings, "text"), "");
  for (const char* key : {"font", "blocks", ""}) {
    EXPECT_THROW(ComandaCatalog::valueOf(settings, key), std::invalid_argument) << key;
  }
}

// The documents the editor writes hold only what differs from the defaults.
TEST(ComandaDraft, SetStoresOnlyDifferencesAndTidiesEmptyLevels) {
  // The value is JSON text and cols is the paper width the defaults are taken for. The expected
  // document is the whole result, not just the edited part.
  struct Case {
    const char* name;
    std::string_view start, via, block, key, value;
    int cols;
    std::string_view expected;
  };
  // Setting a value back to its default removes the key, then each level left empty, and finally
  // the version, so the result can shrink to {}. Kitchen items set to large are stored at 32
  // columns, where the default is tall, but vanish at 48, where large is the default. When
  // anything remains, version 1 is written even if the start had none.
  for (
      const Case& c : std::initializer_list<Case>{
          {"hide a block", "{}", "order", "attendant", "show", "false", 48,
           R"({"order": {"blocks": {"attendant": {"show": false}}}, "version": 1})"},
          {"show it again",
           R"({"order": {"blocks": {"attendant": {"show": false}}}, "version": 1})", "order",
           "attendant", "show", "true", 48, "{}"},
          {"kitchen items large at 32 columns", "{}", "production", "items", "size", R"("large")",
           32, R"({"production": {"blocks": {"items": {"size": "large"}}}, "version": 1})"},
          {"kitchen items large at 48 columns is the default", "{}", "production", "items", "size",
           R"("large")", 48, "{}"},
          {"empty text on a block without text", "{}", "order", "title", "text", R"("")", 48, "{}"},
          {"a via that is not an object is replaced",
           R"({"order": 3, "production": {"font": "compact"}})", "order", "total", "highlight",
           R"("reverseBar")", 48,
           R"({"order": {"blocks": {"total": {"highlight": "reverseBar"}}}, "production": {"font": "compact"}, "version": 1})"},
          {"the other via and unknown keys stay",
           R"({"order": {"blocks": {"zz": {"a": 1}}}, "production": {"blocks": {"footer": {"showUser": false}}}, "version": 1})",
           "production", "footer", "showUser", "true", 48,
           R"({"order": {"blocks": {"zz": {"a": 1}}}, "version": 1})"},
      }) {
    const json::value start = doc(c.start);
    const json::object result =
        ComandaDraft::set(start, c.via, c.block, c.key, doc(c.value), c.cols);
    EXPECT_TRUE(ComandaDraft::same(result, doc(c.expected)))
        << c.name << ": " << toJsonText(result);
    EXPECT_EQ(start, doc(c.start)) << c.name << ": the argument changed";
  }
  // The parts follow the kitchen items: with items compact, compact parts
  // are stored as nothing.
  const json::object compactItems =
      ComandaDraft::set(json::object(), "production", "items", "size", "compact", 48);
  EXPECT_EQ(ComandaDraft::set(compactItems, "production", "parts", "size", "compact", 48),
            compactItems);
  // The block must belong to the via: header is a production block, so for order this throws
  // instead of storing a setting that nothing would use.
  EXPECT_THROW(ComandaDraft::set(json::object(), "order", "header", "show", false, 48),
               std::invalid_argument);
  // font is set for a whole via through setFont, so as a key of a block it is refused.
  EXPECT_THROW(ComandaDraft::set(json::object(), "order", "title", "font", "x", 48),
               std::invalid_argument);
}

TEST(ComandaDraft, FontResetCleanAndSame) {
  const json::object compact = ComandaDraft::setFont(json::object(), "order", true);
  EXPECT_EQ(compact, doc(R"({"order": {"font": "compact"}, "version": 1})"));
  // The normal font is the default and is stored as nothing; with it go the empty order object and
  // the version.
  EXPECT_EQ(ComandaDraft::setFont(compact, "order", false), json::object());

  const json::value both = doc(
      R"({"order": {"font": "compact"}, "production": {"blocks": {"items": {"bold": false}}}, "version": 1})");
  EXPECT_EQ(ComandaDraft::resetVia(both, "order"),
            doc(R"({"production": {"blocks": {"items": {"bold": false}}}, "version": 1})"));
  // Resetting the last via with content leaves only the version, which does not count as content,
  // so the document becomes {}.
  EXPECT_EQ(ComandaDraft::resetVia(ComandaDraft::resetVia(both, "order"), "production"),
            json::object());

  // The normal font goes because it is the default and the text because 5 is not a string. The
  // valid show beside it must survive, and the missing version is added.
  EXPECT_EQ(
      ComandaDraft::clean(doc(
          R"({"order": {"font": "normal", "blocks": {"message": {"text": 5, "show": false}}}})")),
      doc(R"({"order": {"blocks": {"message": {"show": false}}}, "version": 1})"));
  // Keys the editor never writes, and blocks it does not know, are kept.
  const json::value foreign = doc(
      R"({"order": {"blocks": {"title": {"size": "large", "extra": 1}, "qr": {"show": 1}}}, "version": 1})");
  // Inside the known block title only the size is dropped. The unknown block qr is not checked at
  // all, so its show of 1 stays although it is no boolean.
  EXPECT_EQ(
      ComandaDraft::clean(foreign),
      doc(R"({"order": {"blocks": {"title": {"extra": 1}, "qr": {"show": 1}}}, "version": 1})"));
  // A document that is not an object cleans to an empty one instead of throwing.
  EXPECT_EQ(ComandaDraft::clean(doc("[1]")), json::object());
  EXPECT_EQ(ComandaDraft::clean(doc(R"({"version": 1})")), json::object());

  EXPECT_TRUE(ComandaDraft::same(doc(R"({"a": [1, {"b": 2}]})"), doc(R"({"a": [1, {"b": 2}]})")));
  // A key holding null is not the same as a missing key, so a plain lookup that treats both alike
  // would be wrong here.
  EXPECT_FALSE(ComandaDraft::same(doc(R"({"a": 1})"), doc(R"({"a": 1, "b": null})")));
}

TEST(BluetoothComanda, ReadsLenientlyWritesTheClampedMarginAndKnowsItsColumns) {
  // Each field is read on its own: one of the wrong type is left at its default without spoiling
  // the others. Here only charset survives; the text "32" is not turned into a number, nor is 2.5
  // rounded.
  const BluetoothComanda odd = BluetoothComanda::fromJson(
      doc(R"({"model": 5, "layout": [1], "charsPerLine": "32", "charset": "cp860", "leftMargin": 2.5})")
          .as_object());
  EXPECT_EQ(odd, (BluetoothComanda{.charset = "cp860"}));
  // Zero counts as not set, so cols() falls back to the model instead of returning a width of 0.
  EXPECT_EQ(BluetoothComanda::fromJson(doc(R"({"charsPerLine": 0})").as_object()).charsPerLine,
            std::nullopt);

  struct MarginCase {
    std::int64_t margin;
    const char* written;
  };
  // The margin is limited to 0 through 4 on writing, and a result of 0 is left out: -2 becomes 0
  // and writes nothing, 9 becomes 4, and 3 stays as it is.
  for (const MarginCase& c :
       {MarginCase{0, "{}"}, MarginCase{-2, "{}"}, MarginCase{9, R"({"leftMargin": 4})"},
        MarginCase{3, R"({"leftMargin": 3})"}}) {
    EXPECT_EQ(BluetoothComanda{.leftMargin = c.margin}.toJson(), doc(c.written)) << c.margin;
  }
  const BluetoothComanda full{.model = "generic-58",
                              .layout = json::object{{"version", 1}},
                              .charsPerLine = 30,
                              .charset = "cp1252"};
  EXPECT_EQ(BluetoothComanda::fromJson(full.toJson()), full);

  // An explicit charsPerLine wins, then the width of a known model, then 32 for no model or an
  // unknown one.
  EXPECT_EQ(BluetoothComanda{}.cols(), 32);
  EXPECT_EQ(BluetoothComanda{.model = "epson-tm-t20"}.cols(), 48);
  EXPECT_EQ(BluetoothComanda{.model = "nope"}.cols(), 32);
  // The extra parentheses are needed: the comma inside the braces would otherwise split the
  // macro's arguments.
  EXPECT_EQ((BluetoothComanda{.model = "epson-tm-t20", .charsPerLine = 40}.cols()), 40);
}

TEST(ComandaSample, SamplesAreFreshAndTheirFiguresAddUp) {
  json::object first = comandaSampleOrderJson();
  // Changes the first copy only. If the samples shared one object, the next call would return the
  // id "changed".
  first["id"] = "changed";
  EXPECT_EQ(comandaSampleOrderJson().at("id"), "o-entrega-completa");

  const OrderModel delivery = comandaSampleOrder(ComandaSample::delivery);
  EXPECT_EQ(delivery.items.size(), 7u);
  const json::object table = comandaSampleOrderJson(ComandaSample::table);
  EXPECT_EQ(table.at("total_price_cents"), 24390);
  EXPECT_EQ(table.at("control"), "58");
  // These keys must be absent altogether, not merely null or empty.
  for (const char* gone : {"customer", "payments", "shipping_address", "scheduling"}) {
    EXPECT_FALSE(table.contains(gone)) << gone;
  }
  // The table bill stands for the table order where an order is needed.
  EXPECT_EQ(comandaSampleOrderJson(ComandaSample::tableBill), table);

  const TableBill bill = comandaSampleTableBill();
  EXPECT_EQ(bill.number, 12);
  // Stops the test here if an order is missing, since orders[1] is read next.
  ASSERT_EQ(bill.orders.size(), 2u);
  EXPECT_EQ(bill.orders[1].items.size(), 1u);
  EXPECT_EQ(comandaSampleTableBillJson().at("orders").at(1).at("total_price_cents"), 2400);
  EXPECT_EQ(comandaSampleHeader().storeName, "TESTE DE IMPRESSÃO");

  // Each via and sample renders; the production copy of the bill is the
  // table order's ticket.
  const TicketPrinter printer{.cols = 48};
  EXPECT_EQ(renderComandaSample("production", ComandaSample::tableBill, printer).bytes,
            renderComandaSample("production", ComandaSample::table, printer).bytes);
  // The order via prints the bill and the single table order differently, so the equality above
  // belongs to production alone.
  EXPECT_NE(renderComandaSample("order", ComandaSample::tableBill, printer).bytes,
            renderComandaSample("order", ComandaSample::table, printer).bytes);
  EXPECT_FALSE(renderComandaSample("order", ComandaSample::delivery, printer).spans.empty());
}

}  // namespace
}  // namespace comanda_catalog_test
}  // namespace pdv
