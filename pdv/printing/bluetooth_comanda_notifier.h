#pragma once
// The Bluetooth printer's stored ticket settings and print style, read from
// their preferences when first used. A preference that cannot be read is
// logged and reads as nothing stored; it never reaches the operator.

#include <optional>
#include <string>

#include "base/providers/providers.h"
#include "core/models/printer/printer_style.h"
#include "core/printing/bluetooth_comanda.h"
#include "pdv/async/load_completion.h"

namespace pdv {

class BluetoothComandaNotifier : public Notifier<BluetoothComanda> {
 public:
  BluetoothComanda build(Ref& ref) override;

  // The settings once the first read ended.
  Task<BluetoothComanda> current();
  // Shows the settings at once, then stores them; a failed write reaches
  // the caller.
  Task<void> save(BluetoothComanda comanda);
  // Keeps only the layout: another device may be another model.
  Task<void> forgetModel();
  // The paired device changed: a new address forgets the model.
  Task<void> pairedChanged(std::optional<std::string> address,
                           std::optional<std::string> previousAddress);

 private:
  static Task<void> forgetModelOnceLoaded(BluetoothComandaNotifier* self);
  LoadCompletion loaded_;
};

class BluetoothPrinterStyleNotifier : public Notifier<std::optional<PrinterStyle>> {
 public:
  std::optional<PrinterStyle> build(Ref& ref) override;

  Task<std::optional<PrinterStyle>> current();
  // Shows the style at once, then stores it.
  Task<void> setStyle(PrinterStyle style);

 private:
  LoadCompletion loaded_;
};

extern const NotifierProvider<BluetoothComandaNotifier> bluetoothComandaProvider;
extern const NotifierProvider<BluetoothPrinterStyleNotifier> bluetoothPrinterStyleProvider;

}  // namespace pdv
