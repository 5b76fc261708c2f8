#pragma once
// Value shapes of catalog records that the shared reader has no getter for:
// a list of integers (campaign weekdays) and GeoJSON polygon rings. They
// follow the same conventions: any JSON number is accepted, a real is
// truncated for an integer, out-of-range and non-finite values fail, and a
// wrong element type fails the whole record.

#include <boost/json/array.hpp>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/models/json/record_reader.h"

namespace pdv {

using RingList = std::vector<std::vector<std::vector<double>>>;

std::vector<std::int64_t> readIntegerList(const RecordReader& r, std::string_view key);
boost::json::array integerListToJson(const std::vector<std::int64_t>& values);

RingList readRingList(const RecordReader& r, std::string_view key);
boost::json::array ringListToJson(const RingList& rings);

}  // namespace pdv
