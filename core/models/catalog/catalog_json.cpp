#include "core/models/catalog/catalog_json.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "base/numeric/checked.h"

namespace pdv {

namespace {

const boost::json::array& requiredArray(const RecordReader& r, std::string_view key,
                                        const boost::json::value* v, const std::string& where) {
  if (v == nullptr) {
    r.fail(key, where.empty() ? "required value is missing" : where + " is missing");
  }
  if (!v->is_array()) {
    r.fail(key, (where.empty() ? std::string("value") : where) + " is not an array");
  }
  return v->get_array();
}

std::string elementPath(const std::string& parent, std::size_t index) {
  return (parent.empty() ? std::string("element ") : parent + "/") + std::to_string(index);
}

std::int64_t integerAt(const RecordReader& r, std::string_view key, const boost::json::value& v,
                       const std::string& where) {
  switch (v.kind()) {
    case boost::json::kind::int64:
      return v.get_int64();
    case boost::json::kind::uint64:
      if (v.get_uint64() <= static_cast<std::uint64_t>(INT64_MAX)) {
        return static_cast<std::int64_t>(v.get_uint64());
      }
      break;
    case boost::json::kind::double_:
      if (auto truncated = checked::tryToInt64(std::trunc(v.get_double()))) {
        return *truncated;
      }
      break;
    default:
      r.fail(key, where + " is not a number");
  }
  r.fail(key, where + " is out of range for an integer");
}

double realAt(const RecordReader& r, std::string_view key, const boost::json::value& v,
              const std::string& where) {
  if (!v.is_number()) {
    r.fail(key, where + " is not a number");
  }
  const double out = v.to_number<double>();
  if (!std::isfinite(out)) {
    r.fail(key, where + " is not a finite number");
  }
  return out;
}

}  // namespace

std::vector<std::int64_t> readIntegerList(const RecordReader& r, std::string_view key) {
  const auto& array = requiredArray(r, key, r.find(key), "");
  std::vector<std::int64_t> out;
  out.reserve(array.size());
  for (std::size_t i = 0; i < array.size(); ++i) {
    out.push_back(integerAt(r, key, array[i], elementPath("", i)));
  }
  return out;
}

boost::json::array integerListToJson(const std::vector<std::int64_t>& values) {
  boost::json::array out;
  out.reserve(values.size());
  for (const auto v : values) {
    out.emplace_back(v);
  }
  return out;
}

RingList readRingList(const RecordReader& r, std::string_view key) {
  const auto& rings = requiredArray(r, key, r.find(key), "");
  RingList out;
  out.reserve(rings.size());
  for (std::size_t i = 0; i < rings.size(); ++i) {
    const std::string ringPath = elementPath("", i);
    const auto& positions = requiredArray(r, key, &rings[i], ringPath);
    auto& ring = out.emplace_back();
    ring.reserve(positions.size());
    for (std::size_t j = 0; j < positions.size(); ++j) {
      const std::string positionPath = elementPath(ringPath, j);
      const auto& numbers = requiredArray(r, key, &positions[j], positionPath);
      auto& position = ring.emplace_back();
      position.reserve(numbers.size());
      for (std::size_t k = 0; k < numbers.size(); ++k) {
        position.push_back(realAt(r, key, numbers[k], elementPath(positionPath, k)));
      }
    }
  }
  return out;
}

boost::json::array ringListToJson(const RingList& rings) {
  boost::json::array out;
  out.reserve(rings.size());
  for (const auto& ring : rings) {
    boost::json::array positions;
    positions.reserve(ring.size());
    for (const auto& position : ring) {
      boost::json::array numbers;
      numbers.reserve(position.size());
      for (const double n : position) {
        numbers.emplace_back(n);
      }
      positions.emplace_back(std::move(numbers));
    }
    out.emplace_back(std::move(positions));
  }
  return out;
}

}  // namespace pdv
