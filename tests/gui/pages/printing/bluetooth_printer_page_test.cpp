// The Bluetooth printer page in a real window: as the desktop starts it (no
// printer, nothing found, the search disabled) and with a paired printer and
// the adapter off, as only a phone could fill it. The router never shows
// the page here: its queue button lands back on the settings.
#include "pdv/pages/printing/bluetooth_printer_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/providers/core_providers.h"
#include "core/store/preferences_service.h"
#include "pdv/printing/bluetooth_printer_service.h"
#include "pdv/router/gate_state.h"
#include "pdv/router/pdv_routes.h"
#include "tests/gui/widgets/dialogs/dialog_fixture.h"

namespace pdv {
namespace bluetooth_printer_page_test {
namespace {

// The tests build the page from a chosen state, place it in the host and then act on it with
// pointer presses, reading back its texts, its state, the toasts and the router's location. The
// gate built here describes a signed-in user with one active store in offline mode, and it is
// bound for the whole fixture so that navigation runs under those conditions. Adapter states and
// found devices are handed in through open(), while the stored printer comes from the preferences,
// so a test that removes a printer has to fill both.
GateState signedInGate() {
  GateState open;
  open.isAuthenticated = true;
  open.authState = AuthState::authenticated;
  open.storeCount = 1;
  open.hasActiveStore = true;
  open.isOfflineMode = true;
  return open;
}

BluetoothPrinterModel device(const char* name, const char* address) {
  BluetoothPrinterModel model;
  model.name = name;
  model.address = address;
  return model;
}

// Widgets are looked up by name in the live tree, and what is hidden counts as absent.
// printerPage_ is null until open() has run, so the helpers below must not be called before it.
class BluetoothPrinterPageTest : public test::DialogFixture {
 protected:
  BluetoothPrinterPageTest()
      : DialogFixture({overrideWith(preferencesServiceProvider,
                                    [](Ref& ref) {
                                      // The service is built over the store this container
                                      // provides, so code that reads preferences through the
                                      // container works on that same store.
                                      return std::make_shared<PreferencesService>(
                                          ref.watch(preferencesStoreProvider));
                                    }),
                       overrideWithValue(gateStateProvider, signedInGate())}) {}

  void SetUp() override {
    // The base set-up comes first because the resize needs its window.
    DialogFixture::SetUp();
    window_->resize(1000, 640);
  }

  // Without an argument the page starts from the default state. The page is a managed widget
  // placed in the host, and printerPage_ merely points at it; settle() lets it take its place
  // before a test looks inside.
  void open(BluetoothPrinterPageState state = {}) {
    printerPage_ = Gtk::make_managed<BluetoothPrinterPage>(container_, std::move(state));
    host_->setPages(*printerPage_);
    settle();
  }

  std::vector<std::string> pageTexts() { return texts(printerPage_); }
  // The whole text of a widget must match: "Bluetooth" alone would not find "Bluetooth desligado".
  bool pageShows(const std::string& text) {
    const std::vector<std::string> all = pageTexts();
    return std::find(all.begin(), all.end(), text) != all.end();
  }
  // Returns the first shown widget with this name that is also a T. Null can mean that it is
  // missing, hidden or of another type, so tests assert on the result before using it.
  template <class T>
  T* inPage(const std::string& name) {
    T* found = nullptr;
    visit(*printerPage_, [&](Gtk::Widget& w) {
      if (!found && w.get_name() == name && isShown(w)) {
        found = dynamic_cast<T*>(&w);
      }
    });
    return found;
  }
  // Joins the labels found anywhere inside the button, since a button that holds an icon beside
  // its text has no label of its own to ask for.
  std::string buttonText(Gtk::Button& button) {
    std::string text;
    visit(button, [&](Gtk::Widget& w) {
      if (auto* label = dynamic_cast<Gtk::Label*>(&w)) {
        text += label->get_text();
      }
    });
    return text;
  }

