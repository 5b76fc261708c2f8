#pragma once

#include <stdexcept>
#include <string>

namespace pdv {

// A record reader met a value it cannot accept (a required key missing or
// null, a value of the wrong JSON type, a number out of range, a date-time
// that does not parse). The message names the record type and the key, with
// the path through nested records, e.g.
// OrderModel: key "items"[2]: OrderItem: key "quantity": required value is missing
class JsonFormatError : public std::runtime_error {
 public:
  explicit JsonFormatError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace pdv
