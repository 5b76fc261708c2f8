/*
 * Reads and writes one inbox instance and picks the name to show for it. Only the instance key is
 * mandatory; other fields keep their default or stay absent when the JSON does not fit.
 */
#include "core/models/inbox/inbox_instance.h"

#include "core/models/inbox/inbox_fields.h"
#include "core/models/json/json_format_error.h"
#include "core/models/json/record_writer.h"
#include "core/utils/text_utils.h"

namespace pdv {

namespace f = inbox_fields;

InboxInstance InboxInstance::fromJson(const boost::json::object& json) {
  InboxInstance out;
  auto instance = f::nonEmptyText(json, "instance");
  if (!instance) {
    throw JsonFormatError("inbox instance: invalid instance");
  }
  out.instance = std::move(*instance);
  out.name = f::text(json, "name");
  // Elements that are not strings are skipped one by one, and duplicates stay: ["a", 3, "a"] gives
  // two entries. A value that is not an array leaves the list empty.
  if (const auto* ids = json.if_contains("store_ids"); ids != nullptr && ids->is_array()) {
    for (const auto& id : ids->get_array()) {
      if (id.is_string()) {
        out.storeIds.emplace_back(id.get_string());
      }
    }
  }
  // Anything but a JSON boolean, such as 0 or "false", leaves the default of true.
  if (const auto* active = json.if_contains("is_active"); active != nullptr && active->is_bool()) {
    out.isActive = active->get_bool();
  }
  out.chatbotId = f::text(json, "chatbot_id").value_or("");
  // Kept apart from false: without a boolean the state stays absent.
  if (const auto* connected = json.if_contains("connected");
      connected != nullptr && connected->is_bool()) {
    out.connected = connected->get_bool();
  }
  out.storeAddress = f::nonEmptyText(json, "store_address");
  return out;
}

boost::json::object InboxInstance::toJson() const {
  return RecordWriter()
      .text("instance", instance)
      .text("name", name)
      .texts("store_ids", storeIds)
      .boolean("is_active", isActive)
      .text("chatbot_id", chatbotId)
      .boolean("connected", connected)
      .text("store_address", storeAddress)
      .take();
}

std::string InboxInstance::label() const {
  // Reading keeps a blank name as it is, so blanks are handled here: " Shop " gives "Shop", and a
  // name of spaces only gives the instance key.
  if (name) {
    const std::string_view trimmedName = trimUnicodeSpace(*name);
    if (!trimmedName.empty()) {
      return std::string(trimmedName);
    }
  }
  return instance;
}

}  // namespace pdv