  BluetoothPrinterPage* printerPage_ = nullptr;
};

TEST_F(BluetoothPrinterPageTest, StartsWithoutPrinterAndCannotSearch) {
  open();
  const BluetoothPrinterPageState& state = printerPage_->state();
  EXPECT_FALSE(state.pairedDevice.has_value());
  EXPECT_TRUE(state.discoveredDevices.empty());
  EXPECT_TRUE(state.bondedDevices.empty());
  EXPECT_FALSE(state.scanning);
  EXPECT_EQ(state.adapter, BluetoothAdapterState::unknown);

  for (const char* text :
       {"Impressoras", "Nenhuma impressora configurada",
        "Selecione um dispositivo abaixo para parear.", "Descobertos",
        "Procurar novas impressoras Bluetooth próximas.", "Nenhum dispositivo novo encontrado."}) {
    EXPECT_TRUE(pageShows(text)) << text;
  }
  EXPECT_FALSE(pageShows("Impressora atual"));
  EXPECT_FALSE(pageShows("Bluetooth desligado"));
  EXPECT_EQ(inPage<Gtk::Widget>("bluetooth-adapter-off"), nullptr);
  EXPECT_EQ(inPage<Gtk::Widget>("bluetooth-test-button"), nullptr);

  // The adapter is not known to be on: the search stays disabled.
  auto* search = inPage<Gtk::Button>("bluetooth-discovered-action");
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(buttonText(*search), "Procurar");
  EXPECT_FALSE(search->get_sensitive());
  // A press at a point inside the button, unlike a call to clicked(), is subject to the button
  // being insensitive, so the search must not start.
  pointAt(*search, 5, 5, true);
  EXPECT_FALSE(printerPage_->state().scanning);
  EXPECT_TRUE(unresolvedIcons(*printerPage_).empty());
  screenshot("bluetooth_printer_page");

  // The queue lies under the printer's location, which leads back to the
  // settings on the desktop.
  auto* queue = inPage<Gtk::Button>("bluetooth-queue-button");
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(queue->get_tooltip_text(), "Fila de impressao");
  auto router = container_.read(appRouterProvider);
  // The router is first moved elsewhere; otherwise a location that was already "/settings" would
  // satisfy the wait below without the button doing anything.
  test::runToCompletion(router->go("/profile"));
  ASSERT_EQ(router->location(), "/profile");
  pointAt(*queue, 5, 5, true);
  EXPECT_TRUE(test::pumpUntil([&] { return router->location() == "/settings"; }))
      << router->location();
  // The nested layout path is tried as well as its parent, and both must end at the settings.
  for (const char* location :
       {"/settings/printers/bluetooth", "/settings/printers/bluetooth/layout"}) {
    test::runToCompletion(router->go(location));
    EXPECT_EQ(router->location(), "/settings") << location;
  }
}

// What a phone's adapter would show: the paired printer with its device
// line, the adapter off with its hint.
TEST_F(BluetoothPrinterPageTest, APairedPrinterAndTheAdapterOff) {
  // The page's state below is what gets drawn, but the repository reads this stored entry. Without
  // it, the last check of the test, that no device is stored, would hold before anything was
  // removed.
  preferences_->setString("bt_printer_device",
                          R"({"name":"MPT-II","address":"00:11:22:33:44:55"})");
  open(BluetoothPrinterPageState{
      .pairedDevice = device("MPT-II", "00:11:22:33:44:55"),
      .discoveredDevices = {device("POS58 Cozinha", "66:77:88:99:AA:BB")},
      .adapter = BluetoothAdapterState::off,
  });
  for (const char* text :
       {"Impressora atual", "Pareada e pronta para imprimir.", "MPT-II", "00:11:22:33:44:55",
        "Bluetooth desligado", "Ative o Bluetooth para procurar dispositivos.", "POS58 Cozinha",
        "66:77:88:99:AA:BB"}) {
    EXPECT_TRUE(pageShows(text)) << text;
  }
  // One device was found, so the text for an empty list must give way to it.
  EXPECT_FALSE(pageShows("Nenhum dispositivo novo encontrado."));
  auto* search = inPage<Gtk::Button>("bluetooth-discovered-action");
  ASSERT_NE(search, nullptr);
  EXPECT_FALSE(search->get_sensitive());
  EXPECT_TRUE(unresolvedIcons(*printerPage_).empty());
  screenshot("bluetooth_printer_page_paired");

  auto* enable = inPage<Gtk::Button>("bluetooth-adapter-off-action");
  ASSERT_NE(enable, nullptr);
  EXPECT_EQ(buttonText(*enable), "Ativar");
  pointAt(*enable, 5, 5, true);
  // Comparing the whole list also proves that the press raised one toast and no other.
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"Ative o Bluetooth em Ajustes"});

  auto* remove = inPage<Gtk::Button>("bluetooth-remove-button");
  ASSERT_NE(remove, nullptr);
  pointAt(*remove, 5, 5, true);
  // The removal finishes through the main loop, so each round settles the page before its texts
  // are read again.
  EXPECT_TRUE(test::pumpUntil([&] {
    settle();
    return pageShows("Nenhuma impressora configurada");
  }));
  // The printer has to be gone in both places, from the state on screen and from the repository.
  EXPECT_FALSE(printerPage_->state().pairedDevice.has_value());
  EXPECT_FALSE(container_.read(bluetoothPrinterRepositoryProvider)->getDevice().has_value());
}

// With the adapter on the search runs and can be stopped.
TEST_F(BluetoothPrinterPageTest, TheSearchNeedsTheAdapterOn) {
  // The adapter is the one field set, so compared with the first test it alone makes the button
  // sensitive.
  open(BluetoothPrinterPageState{.adapter = BluetoothAdapterState::on});
  auto* search = inPage<Gtk::Button>("bluetooth-discovered-action");
  ASSERT_NE(search, nullptr);
  EXPECT_TRUE(search->get_sensitive());
  pointAt(*search, 5, 5, true);
  EXPECT_TRUE(test::pumpUntil([&] {
    settle();
    // The button is looked up again in each round, because the page may have replaced it when the
    // search began; the earlier pointer is not used after the press.
    auto* now = inPage<Gtk::Button>("bluetooth-discovered-action");
    return now != nullptr && buttonText(*now) == "Parar";
  }));
  EXPECT_TRUE(printerPage_->state().scanning);
}

}  // namespace
}  // namespace bluetooth_printer_page_test
}  // namespace pdv
