#pragma once

#include <boost/json/object.hpp>
#include <string>

namespace pdv {

// One print job a store's phone sent to be printed on a computer, from a
// "print" push.
struct PrintJobEvent {
  std::string branch;  // the store the job is for, lower case
  std::string print;   // the kind of job ("table", …)
  boost::json::object data;

  // Strict: fails with JsonFormatError "print job: invalid <field>" (branch,
  // print, type or data). "data" is Base64 of the UTF-8 text of a JSON
  // object.
  static PrintJobEvent fromWire(const boost::json::object& json);

  friend bool operator==(const PrintJobEvent&, const PrintJobEvent&) = default;
};

}  // namespace pdv
