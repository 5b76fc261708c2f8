#pragma once
// Links a catalog record to a tax profile for one store. A binding without a
// store applies to no store.

#include <boost/json/object.hpp>
#include <optional>
#include <string>

namespace pdv {

struct TaxProfileBinding {
  std::optional<std::string> storeId;
  std::string taxProfileId;

  static TaxProfileBinding fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
