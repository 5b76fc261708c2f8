/*
 * Unpacks a print push: checks the envelope fields, then takes "data" through Base64, UTF-8 and
 * JSON, each step relying on the one before it. Failures at these steps are reported under the
 * field name "data".
 */
#include "core/sync/print_job_event.h"

#include <glib.h>

#include <algorithm>
#include <cctype>

#include "base/encoding/base64.h"
#include "core/models/json/json_text.h"
#include "core/sync/strict_fields.h"

namespace pdv {

using detail::StrictFields;

PrintJobEvent PrintJobEvent::fromWire(const boost::json::object& json) {
  const StrictFields f(json, "print job: invalid ");
  PrintJobEvent event;
  event.branch = f.nonEmptyText("branch");
  // The unsigned char parameter keeps tolower defined for bytes above 127.
  std::transform(event.branch.begin(), event.branch.end(), event.branch.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  event.print = f.nonEmptyText("print");
  // Required to be present and non-empty, but its value is not kept.
  f.nonEmptyText("type");
  const auto* data = json.if_contains("data");
  if (data == nullptr || !data->is_string()) {
    f.fail("data");
  }
  const auto bytes = base64Decode(data->get_string());
  if (!bytes) {
    f.fail("data");
  }
  const std::string text(bytes->begin(), bytes->end());
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr) == FALSE) {
    f.fail("data");
  }
  boost::json::value payload;
  try {
    payload = parseJsonText(text);
  } catch (const JsonFormatError&) {
    // Replaces the parser's own message with the one callers expect for this field.
    f.fail("data");
  }
  if (!payload.is_object()) {
    f.fail("data");
  }
  event.data = std::move(payload.get_object());
  return event;
}

}  // namespace pdv
