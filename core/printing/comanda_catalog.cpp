/*
 * Holds the tables of editable ticket blocks for the two vias and the operations that edit layout
 * documents against them. The catalogue functions say what a block offers, and resolve turns a
 * document into final settings through ComandaLayout. Each draft operation copies its input,
 * changes the copy and, apart from copy itself, passes the result through tidyDraft, which keeps
 * documents sparse. ComandaDraft::set relies on resolve and valueOf to learn a block's default, so
 * the catalogue, the field tables and the list of setting keys have to be changed together.
 */
#include "core/printing/comanda_catalog.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace pdv {

namespace {

namespace json = boost::json;

using CatSize = BlockSize;
using CatHl = BlockHighlight;

// Shared choice lists. The catalogues copy them when first asked for, so that first call must come
// after these globals are initialised. Removing a value here also makes clean() drop it from
// documents that hold it.
const std::vector<BlockSize> kCatalogNoteSizes{CatSize::compact, CatSize::normal, CatSize::tall};
const std::vector<BlockHighlight> kCatalogNoteHighlights{
    CatHl::none, CatHl::frame, CatHl::marker, CatHl::tag, CatHl::reverseBar, CatHl::smallTag};
const std::vector<BlockSize> kCatalogItemSizes{CatSize::compact, CatSize::normal, CatSize::tall,
                                               CatSize::large};
const std::vector<BlockSize> kCatalogSmallSizes{CatSize::compact, CatSize::normal};
const std::vector<BlockSize> kCatalogHeroSizes{CatSize::tall, CatSize::large};
const std::vector<BlockHighlight> kCatalogHeroHighlights{CatHl::none, CatHl::reverseBar};
const std::vector<BlockSize> kCatalogTitleSizes{CatSize::normal, CatSize::tall, CatSize::large};
const std::vector<BlockHighlight> kCatalogScheduleHighlights{CatHl::none, CatHl::bold, CatHl::frame,
                                                             CatHl::reverseBar};
const ComandaFlag kCatalogShowFlag{"show", "Mostrar"};
const ComandaFlag kCatalogBoldFlag{"bold", "Negrito"};
const std::vector<ComandaFlag> kCatalogControlFlags{{"showLabel", "Escrever PEDIDO"},
                                                    {"showPlace", "Mesa no destaque"}};

// Entries follow print order, and kOrderBlockFields repeats the same keys in the same order. An
// empty list of sizes or highlights means the block has no such setting.
const std::vector<ComandaBlockSpec>& orderCatalog() {
  // Built on the first call and kept until the program ends, so references and pointers into it
  // can be held by callers.
  static const std::vector<ComandaBlockSpec> specs{
      {"storeHeader",
       "Cabeçalho da loja",
       kCatalogTitleSizes,
       {},
       {{"showCnpj", "CNPJ"}, {"showPhone", "Telefone"}}},
      {"control", "Destaque do pedido", kCatalogHeroSizes, kCatalogHeroHighlights,
       kCatalogControlFlags},
      {"title",
       "Tipo e hora",
       {CatSize::normal, CatSize::tall},
       {CatHl::none, CatHl::bold, CatHl::reverseBar},
       {}},
      {"person",
       "Pessoa (conta da mesa)",
       kCatalogTitleSizes,
       {CatHl::none, CatHl::bold, CatHl::reverseBar},
       {}},
      {"schedule", "Agendamento", kCatalogTitleSizes, kCatalogScheduleHighlights, {}},
      {"attendant", "Atendente", kCatalogSmallSizes, {}, {kCatalogShowFlag}},
      {"customer", "Cliente", kCatalogSmallSizes, {}, {{"showPhone", "Telefone"}}},
      {"address", "Endereço", kCatalogNoteSizes, {CatHl::none, CatHl::bold}, {}},
      {"delivery", "Entrega", kCatalogSmallSizes, {}, {kCatalogShowFlag}},
      {"orderNote", "Observação", kCatalogNoteSizes, kCatalogNoteHighlights, {}},
      {"items", "Itens", kCatalogItemSizes, {}, {kCatalogBoldFlag}},
      {"parts", "Sabores e partes do combo", kCatalogItemSizes, {}, {kCatalogBoldFlag}},
      {"modifiers", "Escolhas do item", kCatalogNoteSizes, {}, {}},
      {"itemNote", "Observação do item", kCatalogNoteSizes, kCatalogNoteHighlights, {}},
      {"values", "Valores", kCatalogSmallSizes, {}, {kCatalogShowFlag}},
      {"total", "Total", kCatalogHeroSizes, kCatalogHeroHighlights, {}},
      {"payments", "Pagamentos", {CatSize::normal, CatSize::tall}, {}, {}},
      {"message", "Mensagem ao cliente", {}, {}, {kCatalogShowFlag}, true},
      {"footer", "Rodapé", kCatalogSmallSizes, {}, {{"showThanks", "Agradecimento"}}},
  };
  return specs;
}

// A key shared with the customer copy may offer other choices here: "title" can be large on this
// via but not on the other. Specs must therefore be looked up with the right via.
const std::vector<ComandaBlockSpec>& productionCatalog() {
  static const std::vector<ComandaBlockSpec> specs{
      {"header", "Cabeçalho", kCatalogSmallSizes, {}, {kCatalogShowFlag}},
      {"control", "Destaque do pedido", kCatalogHeroSizes, kCatalogHeroHighlights,
       kCatalogControlFlags},
      {"title", "Tipo e hora", kCatalogTitleSizes, kCatalogHeroHighlights, {}},
      {"schedule", "Agendamento", kCatalogTitleSizes, kCatalogScheduleHighlights, {}},
      {"customer", "Cliente/mesa", kCatalogSmallSizes, {}, {kCatalogShowFlag}},
      {"orderNote", "Observação geral", kCatalogNoteSizes, kCatalogNoteHighlights, {}},
      {"items", "Itens", kCatalogItemSizes, {}, {kCatalogBoldFlag}},
      {"parts", "Sabores e partes do combo", kCatalogItemSizes, {}, {kCatalogBoldFlag}},
      {"modifiers", "Escolhas do item", kCatalogNoteSizes, {}, {}},
      {"itemNote", "Observação do item", kCatalogNoteSizes, kCatalogNoteHighlights, {}},
      {"footer", "Rodapé", kCatalogSmallSizes, {}, {{"showUser", "Usuário"}}},
  };
  return specs;
}

// The fields of the resolved vias, by block key.
struct OrderBlockField {
  std::string_view key;
  BlockSettings OrderBlocks::*field;
};
// Ties each block key to its member so that resolve can loop over them. The count must equal the
// number of rows: a larger one would leave a row with a null member pointer, which resolve would
// dereference.
constexpr std::array<OrderBlockField, 19> kOrderBlockFields{{
    {"storeHeader", &OrderBlocks::storeHeader},
    {"control", &OrderBlocks::control},
    {"title", &OrderBlocks::title},
    {"person", &OrderBlocks::person},
    {"schedule", &OrderBlocks::schedule},
    {"attendant", &OrderBlocks::attendant},
    {"customer", &OrderBlocks::customer},
    {"address", &OrderBlocks::address},
    {"delivery", &OrderBlocks::delivery},
    {"orderNote", &OrderBlocks::orderNote},
    {"items", &OrderBlocks::items},
    {"parts", &OrderBlocks::parts},
    {"modifiers", &OrderBlocks::modifiers},
    {"itemNote", &OrderBlocks::itemNote},
    {"values", &OrderBlocks::values},
    {"total", &OrderBlocks::total},
    {"payments", &OrderBlocks::payments},
    {"message", &OrderBlocks::message},
    {"footer", &OrderBlocks::footer},
}};

// Same pairing as OrderBlockField; a separate type is needed because a pointer to member is bound
// to its class.
struct KitchenBlockField {
  std::string_view key;
  BlockSettings KitchenBlocks::*field;
};
constexpr std::array<KitchenBlockField, 11> kKitchenBlockFields{{
    {"header", &KitchenBlocks::header},
    {"control", &KitchenBlocks::control},
    {"title", &KitchenBlocks::title},
    {"schedule", &KitchenBlocks::schedule},
    {"customer", &KitchenBlocks::customer},
    {"orderNote", &KitchenBlocks::orderNote},
    {"items", &KitchenBlocks::items},
    {"parts", &KitchenBlocks::parts},
    {"modifiers", &KitchenBlocks::modifiers},
    {"itemNote", &KitchenBlocks::itemNote},
    {"footer", &KitchenBlocks::footer},
}};

// The vias that tidying and cleaning look into; other top-level keys pass through them untouched,
// apart from "version" in tidyDraft.
constexpr std::array<std::string_view, 2> kDraftVias{ComandaLayout::kOrderVia,
                                                     ComandaLayout::kProductionVia};

// Gives null for a missing key as well as for a value of another type, so callers treat both as
// absent. The pointer leads into the parent and must not be used after that entry is erased or the
// parent grows.
json::object* draftObjectAt(json::object& parent, std::string_view key) {
  json::value* found = parent.if_contains(key);
  return found != nullptr && found->is_object() ? &found->get_object() : nullptr;
}

// The object under `key`, made anew when missing or of another type.
json::object& draftEnsureObject(json::object& parent, std::string_view key) {
  // Indexing inserts a null when the key is missing, so the one type check below covers both
  // cases. A value of another type is overwritten and lost.
  json::value& slot = parent[key];
  if (!slot.is_object()) {
    slot = json::object();
  }
  return slot.get_object();
}

// Looks down via, "blocks" and block without creating anything, and gives null as soon as one
// level is absent or not an object.
json::object* draftBlock(json::object& layout, std::string_view via, std::string_view block) {
  json::object* viaObject = draftObjectAt(layout, via);
  json::object* blocks = viaObject != nullptr ? draftObjectAt(*viaObject, "blocks") : nullptr;
  return blocks != nullptr ? draftObjectAt(*blocks, block) : nullptr;
}

// Empty blocks, "blocks" and vias go; "version" is there exactly while
// anything else is.
json::object tidyDraft(json::object layout) {
  // Works from the inside out, because removing a block can empty "blocks", and removing that can
  // empty the via. For example, {"order": {"blocks": {"items": {}}}, "version": 1} loses items,
  // then "blocks", then "order", then "version", and ends as {}.
  for (std::string_view via : kDraftVias) {
    json::object* viaObject = draftObjectAt(layout, via);
    if (viaObject == nullptr) {
      continue;
    }
    if (json::object* blocks = draftObjectAt(*viaObject, "blocks")) {
      for (auto it = blocks->begin(); it != blocks->end();) {
        // Only empty objects go; an entry of another type is kept, and it keeps "blocks" and the
        // via in place too.
        if (it->value().is_object() && it->value().get_object().empty()) {
          // Erasing invalidates the iterator, so the loop goes on from the one returned and
          // advances by itself only when an entry is kept.
          it = blocks->erase(it);
        } else {
          ++it;
        }
      }
      if (blocks->empty()) {
        viaObject->erase("blocks");
      }
    }
    if (viaObject->empty()) {
      layout.erase(via);
    }
  }
  // Unknown top-level keys count as content, so a document holding nothing but one of them still
  // gets a version. A version already there is not overwritten.
  const bool holdsMore = std::ranges::any_of(
      layout, [](const json::key_value_pair& entry) { return entry.key() != "version"; });
  if (!holdsMore) {
    layout.erase("version");
  } else if (!layout.contains("version")) {
    layout["version"] = 1;
  }
  return layout;
}

// Tells whether a key is a setting at all, not whether a given block offers it. The list must
// match the keys valueOf handles, or set would let a key through that valueOf then throws on.
bool draftIsSettingKey(std::string_view key) {
  static constexpr std::array<std::string_view, 11> kKeys{
      "show",      "size",       "highlight", "bold",      "showUser", "showCnpj",
      "showPhone", "showThanks", "showLabel", "showPlace", "text"};
  return std::ranges::find(kKeys, key) != kKeys.end();
}

}  // namespace

