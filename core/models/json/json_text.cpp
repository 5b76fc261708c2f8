/*
 * Parses text into Boost.JSON values and writes values back as text. Both parsers turn the
 * library's error code into a JsonFormatError and differ in where the nodes are allocated. Both
 * writers start an empty string and pass it to one recursive function, where the sign of the
 * indent chooses between compact and indented text.
 */
#include "core/models/json/json_text.h"

#include <algorithm>
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <cmath>

#include "core/models/json/json_format_error.h"
#include "core/utils/text_utils.h"

namespace pdv {

namespace {

// `indent` below zero writes compact text; otherwise every member and
// element starts a line indented by `indent` spaces per level.
void write(const boost::json::value& value, std::string& out, int indent = -1, int depth = 0) {
  // Does nothing for compact output, so the callers need no test of their own. With an indent of
  // 2, level 3 gives a line break and six spaces; an indent of 0 still breaks the line.
  const auto newline = [&out, indent](int level) {
    if (indent >= 0) {
      out += '\n';
      out.append(static_cast<std::size_t>(indent) * static_cast<std::size_t>(level), ' ');
    }
  };
  switch (value.kind()) {
    case boost::json::kind::double_: {
      const double d = value.get_double();
      out += std::isfinite(d) ? realToText(d) : "null";
      return;
    }
    case boost::json::kind::array: {
      out += '[';
      bool first = true;
      for (const auto& element : value.get_array()) {
        if (!first) {
          out += ',';
        }
        first = false;
        newline(depth + 1);
        write(element, out, indent, depth + 1);
      }
      // If first is still true the array was empty and the brackets stay together; otherwise the
      // closing one goes on its own line at the parent's level.
      if (!first) {
        newline(depth);
      }
      out += ']';
      return;
    }
    case boost::json::kind::object: {
      out += '{';
      bool first = true;
      for (const auto& entry : value.get_object()) {
        if (!first) {
          out += ',';
        }
        first = false;
        newline(depth + 1);
        // The key is serialized as a string value to get its quotes and escapes.
        out += boost::json::serialize(boost::json::string(entry.key()));
        out += indent >= 0 ? ": " : ":";
        write(entry.value(), out, indent, depth + 1);
      }
      if (!first) {
        newline(depth);
      }
      out += '}';
      return;
    }
    default:
      out += boost::json::serialize(value);
  }
}

}  // namespace

boost::json::value parseJsonText(std::string_view text) {
  boost::system::error_code ec;
  boost::json::value value = boost::json::parse(text, ec);
  if (ec) {
    throw JsonFormatError("invalid JSON: " + ec.message());
  }
  return value;
}

boost::json::value parseJsonTextInArena(std::string_view text) {
  // A parsed document takes about as many bytes again as its text, so the
  // first block holds most documents whole.
  boost::json::storage_ptr arena =
      boost::json::make_shared_resource<boost::json::monotonic_resource>(
          std::max<std::size_t>(text.size(), 1024));
  boost::system::error_code ec;
  // The returned value shares ownership of the arena, so the memory outlives this call.
  boost::json::value value = boost::json::parse(text, ec, std::move(arena));
  if (ec) {
    throw JsonFormatError("invalid JSON: " + ec.message());
  }
  return value;
}

std::string toJsonText(const boost::json::value& value) {
  std::string out;
  write(value, out);
  return out;
}

std::string toIndentedJsonText(const boost::json::value& value, int indent) {
  std::string out;
  // A negative indent would select compact text in write, so it is raised to 0.
  write(value, out, indent < 0 ? 0 : indent);
  return out;
}

}  // namespace pdv
