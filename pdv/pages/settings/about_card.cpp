/*
 * Shows the app's version line and a row of links, and turns taps and long presses on the version
 * into calls on a gesture object that can read and set developer mode. The constructor gives that
 * object its callbacks before the first refresh(). build() then lays out the card and attaches the
 * GTK gestures that lead to versionTapped() and versionLongPressed(). Links go through
 * openAboutLink(), where a failure reaches the debug log only.
 */
#include "core/logging/logger.h"
#include "pdv/pages/settings/settings_cards.h"
#include "pdv/settings/developer_mode_notifier.h"
#include "pdv/shell/chrome_watch.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "ui/app/ui_providers.h"
#include "ui/channels/channel_registry.h"
#include "ui/channels/uri_launcher.h"

namespace pdv {

namespace {

// Opens a web address in the desktop's browser; the outcome is not shown.
void openAboutLink(ProviderContainer& container, const std::string& url) {
  try {
    auto launcher = std::make_shared<UriLauncher>(container.read(channelRegistryProvider));
    Task<bool> opening = launcher->launch(url);
    // The callback holds a copy of the shared pointer, so the launcher stays alive after this
    // function returns, until the launch has reported back.
    std::move(opening).onComplete([launcher](TaskResult<bool> done) {
      if (!done) {
        createLogger("SettingsPage")->debug("link not opened");
      }
    });
  } catch (const std::exception& error) {
    createLogger("SettingsPage")->debug("no link launcher: {}", error.what());
  }
}

}  // namespace

AboutCard::AboutCard(ProviderContainer& container) : SettingsCard(container, "AboutCard") {
  DeveloperModeGesture::Callbacks callbacks{
      .isOn = [this] { return watchOr(watches_, developerModeProvider, false); },
      .set =
          [this](bool on) {
            runWrite("developer mode", [this, on] {
              return container_.read(developerModeProvider.notifier()).set(on);
            });
          },
      .toast = [this](std::string text) { toastsOf(container_).show(std::move(text)); },
  };
  gesture_ = std::make_unique<DeveloperModeGesture>(*container_.read(uiSchedulerProvider),
                                                    std::move(callbacks));
  // Virtual calls made while the base class is being constructed would not reach this class, so
  // the first refresh() belongs here.
  refresh();
}

// The key is constant because build() draws nothing from a provider; developer mode is read
// through the gesture's isOn.
std::string AboutCard::watchState() {
  return "about";
}

void AboutCard::build(Gtk::Box& column) {
  // A GTK label has no window of its own to receive pointer events, so the event box takes them
  // for it.
  auto* version = Gtk::make_managed<Gtk::EventBox>();
  version->set_name("about-version");
  auto* versionLabel = makeLabel(aboutVersionLine(), {"body-small"});
  styleWidget(*versionLabel, "color: " + argbToCss(AppPalette::mutedText) + ";");
  version->add(*versionLabel);
  version->set_halign(Gtk::ALIGN_START);
  // GTK 3 widgets do not own their gestures; the members keep them alive, and a rebuild replaces
  // them.
  taps_ = Gtk::GestureMultiPress::create(*version);
  taps_->signal_released().connect([this](int, double, double) { versionTapped(); });
  press_ = Gtk::GestureLongPress::create(*version);
  press_->signal_pressed().connect([this](double, double) {
    // Makes the tap gesture drop this press, so the release that ends a long press is not counted
    // as a tap as well.
    taps_->set_state(Gtk::EVENT_SEQUENCE_DENIED);
    versionLongPressed();
  });

  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  auto* square = Gtk::make_managed<Gtk::Box>();
  square->set_valign(Gtk::ALIGN_START);
  styleWidget(*square, "background-color: " + argbToCss(AppPalette::accent, 10) +
                           "; border-radius: 8px; padding: 8px;");
  square->pack_start(*makeIcon("help-about-symbolic", 20, AppPalette::accent), false, false);
  row->pack_start(*square, false, false);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* title = makeLabel("Sobre", {"title-small"});
  styleWidget(*title, "font-weight: bold;");
  texts->pack_start(*title, false, false);
  texts->pack_start(*version, false, false);
  row->pack_start(*texts, true, true);
  column.pack_start(*row, false, false);

  auto* links = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  links->set_margin_top(8);
  bool first = true;
  for (const AboutLink& link : aboutLinks()) {
    // Dots go between links only: three links get two.
    if (!first) {
      auto* separator = makeLabel("·", {"body-small"});
      separator->set_line_wrap(false);
      styleWidget(*separator, "color: " + argbToCss(AppPalette::mutedText) + ";");
      links->pack_start(*separator, false, false);
    }
    first = false;
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->set_name("about-link-" + link.label);
    button->set_relief(Gtk::RELIEF_NONE);
    styleWidget(*button, "padding: 0; min-height: 0; box-shadow: none;");
    auto* text = makeLabel(link.label, {"body-small"});
    text->set_line_wrap(false);
    text->set_ellipsize(Pango::ELLIPSIZE_END);
    button->add(*text);
    // The click handler outlives the loop, so it captures its own copy of the address.
    const std::string url = link.url;
    button->signal_clicked().connect([this, url] { openAboutLink(container_, url); });
    links->pack_start(*button, false, false);
  }
  column.pack_start(*links, false, false);
}

}  // namespace pdv
