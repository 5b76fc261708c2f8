/*
 * Reads a merchant status reply into an IfoodStatus, using only the first "delivery" entry under
 * "items". Helpers throw Unexpected on a wrongly typed value, and the public function turns that
 * into an empty result, so one such value discards the whole reply.
 */
#include "pdv/store_status/ifood_status.h"

#include <boost/json.hpp>

namespace pdv {

namespace {

namespace json = boost::json;

// Private to this file and caught in fromMerchantStatusReply(), so it does not reach callers.
struct Unexpected {};

const json::object& asObject(const json::value& v) {
  if (!v.is_object()) {
    throw Unexpected{};
  }
  return v.get_object();
}

// A member that may be absent (or null); present, it must be a list.
const json::array* optList(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  if (v == nullptr || v->is_null()) {
    return nullptr;
  }
  if (!v->is_array()) {
    throw Unexpected{};
  }
  return &v->get_array();
}

// "message"."title": absent message or title read as nothing; an empty
// title too.
std::optional<std::string> headline(const json::object& o) {
  const json::value* message = o.if_contains("message");
  if (message == nullptr || message->is_null()) {
    return std::nullopt;
  }
  const json::value* title = asObject(*message).if_contains("title");
  if (title == nullptr || title->is_null()) {
    return std::nullopt;
  }
  if (!title->is_string()) {
    throw Unexpected{};
  }
  if (title->get_string().empty()) {
    return std::nullopt;
  }
  return std::string(title->get_string());
}

// For example, a delivery entry with one "OK" validation and one "ERROR" validation titled
// "Closed" gives messages holding just "Closed".
std::optional<IfoodStatus> read(const json::value& reply) {
  const json::object& body = asObject(reply);
  const json::array* items = optList(body, "items");
  if (items == nullptr) {
    return std::nullopt;
  }
  for (const json::value& item : *items) {
    const json::object& entry = asObject(item);
    const json::value* operation = entry.if_contains("operation");
    // A missing or non-string operation skips the entry instead of rejecting the reply.
    if (operation == nullptr || !operation->is_string() || operation->get_string() != "delivery") {
      continue;
    }
    IfoodStatus out;
    if (const json::array* validations = optList(entry, "validations")) {
      for (const json::value& validation : *validations) {
        const json::object& check = asObject(validation);
        const json::value* state = check.if_contains("state");
        // Only the exact text "OK" passes; a missing or non-string state counts as a problem.
        if (state != nullptr && state->is_string() && state->get_string() == "OK") {
          continue;
        }
        // A failed check without a title adds no message.
        if (auto title = headline(check)) {
          out.messages.push_back(std::move(*title));
        }
      }
    }
    out.title = headline(entry);
    const json::value* available = entry.if_contains("available");
    // Absent or null leaves out.available at its default.
    if (available != nullptr && !available->is_null()) {
      if (!available->is_bool()) {
        throw Unexpected{};
      }
      out.available = available->get_bool();
    }
    return out;
  }
  return std::nullopt;
}

}  // namespace

// An empty result covers both a malformed reply and one without a delivery entry.
std::optional<IfoodStatus> IfoodStatus::fromMerchantStatusReply(const json::value& reply) {
  try {
    return read(reply);
  } catch (const Unexpected&) {
    return std::nullopt;
  }
}

}  // namespace pdv
