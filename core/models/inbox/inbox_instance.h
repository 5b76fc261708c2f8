#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string>
#include <vector>

namespace pdv {

// One WhatsApp number of the tenant. Several instances may share a phone;
// an instance without store ids serves every store.
struct InboxInstance {
  // The number's key (non-empty).
  std::string instance;
  std::optional<std::string> name;
  // The text elements of "store_ids", in order.
  std::vector<std::string> storeIds;
  // False only when the wire says the boolean false.
  bool isActive = true;
  // Empty when missing or not a text.
  std::string chatbotId;
  // Absent when the wire does not say.
  std::optional<bool> connected;
  // The number's phone (non-empty).
  std::optional<std::string> storeAddress;

  // Fails with JsonFormatError "inbox instance: invalid instance".
  static InboxInstance fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // `name` without surrounding white space when that leaves something, else
  // `instance`.
  std::string label() const;

  friend bool operator==(const InboxInstance&, const InboxInstance&) = default;
};

}  // namespace pdv
