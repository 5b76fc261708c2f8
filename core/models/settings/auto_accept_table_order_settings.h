#pragma once

#include <boost/json/object.hpp>
#include <optional>

namespace pdv {

// Automatic acceptance of table and command-tab orders, and what it prints.
struct AutoAcceptTableOrderSettings {
  bool enabled = false;
  bool printOrder = true;
  bool printProduction = true;

  static AutoAcceptTableOrderSettings fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  struct Changes {
    std::optional<bool> enabled = std::nullopt;
    std::optional<bool> printOrder = std::nullopt;
    std::optional<bool> printProduction = std::nullopt;
  };
  // A copy in which every given value replaces its field.
  AutoAcceptTableOrderSettings copyWith(const Changes& changes) const;
};

}  // namespace pdv
