/*
 * Turns the Bluetooth printer's stored JSON settings into a record, writes that record back, and
 * works out the line width from it. Parsing doesn't fail on a bad field: each one is read by
 * itself, and a missing or mistyped one stays empty. The width comes from the stored count or the
 * model, so both are kept apart until asked for.
 */
#include "core/printing/bluetooth_comanda.h"

#include <algorithm>
#include <string_view>

#include "core/models/json/json_integer.h"
#include "core/printing/printer_model_profile.h"

namespace pdv {

BluetoothComanda BluetoothComanda::fromJson(const boost::json::object& json) {
  BluetoothComanda out;
  const auto text = [&json](const char* key) -> std::optional<std::string> {
    const boost::json::value* value = json.if_contains(key);
    if (value == nullptr || !value->is_string()) {
      return std::nullopt;
    }
    return std::string(value->get_string());
  };
  const auto integer = [&json](const char* key) -> std::optional<std::int64_t> {
    const boost::json::value* value = json.if_contains(key);
    return value != nullptr ? jsonInt64(*value) : std::nullopt;
  };
  out.model = text("model");
  out.charset = text("charset");
  if (const boost::json::value* layout = json.if_contains("layout");
      layout != nullptr && layout->is_object()) {
    out.layout = layout->get_object();
  }
  // A count below 1 is dropped, so cols() falls back to the model instead of returning zero or
  // less for a parsed record.
  if (const auto chars = integer("charsPerLine"); chars && *chars >= 1) {
    out.charsPerLine = chars;
  }
  out.leftMargin = integer("leftMargin");
  return out;
}

boost::json::object BluetoothComanda::toJson() const {
  boost::json::object out;
  if (model) {
    out["model"] = *model;
  }
  if (layout) {
    out["layout"] = *layout;
  }
  if (charsPerLine) {
    out["charsPerLine"] = *charsPerLine;
  }
  if (charset) {
    out["charset"] = *charset;
  }
  // Parsing keeps the raw margin and the limit is applied here: 9 is written as 4, while -2, 0 and
  // an absent margin write no key.
  if (const std::int64_t margin = std::clamp<std::int64_t>(leftMargin.value_or(0), 0, 4);
      margin >= 1) {
    out["leftMargin"] = margin;
  }
  return out;
}

int BluetoothComanda::cols() const {
  if (charsPerLine) {
    // The cap is applied in 64 bits before narrowing, so a huge stored count becomes 1024 and
    // can't wrap to a wrong int.
    return static_cast<int>(std::min<std::int64_t>(*charsPerLine, 1024));
  }
  // The default model stands in only when no id is stored; a stored id without a profile skips it
  // and ends at 32.
  const std::string_view id = model ? std::string_view(*model) : kDefaultBluetoothPrinterModel;
  if (const PrinterModelProfile* profile = printerModelById(id)) {
    return profile->columns;
  }
  return 32;
}

}  // namespace pdv
