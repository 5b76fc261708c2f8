/*
 * Decodes the printer settings and the chosen device from JSON text held under two preference
 * keys, with defaults only for the settings.
 */
#include "core/repositories/bluetooth_printer_repository.h"

#include <stdexcept>

#include "core/models/json/json_text.h"

namespace pdv {

namespace {

boost::json::object objectOf(const std::string& text, const char* key) {
  const boost::json::value json = parseJsonText(text);
  // Valid JSON of another kind, such as [] or 5, throws with the key's name in the message.
  if (!json.is_object()) {
    throw std::runtime_error(std::string(key) + " is not a JSON object");
  }
  return json.get_object();
}

}  // namespace

BluetoothPrinterConfig BluetoothPrinterRepository::getConfig() const {
  const auto text = preferences_->getString("bt_printer_config");
  return text ? BluetoothPrinterConfig::fromJson(objectOf(*text, "bt_printer_config"))
              : BluetoothPrinterConfig::defaults();
}

std::optional<BluetoothPrinterModel> BluetoothPrinterRepository::getDevice() const {
  const auto text = preferences_->getString("bt_printer_device");
  // An absent key means no device; a stored [] throws instead.
  if (!text) {
    return std::nullopt;
  }
  return BluetoothPrinterModel::fromJson(objectOf(*text, "bt_printer_device"));
}

void BluetoothPrinterRepository::removeDevice() {
  preferences_->remove("bt_printer_device");
}

}  // namespace pdv
