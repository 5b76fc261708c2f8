#pragma once
// Records as probe arguments and results: lists are read through the
// records' own readers, so a bad argument fails with the message a bad
// stored record would.

#include <boost/json.hpp>
#include <vector>

#include "core/models/json/record_reader.h"

namespace pdv::probe {

template <typename T>
std::vector<T> recordsArg(const boost::json::value& list) {
  boost::json::object holder;
  holder["list"] = list;
  return RecordReader(holder, "arguments").records<T>("list");
}

template <typename T>
boost::json::array recordsToArray(const std::vector<T>& records) {
  boost::json::array out;
  for (const T& r : records) {
    out.emplace_back(r.toJson());
  }
  return out;
}

}  // namespace pdv::probe