std::vector<std::string_view> ComandaBlockSpec::keys() const {
  std::vector<std::string_view> out;
  for (const ComandaFlag& flag : flags) {
    out.push_back(flag.key);
  }
  // A single value leaves nothing to choose, so the key is listed from two values up. For
  // "storeHeader" the result is showCnpj, showPhone, size.
  if (sizes.size() > 1) {
    out.emplace_back("size");
  }
  if (highlights.size() > 1) {
    out.emplace_back("highlight");
  }
  if (acceptsText) {
    out.emplace_back("text");
  }
  return out;
}

// Names are compared exactly, and an empty choice list accepts nothing. For "attendant" the size
// "compact" passes, while "tall", the number 1 or any highlight is refused.
bool ComandaBlockSpec::accepts(std::string_view key, const json::value& value) const {
  if (key == "size") {
    return value.is_string() && std::ranges::any_of(sizes, [&](BlockSize size) {
             return size.name() == value.get_string();
           });
  }
  if (key == "highlight") {
    return value.is_string() && std::ranges::any_of(highlights, [&](BlockHighlight highlight) {
             return highlight.name() == value.get_string();
           });
  }
  if (key == "text") {
    return acceptsText && value.is_string();
  }
  // Whatever is left has to be one of this block's own switches with a real bool; an unknown key
  // ends up false here.
  return value.is_bool() &&
         std::ranges::any_of(flags, [&](const ComandaFlag& flag) { return flag.key == key; });
}

