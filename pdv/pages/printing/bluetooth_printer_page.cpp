/*
 * Builds the page from one state struct: a card for the current printer, one for a switched-off
 * adapter and one for the devices found. Button handlers don't edit widgets. They change state_
 * and ask for a rebuild, which throws away the cards and makes new ones from the state. That
 * rebuild is put off to an idle callback, because the button being handled sits in a card that is
 * about to be destroyed.
 */
#include "pdv/pages/printing/bluetooth_printer_page.h"

#include <functional>
#include <string>
#include <utility>

#include "core/theme/app_palette.h"
#include "pdv/pages/settings/settings_card_parts.h"
#include "pdv/printing/bluetooth_printer_service.h"
#include "pdv/router/pdv_routes.h"
#include "pdv/shell/app_top_bar.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/state_panels.h"

namespace pdv {

namespace {

// The card builders fill this with designated initializers, which must follow the declaration
// order, so a new field has to go where those lists still match. Fields left out keep the defaults
// given here.
struct BluetoothCardOptions {
  std::string name;
  std::string iconName;
  std::string title;
  std::string subtitle;
  Argb accent = AppPalette::accent;
  // The text button at the row's end; without `onAction` it is disabled.
  std::optional<std::string> actionLabel = std::nullopt;
  std::function<void()> onAction = {};
  Gtk::Widget* body = nullptr;  // managed; under the row
};

// A card of the page: frosted, the icon on a small square tinted with the
// card's accent, the bold title over the grey subtitle, the text button,
// and the body column below.
class BluetoothSettingsCard : public Gtk::Box {
 public:
  explicit BluetoothSettingsCard(BluetoothCardOptions options)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
    set_name(options.name);
    // Stays null when there is no action label, and the row is then built without a button.
    Gtk::Button* action = nullptr;
    if (options.actionLabel) {
      action = makeButton(*options.actionLabel, "pdv-text");
      action->set_name(options.name + "-action");
      // Has to be read before onAction is moved into the signal below, since a moved-from function
      // no longer tells whether it was set.
      action->set_sensitive(static_cast<bool>(options.onAction));
      // The theme's text buttons keep their accent when disabled.
      auto faded = Gtk::CssProvider::create();
      faded->load_from_data("button:disabled { opacity: 0.4; }");
      // The provider is added to this one button, so other text buttons keep their look. One step
      // above application priority lets it win over rules loaded at that level.
      action->get_style_context()->add_provider(faded, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
      if (options.onAction) {
        action->signal_clicked().connect(std::move(options.onAction));
      }
    }
    column_.pack_start(*settingsRow(options.iconName, options.title, options.subtitle, action,
                                    nullptr, options.accent),
                       false, false);
    // The body is optional. The current printer's card has none while no device is paired, and
    // then ends after its row.
    if (options.body != nullptr) {
      options.body->set_margin_top(16);
      column_.pack_start(*options.body, false, false);
    }
    pack_start(*Gtk::make_managed<GlassCard>(column_, 16, 8), false, false);
  }

 private:
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
};

// A device: its name in semi-bold over its address in grey.
Gtk::Widget* bluetoothDeviceLine(const BluetoothPrinterModel& device) {
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  line->set_name("bluetooth-device-line");
  // A device without a name shows its address here and again on the grey line below. With neither,
  // both labels are empty.
  auto* name = makeLabel(device.name.value_or(device.address.value_or("")), {"body-medium"});
  styleWidget(*name, "font-weight: 600;");
  line->pack_start(*name, false, false);
  auto* address = makeLabel(device.address.value_or(""), {"body-small"});
  styleWidget(*address, "color: " + argbToCss(AppPalette::mutedText) + ";");
  line->pack_start(*address, false, false);
  return line;
}

}  // namespace

// Sets up the top bar and the scrolled list once; later changes replace just the cards inside
// list_. The state passed in is moved into state_ before the first rebuild() reads it.
BluetoothPrinterPage::BluetoothPrinterPage(ProviderContainer& container,
                                           BluetoothPrinterPageState state)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), container_(container), state_(std::move(state)) {
  set_name("bluetooth-printer-page");
  get_style_context()->add_class("pdv-page");
  auto* queue = Gtk::make_managed<Gtk::Button>();
  queue->set_name("bluetooth-queue-button");
  queue->set_image_from_icon_name("view-list-bullet-symbolic", Gtk::ICON_SIZE_BUTTON);
  setIconTooltip(*queue, "Fila de impressao");
  queue->set_relief(Gtk::RELIEF_NONE);
  queue->signal_clicked().connect(
      [this] { container_.read(appRouterProvider)->push(kSpoolerLocation).detach(); });
  pack_start(*Gtk::make_managed<AppTopBar>(
                 container, AppTopBarOptions{.titleText = "Impressoras", .actions = {queue}}),
             false, false);
  // No horizontal scrolling: the cards have to fit the page's width, and the list scrolls
  // vertically when it is taller than the page.
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  list_.set_margin_top(16);
  list_.set_margin_bottom(16);
  list_.set_margin_start(16);
  list_.set_margin_end(16);
  scroller_.add(list_);
  pack_start(scroller_, true, true);
  rebuild();
  start();
  show_all();
}

