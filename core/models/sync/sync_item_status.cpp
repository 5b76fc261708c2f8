/*
 * Maps queue item states to their wire texts and back, through one table of names. Reading is
 * strict: fromJson either returns a known state or throws an error that lists the accepted texts.
 */
#include "core/models/sync/sync_item_status.h"

#include <boost/json/serialize.hpp>

#include "core/models/json/argument_error.h"

namespace pdv {

namespace {

// Must keep the order and length of the enum and of kValues: name() indexes it by the enum value,
// and tryFromWire uses the index found here in kValues.
constexpr std::array<std::string_view, 5> kNames{"pending", "synced", "failed", "resolved",
                                                 "discarded"};

std::string supportedValues() {
  std::string out;
  for (const std::string_view name : kNames) {
    if (!out.empty()) {
      out += ", ";
    }
    out += name;
  }
  return out;
}

}  // namespace

std::optional<SyncItemStatus> SyncItemStatus::tryFromWire(std::string_view text) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == text) {
      return SyncItemStatus(kValues[i]);
    }
  }
  return std::nullopt;
}

SyncItemStatus SyncItemStatus::fromJson(const boost::json::value* value) {
  // A missing value and a JSON null get the same message, as neither has a text to quote.
  if (value == nullptr || value->is_null()) {
    throw ArgumentError("A value must be provided. Supported values: " + supportedValues());
  }
  const auto* text = value->if_string();
  if (text != nullptr) {
    if (auto status = tryFromWire(*text)) {
      return *status;
    }
  }
  // A value that is not a string is shown as its JSON, so the number 3 appears as `3` in the
  // message.
  const std::string shown = text != nullptr ? std::string(*text) : boost::json::serialize(*value);
  throw ArgumentError("`" + shown + "` is not one of the supported values: " + supportedValues());
}

std::string_view SyncItemStatus::name() const noexcept {
  return kNames[value_];
}

std::string SyncItemStatus::toString() const {
  return std::string(kTypeName) + "." + std::string(name());
}

}  // namespace pdv
