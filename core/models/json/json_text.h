#pragma once

#include <boost/json/value.hpp>
#include <string>
#include <string_view>

namespace pdv {

// Parses one JSON document; invalid text throws JsonFormatError.
boost::json::value parseJsonText(std::string_view text);
// The same, the document in an arena of its own that lives as long as any
// value of it (copies included): for a document read and let go as a whole,
// such as a sync frame of hundreds of records. Parsing is then a pointer
// bump per node and letting go frees a few blocks instead of every node.
// Keep it from long-lived state: a value kept from it keeps all of it.
boost::json::value parseJsonTextInArena(std::string_view text);

// Compact JSON text with keys in insertion order. Reals are written in their
// shortest round-trip form the way the other peers print them ("12.5",
// "1500.0", "1e+21") rather than the library's "1.25E1"; a non-finite real,
// which JSON cannot hold, is written as null.
std::string toJsonText(const boost::json::value& value);
// The same, one member or element per line, indented by `indent` spaces per
// level (empty objects and arrays stay "{}" and "[]"), for files people read.
std::string toIndentedJsonText(const boost::json::value& value, int indent = 2);

}  // namespace pdv
