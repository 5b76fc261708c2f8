/*
 * Turns a printer's layout JSON into one settings value per ticket block. The order and kitchen
 * methods build a default for each block and pass it to resolveComandaBlock, which overwrites
 * single fields where the document's types and the catalogue permit. Nothing is kept between
 * calls, and unusable input falls back to the default instead of failing. Blocks resolve
 * independently except in kitchen, where the parts start from the size the items ended up with, so
 * the items must be resolved first. The font choice is read separately, since it sits beside the
 * blocks in the document.
 */
#include "core/printing/comanda_layout.h"

#include <algorithm>
#include <boost/json/object.hpp>

#include "core/printing/comanda_catalog.h"

namespace pdv {

namespace {

namespace json = boost::json;

// A null parent gives null, so lookups can be nested without a check at each level. A missing key
// and a value that is not an object end the same way.
const json::object* comandaObjectAt(const json::object* parent, std::string_view key) {
  if (parent == nullptr) {
    return nullptr;
  }
  const json::value* found = parent->if_contains(key);
  return found != nullptr && found->is_object() ? &found->get_object() : nullptr;
}

// Follows layout[via]["blocks"][key]; a break at any level comes out as null. The result points
// into the layout, so it is valid only while the layout lives unchanged.
const json::object* comandaBlockObject(const json::value& layout, std::string_view via,
                                       std::string_view key) {
  const json::object* root = layout.is_object() ? &layout.get_object() : nullptr;
  return comandaObjectAt(comandaObjectAt(comandaObjectAt(root, via), "blocks"), key);
}

// The caller's flag doubles as the default: only a JSON true or false overwrites it, so 0, "false"
// or null leave it as it was.
void readComandaFlag(const json::object& block, std::string_view key, bool& flag) {
  const json::value* found = block.if_contains(key);
  if (found != nullptr && found->is_bool()) {
    flag = found->get_bool();
  }
}

// A block takes the sizes and highlights its editor offers; one that offers
// none keeps its default whatever the document holds.
BlockSettings resolveComandaBlock(const json::value& layout, std::string_view via,
                                  std::string_view key, BlockSettings settings) {
  const json::object* block = comandaBlockObject(layout, via, key);
  const ComandaBlockSpec* spec = ComandaCatalog::find(via, key);
  // Without a catalogue entry the block's flags and text are ignored too, not just its size and
  // highlight.
  if (block == nullptr || spec == nullptr) {
    return settings;
  }
  if (const json::value* size = block->if_contains("size"); size != nullptr && size->is_string()) {
    const std::optional<BlockSize> named = BlockSize::fromName(size->get_string());
    // The name has to parse and also be in this block's own list. A valid size that the block does
    // not list leaves the default in place.
    if (named && std::ranges::find(spec->sizes, *named) != spec->sizes.end()) {
      settings.size = *named;
    }
  }
  if (const json::value* highlight = block->if_contains("highlight");
      highlight != nullptr && highlight->is_string()) {
    const std::optional<BlockHighlight> named = BlockHighlight::fromName(highlight->get_string());
    if (named && std::ranges::find(spec->highlights, *named) != spec->highlights.end()) {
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
  // Text is not checked against the catalogue, and an empty string counts as a value, so it
  // replaces a default text.
  if (const json::value* text = block->if_contains("text"); text != nullptr && text->is_string()) {
    settings.text = std::string(text->get_string());
  }
  return settings;
}

// Fields not set here keep the initialisers of BlockSettings: shown, bold, every show flag on and
// no text. Callers that need something else change it before resolving.
BlockSettings comandaDefault(BlockSize size, BlockHighlight highlight) {
  BlockSettings settings;
  settings.size = size;
  settings.highlight = highlight;
  return settings;
}

using CmdSize = BlockSize;
using CmdHl = BlockHighlight;

}  // namespace

OrderBlocks ComandaLayout::order(const json::value& layout) {
  const auto resolve = [&layout](std::string_view key, BlockSettings defaults) {
    return resolveComandaBlock(layout, kOrderVia, key, std::move(defaults));
  };
  OrderBlocks b;
  b.storeHeader = resolve("storeHeader", comandaDefault(CmdSize::tall, CmdHl::none));
  b.control = resolve("control", comandaDefault(CmdSize::large, CmdHl::reverseBar));
  b.title = resolve("title", comandaDefault(CmdSize::normal, CmdHl::bold));
  b.person = resolve("person", comandaDefault(CmdSize::normal, CmdHl::bold));
  b.schedule = resolve("schedule", comandaDefault(CmdSize::normal, CmdHl::bold));
  b.attendant = resolve("attendant", comandaDefault(CmdSize::compact, CmdHl::none));
  b.customer = resolve("customer", comandaDefault(CmdSize::normal, CmdHl::none));
  b.address = resolve("address", comandaDefault(CmdSize::normal, CmdHl::none));
  b.delivery = resolve("delivery", comandaDefault(CmdSize::compact, CmdHl::none));
  b.orderNote = resolve("orderNote", comandaDefault(CmdSize::normal, CmdHl::marker));
  b.items = resolve("items", comandaDefault(CmdSize::normal, CmdHl::none));
  BlockSettings parts = comandaDefault(CmdSize::normal, CmdHl::none);
  // Bold is switched off in the default, before resolving, so a document with "bold": true can
  // still turn it on.
  parts.bold = false;
  b.parts = resolve("parts", parts);
  b.modifiers = resolve("modifiers", comandaDefault(CmdSize::normal, CmdHl::none));
  b.itemNote = resolve("itemNote", comandaDefault(CmdSize::normal, CmdHl::marker));
  b.values = resolve("values", comandaDefault(CmdSize::normal, CmdHl::none));
  b.total = resolve("total", comandaDefault(CmdSize::large, CmdHl::none));
  b.payments = resolve("payments", comandaDefault(CmdSize::tall, CmdHl::none));
  // The editor offers no size for the message: it stays normal.
  BlockSettings message = comandaDefault(CmdSize::normal, CmdHl::none);
  // The {nome} marker stays literal here. A "text" string in the document replaces the whole
  // sentence.
  message.text = "Obrigado, {nome}! Bom apetite :)";
  b.message = resolve("message", message);
  b.footer = resolve("footer", comandaDefault(CmdSize::compact, CmdHl::none));
  return b;
}

KitchenBlocks ComandaLayout::kitchen(const json::value& layout, int cols) {
  const auto resolve = [&layout](std::string_view key, BlockSettings defaults) {
    return resolveComandaBlock(layout, kProductionVia, key, std::move(defaults));
  };
  KitchenBlocks b;
  b.header = resolve("header", comandaDefault(CmdSize::compact, CmdHl::none));
  BlockSettings control = comandaDefault(CmdSize::large, CmdHl::reverseBar);
  // The label is off by default here, unlike on the customer copy; it has to be set before
  // resolving so that the document has the last word.
  control.showLabel = false;
  b.control = resolve("control", control);
  b.title = resolve("title", comandaDefault(CmdSize::tall, CmdHl::none));
  b.schedule = resolve("schedule", comandaDefault(CmdSize::normal, CmdHl::bold));
  b.customer = resolve("customer", comandaDefault(CmdSize::normal, CmdHl::none));
  b.orderNote = resolve("orderNote", comandaDefault(CmdSize::tall, CmdHl::marker));
  // With 32 columns the default is tall, with 48 it is large. An allowed size in the document wins
  // over both and then also becomes the starting size of the parts below.
  b.items =
      resolve("items", comandaDefault(cols < 48 ? CmdSize::tall : CmdSize::large, CmdHl::none));
  // Flavours and combo parts follow the size the items resolved to.
  BlockSettings parts = comandaDefault(b.items.size, CmdHl::none);
  parts.bold = false;
  b.parts = resolve("parts", parts);
  b.modifiers = resolve("modifiers", comandaDefault(CmdSize::tall, CmdHl::none));
  b.itemNote = resolve("itemNote", comandaDefault(CmdSize::tall, CmdHl::marker));
  b.footer = resolve("footer", comandaDefault(CmdSize::compact, CmdHl::none));
  return b;
}

// The font belongs to the via as a whole, not to a block. The comparison is exact, so "Compact"
// gives false just like a missing font.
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
