#include "core/printing/comanda_layout.h"

#include <algorithm>
#include <boost/json/object.hpp>
#include <initializer_list>

namespace pdv {

namespace {

namespace json = boost::json;

using ComandaSizes = std::initializer_list<BlockSize::Value>;
using ComandaHighlights = std::initializer_list<BlockHighlight::Value>;

// The blocks a via allows are those its editor offers; a block that offers
// no highlight keeps its default one whatever the document holds.
struct ComandaBlockRule {
  std::string_view key;
  ComandaSizes sizes;
  ComandaHighlights highlights;
};

const json::object* comandaObjectAt(const json::object* parent, std::string_view key) {
  if (parent == nullptr) {
    return nullptr;
  }
  const json::value* found = parent->if_contains(key);
  return found != nullptr && found->is_object() ? &found->get_object() : nullptr;
}

const json::object* comandaBlockObject(const json::value& layout, std::string_view via,
                                       std::string_view key) {
  const json::object* root = layout.is_object() ? &layout.get_object() : nullptr;
  return comandaObjectAt(comandaObjectAt(comandaObjectAt(root, via), "blocks"), key);
}

void readComandaFlag(const json::object& block, std::string_view key, bool& flag) {
  const json::value* found = block.if_contains(key);
  if (found != nullptr && found->is_bool()) {
    flag = found->get_bool();
  }
}

BlockSettings resolveComandaBlock(const json::value& layout, std::string_view via,
                                  const ComandaBlockRule& rule, BlockSettings settings) {
  const json::object* block = comandaBlockObject(layout, via, rule.key);
  if (block == nullptr) {
    return settings;
  }
  if (const json::value* size = block->if_contains("size"); size != nullptr && size->is_string()) {
    const std::optional<BlockSize> named = BlockSize::fromName(size->get_string());
    if (named && std::ranges::find(rule.sizes, BlockSize::Value(*named)) != rule.sizes.end()) {
      settings.size = *named;
    }
  }
  if (const json::value* highlight = block->if_contains("highlight");
      highlight != nullptr && highlight->is_string()) {
    const std::optional<BlockHighlight> named = BlockHighlight::fromName(highlight->get_string());
    if (named && std::ranges::find(rule.highlights, BlockHighlight::Value(*named)) !=
                     rule.highlights.end()) {
      settings.highlight = *named;
    }
  }
  readComandaFlag(*block, "show", settings.show);
  readComandaFlag(*block, "bold", settings.bold);
  readComandaFlag(*block, "showUser", settings.showUser);
  readComandaFlag(*block, "showCnpj", settings.showCnpj);
  readComandaFlag(*block, "showPhone", settings.showPhone);
  readComandaFlag(*block, "showThanks", settings.showThanks);
  readComandaFlag(*block, "showLabel", settings.showLabel);
  readComandaFlag(*block, "showPlace", settings.showPlace);
  if (const json::value* text = block->if_contains("text"); text != nullptr && text->is_string()) {
    settings.text = std::string(text->get_string());
  }
  return settings;
}

BlockSettings comandaDefault(BlockSize size, BlockHighlight highlight) {
  BlockSettings settings;
  settings.size = size;
  settings.highlight = highlight;
  return settings;
}

using CmdSize = BlockSize;
using CmdHl = BlockHighlight;

// Notes: the order's and a line's observation.
constexpr ComandaSizes kComandaNoteSizes{CmdSize::compact, CmdSize::normal, CmdSize::tall};
constexpr ComandaHighlights kComandaNoteHighlights{CmdHl::none, CmdHl::frame,      CmdHl::marker,
                                                   CmdHl::tag,  CmdHl::reverseBar, CmdHl::smallTag};
constexpr ComandaSizes kComandaItemSizes{CmdSize::compact, CmdSize::normal, CmdSize::tall,
                                         CmdSize::large};
constexpr ComandaSizes kComandaSmallSizes{CmdSize::compact, CmdSize::normal};
constexpr ComandaSizes kComandaHeroSizes{CmdSize::tall, CmdSize::large};
constexpr ComandaHighlights kComandaHeroHighlights{CmdHl::none, CmdHl::reverseBar};
constexpr ComandaSizes kComandaScheduleSizes{CmdSize::normal, CmdSize::tall, CmdSize::large};
constexpr ComandaHighlights kComandaScheduleHighlights{CmdHl::none, CmdHl::bold, CmdHl::frame,
                                                       CmdHl::reverseBar};

}  // namespace

OrderBlocks ComandaLayout::order(const json::value& layout) {
  const auto resolve = [&layout](const ComandaBlockRule& rule, BlockSettings defaults) {
    return resolveComandaBlock(layout, kOrderVia, rule, std::move(defaults));
  };
  OrderBlocks b;
  b.storeHeader = resolve({"storeHeader", {CmdSize::normal, CmdSize::tall, CmdSize::large}, {}},
                          comandaDefault(CmdSize::tall, CmdHl::none));
  b.control = resolve({"control", kComandaHeroSizes, kComandaHeroHighlights},
                      comandaDefault(CmdSize::large, CmdHl::reverseBar));
  b.title = resolve(
      {"title", {CmdSize::normal, CmdSize::tall}, {CmdHl::none, CmdHl::bold, CmdHl::reverseBar}},
      comandaDefault(CmdSize::normal, CmdHl::bold));
  b.person = resolve({"person",
                      {CmdSize::normal, CmdSize::tall, CmdSize::large},
                      {CmdHl::none, CmdHl::bold, CmdHl::reverseBar}},
                     comandaDefault(CmdSize::normal, CmdHl::bold));
  b.schedule = resolve({"schedule", kComandaScheduleSizes, kComandaScheduleHighlights},
                       comandaDefault(CmdSize::normal, CmdHl::bold));
  b.attendant =
      resolve({"attendant", kComandaSmallSizes, {}}, comandaDefault(CmdSize::compact, CmdHl::none));
  b.customer =
      resolve({"customer", kComandaSmallSizes, {}}, comandaDefault(CmdSize::normal, CmdHl::none));
  b.address = resolve(
      {"address", {CmdSize::compact, CmdSize::normal, CmdSize::tall}, {CmdHl::none, CmdHl::bold}},
      comandaDefault(CmdSize::normal, CmdHl::none));
  b.delivery =
      resolve({"delivery", kComandaSmallSizes, {}}, comandaDefault(CmdSize::compact, CmdHl::none));
  b.orderNote = resolve({"orderNote", kComandaNoteSizes, kComandaNoteHighlights},
                        comandaDefault(CmdSize::normal, CmdHl::marker));
  b.items = resolve({"items", kComandaItemSizes, {}}, comandaDefault(CmdSize::normal, CmdHl::none));
  BlockSettings parts = comandaDefault(CmdSize::normal, CmdHl::none);
  parts.bold = false;
  b.parts = resolve({"parts", kComandaItemSizes, {}}, parts);
  b.modifiers =
      resolve({"modifiers", kComandaNoteSizes, {}}, comandaDefault(CmdSize::normal, CmdHl::none));
  b.itemNote = resolve({"itemNote", kComandaNoteSizes, kComandaNoteHighlights},
                       comandaDefault(CmdSize::normal, CmdHl::marker));
  b.values =
      resolve({"values", kComandaSmallSizes, {}}, comandaDefault(CmdSize::normal, CmdHl::none));
  b.total = resolve({"total", kComandaHeroSizes, kComandaHeroHighlights},
                    comandaDefault(CmdSize::large, CmdHl::none));
  b.payments = resolve({"payments", {CmdSize::normal, CmdSize::tall}, {}},
                       comandaDefault(CmdSize::tall, CmdHl::none));
  // The editor offers no size for the message; the reader takes "normal" only.
  BlockSettings message = comandaDefault(CmdSize::normal, CmdHl::none);
  message.text = "Obrigado, {nome}! Bom apetite :)";
  b.message = resolve({"message", {CmdSize::normal}, {}}, message);
  b.footer =
      resolve({"footer", kComandaSmallSizes, {}}, comandaDefault(CmdSize::compact, CmdHl::none));
  return b;
}

KitchenBlocks ComandaLayout::kitchen(const json::value& layout, int cols) {
  const auto resolve = [&layout](const ComandaBlockRule& rule, BlockSettings defaults) {
    return resolveComandaBlock(layout, kProductionVia, rule, std::move(defaults));
  };
  KitchenBlocks b;
  b.header =
      resolve({"header", kComandaSmallSizes, {}}, comandaDefault(CmdSize::compact, CmdHl::none));
  BlockSettings control = comandaDefault(CmdSize::large, CmdHl::reverseBar);
  control.showLabel = false;
  b.control = resolve({"control", kComandaHeroSizes, kComandaHeroHighlights}, control);
  b.title =
      resolve({"title", {CmdSize::normal, CmdSize::tall, CmdSize::large}, kComandaHeroHighlights},
              comandaDefault(CmdSize::tall, CmdHl::none));
  b.schedule = resolve({"schedule", kComandaScheduleSizes, kComandaScheduleHighlights},
                       comandaDefault(CmdSize::normal, CmdHl::bold));
  b.customer =
      resolve({"customer", kComandaSmallSizes, {}}, comandaDefault(CmdSize::normal, CmdHl::none));
  b.orderNote = resolve({"orderNote", kComandaNoteSizes, kComandaNoteHighlights},
                        comandaDefault(CmdSize::tall, CmdHl::marker));
  b.items = resolve({"items", kComandaItemSizes, {}},
                    comandaDefault(cols < 48 ? CmdSize::tall : CmdSize::large, CmdHl::none));
  // Flavours and combo parts follow the size the items resolved to.
  BlockSettings parts = comandaDefault(b.items.size, CmdHl::none);
  parts.bold = false;
  b.parts = resolve({"parts", kComandaItemSizes, {}}, parts);
  b.modifiers =
      resolve({"modifiers", kComandaNoteSizes, {}}, comandaDefault(CmdSize::tall, CmdHl::none));
  b.itemNote = resolve({"itemNote", kComandaNoteSizes, kComandaNoteHighlights},
                       comandaDefault(CmdSize::tall, CmdHl::marker));
  b.footer =
      resolve({"footer", kComandaSmallSizes, {}}, comandaDefault(CmdSize::compact, CmdHl::none));
  return b;
}

bool ComandaLayout::compactFont(const json::value& layout, std::string_view via) {
  const json::object* root = layout.is_object() ? &layout.get_object() : nullptr;
  const json::object* viaObject = comandaObjectAt(root, via);
  if (viaObject == nullptr) {
    return false;
  }
  const json::value* font = viaObject->if_contains("font");
  return font != nullptr && font->is_string() && font->get_string() == "compact";
}

}  // namespace pdv
