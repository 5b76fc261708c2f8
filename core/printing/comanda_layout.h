#pragma once
// The ticket layout document ("comanda") of a printer, read into one resolved
// setting per block of the customer copy (via "order") and of the production
// ticket (via "production").
//
// Documents are sparse and tolerant: a writer stores only what differs from a
// block's default, so the reader starts every block from its default and
// takes from the document only values of the right type that the block
// allows. Unknown blocks and keys are ignored, and anything that is not an
// object (null, a list, a damaged file's leftovers) reads as the defaults.
//
//   OrderBlocks blocks = ComandaLayout::order(printer.layout);
//   if (blocks.footer.showThanks) { ... }

#include <boost/json/value.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/printing/block_style.h"

namespace pdv {

// The resolved settings of one block.
struct BlockSettings {
  bool show = true;
  BlockSize size = BlockSize::normal;
  BlockHighlight highlight = BlockHighlight::none;
  bool bold = true;
  bool showUser = true;
  bool showCnpj = true;
  bool showPhone = true;
  bool showThanks = true;
  bool showLabel = true;
  bool showPlace = true;
  std::optional<std::string> text;

  friend bool operator==(const BlockSettings&, const BlockSettings&) = default;
};

// The customer copy's blocks; `person` is printed by the table bill only.
struct OrderBlocks {
  BlockSettings storeHeader, control, title, person, schedule, attendant, customer, address,
      delivery, orderNote, items, parts, modifiers, itemNote, values, total, payments, message,
      footer;
};

// The production ticket's blocks.
struct KitchenBlocks {
  BlockSettings header, control, title, schedule, customer, orderNote, items, parts, modifiers,
      itemNote, footer;
};

class ComandaLayout {
 public:
  ComandaLayout() = delete;

  inline static constexpr std::string_view kOrderVia = "order";
  inline static constexpr std::string_view kProductionVia = "production";

  // The customer copy's blocks of any JSON value.
  static OrderBlocks order(const boost::json::value& layout);
  // The production ticket's blocks; the items (and, unless the document says
  // otherwise, the parts) default to tall below 48 columns and large from 48.
  static KitchenBlocks kitchen(const boost::json::value& layout, int cols);
  // True only when layout[via]["font"] is "compact".
  static bool compactFont(const boost::json::value& layout, std::string_view via);
};

}  // namespace pdv