const std::vector<ComandaBlockSpec>& ComandaCatalog::via(std::string_view via) {
  return via == ComandaLayout::kProductionVia ? productionCatalog() : orderCatalog();
}

const ComandaBlockSpec* ComandaCatalog::find(std::string_view via, std::string_view key) {
  // The parameter hides the function of the same name, hence the qualified call.
  const auto& specs = ComandaCatalog::via(via);
  const auto it =
      std::ranges::find_if(specs, [key](const ComandaBlockSpec& spec) { return spec.key == key; });
  return it != specs.end() ? &*it : nullptr;
}

// Goes by the field tables, not the catalogue, so a block missing from its table would be missing
// from the result, and set would reject it. The width matters only for the production via.
ComandaBlocks ComandaCatalog::resolve(std::string_view via, const json::value& layout, int cols) {
  ComandaBlocks out;
  if (via == ComandaLayout::kProductionVia) {
    const KitchenBlocks blocks = ComandaLayout::kitchen(layout, cols);
    for (const KitchenBlockField& entry : kKitchenBlockFields) {
      out.emplace_back(std::string(entry.key), blocks.*entry.field);
    }
  } else {
    const OrderBlocks blocks = ComandaLayout::order(layout);
    for (const OrderBlockField& entry : kOrderBlockFields) {
      out.emplace_back(std::string(entry.key), blocks.*entry.field);
    }
  }
  return out;
}

