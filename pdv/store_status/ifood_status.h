#pragma once

#include <boost/json/value.hpp>
#include <optional>
#include <string>
#include <vector>

namespace pdv {

// iFood's own view of whether the store can take delivery orders, condensed
// for the notice under the delivery leg.
struct IfoodStatus {
  bool available = false;
  std::optional<std::string> title;
  std::vector<std::string> messages;

  // Reads the merchant-status reply: the first "delivery" operation, its
  // headline and the headlines of the checks not in state "OK". Nothing for
  // a reply without a delivery operation or with a value of an unexpected
  // type anywhere on that path.
  static std::optional<IfoodStatus> fromMerchantStatusReply(const boost::json::value& reply);

  // The notice is shown only for an unavailable store with something to say.
  bool hasNotice() const { return !available && (title || !messages.empty()); }
};

}  // namespace pdv
