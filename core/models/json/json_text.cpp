#include "core/models/json/json_text.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <cmath>

#include "core/models/json/json_format_error.h"
#include "core/utils/text_utils.h"

namespace pdv {

namespace {

void write(const boost::json::value& value, std::string& out) {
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
        write(element, out);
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
        out += boost::json::serialize(boost::json::string(entry.key()));
        out += ':';
        write(entry.value(), out);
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

std::string toJsonText(const boost::json::value& value) {
  std::string out;
  write(value, out);
  return out;
}

}  // namespace pdv