json::value ComandaCatalog::valueOf(const BlockSettings& settings, std::string_view key) {
  if (key == "size") {
    return json::string(settings.size.name());
  }
  if (key == "highlight") {
    return json::string(settings.highlight.name());
  }
  if (key == "text") {
    // No text and empty text look the same here, so setting "" on a block that resolves to no text
    // stores nothing.
    return json::string(settings.text.value_or(""));
  }
  const std::array<std::pair<std::string_view, bool>, 8> flags{{
      {"show", settings.show},
      {"bold", settings.bold},
      {"showUser", settings.showUser},
      {"showCnpj", settings.showCnpj},
      {"showPhone", settings.showPhone},
      {"showThanks", settings.showThanks},
      {"showLabel", settings.showLabel},
      {"showPlace", settings.showPlace},
  }};
  for (const auto& [name, flag] : flags) {
    if (name == key) {
      return flag;
    }
  }
  // Reached only when the key is neither one of the three handled above nor a switch in the table.
  throw std::invalid_argument("Invalid argument (key): \"" + std::string(key) + "\"");
}

// The starting point of the editing operations: they change this copy, so the caller's document
// stays as it was even when one of them throws.
json::object ComandaDraft::copy(const json::value& layout) {
  return layout.is_object() ? layout.get_object() : json::object();
}

