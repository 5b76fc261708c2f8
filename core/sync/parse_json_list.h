#pragma once

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <vector>

#include "core/models/json/json_format_error.h"

namespace pdv {

// Reads every element of `list` with `reader`, in order. Every element must
// be a JSON object; the first one that is not (or that the reader refuses)
// fails the whole list.
template <class Reader>
auto parseJsonList(Reader reader, const boost::json::array& list)
    -> std::vector<decltype(reader(std::declval<const boost::json::object&>()))> {
  std::vector<decltype(reader(std::declval<const boost::json::object&>()))> out;
  out.reserve(list.size());
  for (const auto& element : list) {
    if (!element.is_object()) {
      throw JsonFormatError("list element is not a JSON object");
    }
    out.push_back(reader(element.get_object()));
  }
  return out;
}

// The records of a push's data: the object itself, or the objects of a list
// (other elements skipped), each read on its own.
inline std::vector<const boost::json::object*> pushObjectsOf(const boost::json::value& data) {
  std::vector<const boost::json::object*> out;
  if (data.is_object()) {
    out.push_back(&data.get_object());
  } else if (data.is_array()) {
    for (const boost::json::value& element : data.get_array()) {
      if (element.is_object()) {
        out.push_back(&element.get_object());
      }
    }
  }
  return out;
}

}  // namespace pdv
