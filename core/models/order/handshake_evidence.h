#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string>

namespace pdv {

// A picture the customer attached to an iFood dispute.
struct HandshakeEvidence {
  std::optional<std::string> id;
  std::optional<std::string> url;
  std::optional<std::string> contentType;

  static HandshakeEvidence fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