bool ComandaDraft::same(const json::value& a, const json::value& b) {
  return a == b;
}

// The other via keeps its settings. If nothing else remains, tidying removes "version" too and the
// result is empty.
json::object ComandaDraft::resetVia(const json::value& layout, std::string_view via) {
  json::object next = copy(layout);
  next.erase(via);
  return tidyDraft(std::move(next));
}

json::object ComandaDraft::clean(const json::value& layout) {
  json::object next = copy(layout);
  for (std::string_view via : kDraftVias) {
    json::object* viaObject = draftObjectAt(next, via);
    if (viaObject == nullptr) {
      continue;
    }
    // The normal font is stored as no key at all, so "compact" is the one value worth keeping.
    if (const json::value* font = viaObject->if_contains("font");
        font != nullptr && !(font->is_string() && font->get_string() == "compact")) {
      viaObject->erase("font");
    }
    for (const ComandaBlockSpec& spec : ComandaCatalog::via(via)) {
      json::object* block = draftBlock(next, via, spec.key);
      if (block == nullptr) {
        continue;
      }
      // Only keys the block offers are checked. A "highlight" under a block without highlights is
      // never looked at and stays, like other unknown keys.
      for (std::string_view key : spec.keys()) {
        if (const json::value* value = block->if_contains(key);
            value != nullptr && !spec.accepts(key, *value)) {
          block->erase(key);
        }
      }
    }
  }
  return tidyDraft(std::move(next));
}

json::object ComandaDraft::set(const json::value& layout, std::string_view via,
                               std::string_view block, std::string_view key,
                               const json::value& value, int cols) {
  if (!draftIsSettingKey(key)) {
    throw std::invalid_argument("Invalid argument (key): \"" + std::string(key) + "\"");
  }
  json::object next = copy(layout);
  // The old value has to go before resolving, so that the comparison below is made against the
  // default. If "show" is stored as false and set to false again, resolving with it in place would
  // give false, find no difference and lose the setting, since the copy is written only on a
  // difference.
  if (json::object* stored = draftBlock(next, via, block)) {
    stored->erase(key);
  }
  // On the production via the default item size can vary with the width, so the same choice may be
  // stored for one printer and left out for another. Callers should pass the width the ticket is
  // printed with.
  const ComandaBlocks resolved = ComandaCatalog::resolve(via, next, cols);
  const auto it =
      std::ranges::find_if(resolved, [block](const auto& entry) { return entry.first == block; });
  if (it == resolved.end()) {
    throw std::invalid_argument("Invalid argument (block): \"" + std::string(block) + "\"");
  }
  // When the value equals the default nothing is written, and the erase above has already removed
  // the old key. The levels are created only inside this branch, each within the one before, so
  // the earlier references stay valid.
  if (ComandaCatalog::valueOf(it->second, key) != value) {
    json::object& viaObject = draftEnsureObject(next, via);
    json::object& blocks = draftEnsureObject(viaObject, "blocks");
    draftEnsureObject(blocks, block)[key] = value;
  }
  return tidyDraft(std::move(next));
}

json::object ComandaDraft::setFont(const json::value& layout, std::string_view via, bool compact) {
  json::object next = copy(layout);
  if (compact) {
    // Creates the via if needed, replacing a value there that is not an object.
    draftEnsureObject(next, via)["font"] = "compact";
  } else if (json::object* viaObject = draftObjectAt(next, via)) {
    // Going back to the normal font never creates a via. With {"order": {"font": "compact"},
    // "version": 1} the erase empties "order", and tidying then reduces the document to {}.
    viaObject->erase("font");
  }
  return tidyDraft(std::move(next));
}

}  // namespace pdv
