#pragma once
// The Bluetooth printing choice, read from two preference keys that only
// the printer set-up of another program writes.

#include <memory>
#include <optional>

#include "core/models/printer/bluetooth_printer_config.h"
#include "core/models/printer/bluetooth_printer_model.h"
#include "core/store/preferences_store.h"

namespace pdv {

class BluetoothPrinterRepository {
 public:
  explicit BluetoothPrinterRepository(std::shared_ptr<PreferencesStore> preferences)
      : preferences_(std::move(preferences)) {}

  // The stored choice or the defaults; a stored text that is not a JSON
  // object fails with the decoding error.
  BluetoothPrinterConfig getConfig() const;
  std::optional<BluetoothPrinterModel> getDevice() const;
  void removeDevice();

 private:
  std::shared_ptr<PreferencesStore> preferences_;
};

}  // namespace pdv
