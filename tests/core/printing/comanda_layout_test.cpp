#include "core/printing/comanda_layout.h"

#include <gtest/gtest.h>

#include "tests/support/fixtures.h"

namespace pdv {
namespace comanda_layout_test {
namespace {

boost::json::value doc(std::string_view text) {
  return test::parseJson(text);
}

TEST(ComandaLayout, AnythingButADocumentReadsAsTheDefaults) {
  const OrderBlocks defaults = ComandaLayout::order(nullptr);
  for (const char* text : {"{}", "[1, 2]", "\"x\"", R"({"order": []})",
                           R"({"order": {"blocks": {"title": 3, "zz": {"size": "large"}}}})"}) {
    const OrderBlocks blocks = ComandaLayout::order(doc(text));
    EXPECT_EQ(blocks.title, defaults.title) << text;
    EXPECT_EQ(blocks.control, defaults.control) << text;
  }
  EXPECT_EQ(defaults.storeHeader.size, BlockSize::tall);
  EXPECT_EQ(defaults.control.size, BlockSize::large);
  EXPECT_EQ(defaults.control.highlight, BlockHighlight::reverseBar);
  EXPECT_TRUE(defaults.control.showLabel);
  EXPECT_EQ(defaults.title.highlight, BlockHighlight::bold);
  EXPECT_EQ(defaults.orderNote.highlight, BlockHighlight::marker);
  EXPECT_FALSE(defaults.parts.bold);
  EXPECT_TRUE(defaults.items.bold);
  EXPECT_EQ(defaults.payments.size, BlockSize::tall);
  EXPECT_EQ(defaults.footer.size, BlockSize::compact);
  EXPECT_EQ(defaults.message.text, "Obrigado, {nome}! Bom apetite :)");
}

TEST(ComandaLayout, TakesOnlyAllowedValuesOfTheRightType) {
  const OrderBlocks blocks = ComandaLayout::order(doc(R"({"order": {"blocks": {
      "title": {"size": "large", "highlight": "reverseBar"},
      "storeHeader": {"highlight": "reverseBar", "size": "large", "showCnpj": false},
      "items": {"bold": "yes", "size": "huge"},
      "attendant": {"bold": false, "show": false},
      "message": {"text": "Volte sempre", "size": "tall"},
      "footer": {"text": 5, "showThanks": false}}}})"));
  // Large is not a title size; reverseBar is a title highlight.
  EXPECT_EQ(blocks.title.size, BlockSize::normal);
  EXPECT_EQ(blocks.title.highlight, BlockHighlight::reverseBar);
  // The store header offers no highlight: it keeps its own.
  EXPECT_EQ(blocks.storeHeader.highlight, BlockHighlight::none);
  EXPECT_EQ(blocks.storeHeader.size, BlockSize::large);
  EXPECT_FALSE(blocks.storeHeader.showCnpj);
  EXPECT_TRUE(blocks.items.bold);
  EXPECT_EQ(blocks.items.size, BlockSize::normal);
  // Switches are honoured on any block.
  EXPECT_FALSE(blocks.attendant.bold);
  EXPECT_FALSE(blocks.attendant.show);
  EXPECT_EQ(blocks.message.text, "Volte sempre");
  EXPECT_EQ(blocks.message.size, BlockSize::normal);
  EXPECT_EQ(blocks.footer.text, std::nullopt);
  EXPECT_FALSE(blocks.footer.showThanks);
}

TEST(ComandaLayout, KitchenItemsFollowTheColumnsAndPartsFollowTheItems) {
  struct Case {
    const char* layout;
    int cols;
    BlockSize items;
    BlockSize parts;
  };
  for (const Case& c : {
           Case{"{}", 32, BlockSize::tall, BlockSize::tall},
           Case{"{}", 48, BlockSize::large, BlockSize::large},
           Case{R"({"production": {"blocks": {"items": {"size": "compact"}}}})", 48,
                BlockSize::compact, BlockSize::compact},
           Case{R"({"production": {"blocks": {"parts": {"size": "normal"}}}})", 48,
                BlockSize::large, BlockSize::normal},
       }) {
    const KitchenBlocks blocks = ComandaLayout::kitchen(doc(c.layout), c.cols);
    EXPECT_EQ(blocks.items.size, c.items) << c.layout << " " << c.cols;
    EXPECT_EQ(blocks.parts.size, c.parts) << c.layout << " " << c.cols;
  }
  const KitchenBlocks defaults = ComandaLayout::kitchen(nullptr, 32);
  EXPECT_FALSE(defaults.control.showLabel);
  EXPECT_EQ(defaults.title.size, BlockSize::tall);
  EXPECT_EQ(defaults.orderNote.size, BlockSize::tall);
  // The customer copy's blocks are not the kitchen's.
  EXPECT_EQ(
      ComandaLayout::kitchen(doc(R"({"order": {"blocks": {"items": {"size": "compact"}}}})"), 32)
          .items.size,
      BlockSize::tall);
}

TEST(ComandaLayout, CompactFontPerVia) {
  const boost::json::value layout = doc(R"({"production": {"font": "compact"},
                                            "order": {"font": "normal"}})");
  EXPECT_TRUE(ComandaLayout::compactFont(layout, "production"));
  EXPECT_FALSE(ComandaLayout::compactFont(layout, "order"));
  EXPECT_FALSE(ComandaLayout::compactFont(doc(R"({"production": "compact"})"), "production"));
  EXPECT_FALSE(ComandaLayout::compactFont(nullptr, "production"));
}

}  // namespace
}  // namespace comanda_layout_test
}  // namespace pdv
