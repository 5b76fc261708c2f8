#pragma once
// The editable blocks of a ticket layout ("comanda") and the helpers the
// layout editor writes documents with.
//
// The catalogue lists, per via, the blocks in print order with what the
// editor offers for each: sizes, highlights, yes/no switches and free text.
// The reader (ComandaLayout) accepts exactly what the catalogue offers.
//
// Documents stay sparse: `ComandaDraft::set` stores a value only when it
// differs from what the block resolves to without it, so choosing a default
// again removes the key, and every writer tidies empty levels away:
//
//   json::object next = ComandaDraft::set(layout, "order", "attendant", "show", false, 48);
//   // {"order": {"blocks": {"attendant": {"show": false}}}, "version": 1}

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/printing/block_style.h"
#include "core/printing/comanda_layout.h"

namespace pdv {

// A yes/no setting the editor shows for a block.
struct ComandaFlag {
  std::string_view key;
  std::string_view label;
};

// One editable block of a via.
struct ComandaBlockSpec {
  std::string_view key;
  std::string_view label;  // the name the editor shows
  std::vector<BlockSize> sizes;
  std::vector<BlockHighlight> highlights;
  std::vector<ComandaFlag> flags;
  bool acceptsText = false;

  // The setting keys the editor may write: the flags in order, then "size"
  // and "highlight" when there is a choice, then "text".
  std::vector<std::string_view> keys() const;
  // Whether the editor could have written this value under this key.
  bool accepts(std::string_view key, const boost::json::value& value) const;
};

// Block key and resolved settings, in catalogue order.
using ComandaBlocks = std::vector<std::pair<std::string, BlockSettings>>;

class ComandaCatalog {
 public:
  ComandaCatalog() = delete;

  // "production" gives the production ticket's blocks; any other text the
  // customer copy's.
  static const std::vector<ComandaBlockSpec>& via(std::string_view via);
  // The block of that via, or nullptr.
  static const ComandaBlockSpec* find(std::string_view via, std::string_view key);
  // Every block of the via resolved from the document; `cols` decides the
  // production ticket's item sizes.
  static ComandaBlocks resolve(std::string_view via, const boost::json::value& layout, int cols);
  // One setting as the document writes it: a bool, the size or highlight
  // name, the text ("" without one). Throws std::invalid_argument for a key
  // that is no setting.
  static boost::json::value valueOf(const BlockSettings& settings, std::string_view key);
};

// Operations over layout documents; each returns a new document and leaves
// its argument alone. Anything that is not an object reads as the empty
// document.
class ComandaDraft {
 public:
  ComandaDraft() = delete;

  static boost::json::object copy(const boost::json::value& layout);
  // Deep equality; key order does not count.
  static bool same(const boost::json::value& a, const boost::json::value& b);
  static boost::json::object resetVia(const boost::json::value& layout, std::string_view via);
  // Drops what the editor could not have written (a font other than
  // "compact", a catalogue key with a value its block does not accept);
  // unknown blocks and keys stay.
  static boost::json::object clean(const boost::json::value& layout);
  // One setting written under the sparse rule. Throws std::invalid_argument
  // for a block the via does not have or a key that is no setting.
  static boost::json::object set(const boost::json::value& layout, std::string_view via,
                                 std::string_view block, std::string_view key,
                                 const boost::json::value& value, int cols);
  static boost::json::object setFont(const boost::json::value& layout, std::string_view via,
                                     bool compact);
};

}  // namespace pdv
