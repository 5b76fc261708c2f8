#pragma once
// The Bluetooth printer's page: the current printer, the adapter when it is
// off, and the search for printers nearby. On the desktop nothing reaches
// the adapter: the page starts with no printer, nothing found and the
// adapter unknown, and stays so (the router does not show it there).

#include <gtkmm.h>

#include <optional>
#include <vector>

#include "base/async/alive_token.h"
#include "base/providers/providers.h"
#include "core/models/printer/bluetooth_printer_model.h"

namespace pdv {

enum class BluetoothAdapterState { unknown, on, off };

// What the page shows.
struct BluetoothPrinterPageState {
  std::optional<BluetoothPrinterModel> pairedDevice = std::nullopt;
  std::vector<BluetoothPrinterModel> discoveredDevices = {};
  std::vector<BluetoothPrinterModel> bondedDevices = {};
  bool scanning = false;
  BluetoothAdapterState adapter = BluetoothAdapterState::unknown;
};

class BluetoothPrinterPage : public Gtk::Box {
 public:
  static constexpr const char* kSpoolerLocation = "/settings/printers/bluetooth/spooler";

  // `state` is where the page starts; the start state unless told.
  explicit BluetoothPrinterPage(ProviderContainer& container, BluetoothPrinterPageState state = {});

  const BluetoothPrinterPageState& state() const { return state_; }

 private:
  // Asks the adapter for its state and the paired printer: nothing to ask
  // on this system.
  void start() {}
  void rebuild();
  void rebuildSoon();
  Gtk::Widget* currentPrinterCard();
  Gtk::Widget* adapterOffCard();
  Gtk::Widget* discoveredCard();

  ProviderContainer& container_;
  BluetoothPrinterPageState state_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box list_{Gtk::ORIENTATION_VERTICAL, 16};
  AliveToken alive_;
};

}  // namespace pdv