// The order on the page is current printer, adapter warning, devices found. The warning needs the
// adapter to be known as off; with unknown it is left out, just as with on.
void BluetoothPrinterPage::rebuild() {
  // get_children() returns a copy of the list, so removing children inside the loop doesn't
  // disturb the iteration.
  for (Gtk::Widget* child : list_.get_children()) {
    list_.remove(*child);  // managed: removing it destroys it
  }
  list_.pack_start(*currentPrinterCard(), false, false);
  if (state_.adapter == BluetoothAdapterState::off) {
    list_.pack_start(*adapterOffCard(), false, false);
  }
  list_.pack_start(*discoveredCard(), false, false);
  list_.show_all();
}

void BluetoothPrinterPage::rebuildSoon() {
  // Never inside the handler of a button about to be replaced.
  AliveToken::Guard alive = alive_.guard();
  // The guard covers the page being destroyed before the main loop gets idle. The state is read
  // when the callback runs, so two requests in a row both draw the latest state.
  Glib::signal_idle().connect_once([this, alive] {
    if (alive.alive()) {
      rebuild();
    }
  });
}

// Starts from the texts for no printer and replaces them when a device is paired. The device line
// and the two buttons exist only in that case, so their handlers can't be reached without a
// printer.
Gtk::Widget* BluetoothPrinterPage::currentPrinterCard() {
  BluetoothCardOptions card{.name = "bluetooth-current-printer",
                            .iconName = "printer-symbolic",
                            .title = "Nenhuma impressora configurada",
                            .subtitle = "Selecione um dispositivo abaixo para parear.",
                            .accent = AppPalette::success};
  if (state_.pairedDevice) {
    card.title = "Impressora atual";
    card.subtitle = "Pareada e pronta para imprimir.";
    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    body->pack_start(*bluetoothDeviceLine(*state_.pairedDevice), false, false);
    auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    auto* test = makeButton("Testar", "pdv-outlined", "printer-symbolic");
    test->set_name("bluetooth-test-button");
    test->signal_clicked().connect(
        [this] { container_.read(bluetoothPrinterServiceProvider)->testPrint().detach(); });
    auto* remove = makeButton("Remover", "pdv-text", "user-trash-symbolic");
    remove->set_name("bluetooth-remove-button");
    remove->signal_clicked().connect([this] {
      container_.read(bluetoothPrinterServiceProvider)->removePairedDevice();
      // The page holds its own copy of the paired device, so it has to be dropped here too, or the
      // rebuilt card would still show the removed printer.
      state_.pairedDevice.reset();
      rebuildSoon();
    });
    buttons->pack_start(*test, false, false);
    buttons->pack_start(*remove, false, false);
    body->pack_start(*buttons, false, false);
    card.body = body;
  }
  return Gtk::make_managed<BluetoothSettingsCard>(std::move(card));
}

// The button only shows a toast that sends the operator to the system settings. The adapter state
// is left as it is, so the card stays on the page after the tap.
Gtk::Widget* BluetoothPrinterPage::adapterOffCard() {
  return Gtk::make_managed<BluetoothSettingsCard>(BluetoothCardOptions{
      .name = "bluetooth-adapter-off",
      .iconName = "bluetooth-disabled-symbolic",
      .title = "Bluetooth desligado",
      .subtitle = "Ative o Bluetooth para procurar dispositivos.",
      .actionLabel = "Ativar",
      .onAction = [this] { toastsOf(container_).warning("Ative o Bluetooth em Ajustes"); }});
}

// Lists the found devices as plain lines without a handler. An empty list gets a grey sentence
// instead, so the card is never left with an empty body.
Gtk::Widget* BluetoothPrinterPage::discoveredCard() {
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  if (state_.discoveredDevices.empty()) {
    auto* none = makeLabel("Nenhum dispositivo novo encontrado.", {"body-small"});
    styleWidget(*none, "color: " + argbToCss(AppPalette::mutedText) + ";");
    body->pack_start(*none, false, false);
  }
  for (const BluetoothPrinterModel& device : state_.discoveredDevices) {
    body->pack_start(*bluetoothDeviceLine(device), false, false);
  }
  BluetoothCardOptions card{.name = "bluetooth-discovered",
                            .iconName = "system-search-symbolic",
                            .title = "Descobertos",
                            .subtitle = "Procurar novas impressoras Bluetooth próximas.",
                            .actionLabel = state_.scanning ? "Parar" : "Procurar",
                            .body = body};
  // Unless the adapter is known to be on, onAction stays empty and the card greys out its button.
  // That holds for unknown as well as for off.
  if (state_.adapter == BluetoothAdapterState::on) {
    // Searching is the adapter's; on this system there is none to ask.
    card.onAction = [this] {
      // The label is chosen from this flag when the card is built, so it takes the rebuild to turn
      // "Procurar" into "Parar" and back.
      state_.scanning = !state_.scanning;
      rebuildSoon();
    };
  }
  return Gtk::make_managed<BluetoothSettingsCard>(std::move(card));
}

}  // namespace pdv
