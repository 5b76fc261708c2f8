#pragma once
// The shape every card of the settings page shares: a glass card with 8 px
// corners, rows of an icon on a tinted square, a bold title over a grey
// description and a control at the right end, and dividers. A card rebuilds
// its content whenever what it shows changes, and after a failed write, so
// its controls always show what is stored.

#include <gtkmm.h>

#include <functional>
#include <optional>
#include <string>

#include "base/async/alive_token.h"
#include "base/providers/providers.h"
#include "core/theme/app_palette.h"

namespace pdv {

// The row: icon on its tinted square, 16 px, title over description, then
// the control (managed, may be null). `below` (managed) goes under the
// texts.
Gtk::Box* settingsRow(const std::string& iconName, const std::string& title,
                      const std::string& description, Gtk::Widget* control = nullptr,
                      Gtk::Widget* below = nullptr, Argb iconColour = AppPalette::accent);
// A thin line with `space` px above and below.
Gtk::Widget* settingsDivider(int space = 16);
// A switch that calls `onChange` with the operator's new value only.
Gtk::Switch* settingsSwitch(const std::string& name, bool active,
                            std::function<void(bool)> onChange);
// A drop-down as wide as its row; `onChoose` gets the chosen index.
Gtk::ComboBoxText* settingsDropDown(const std::string& name,
                                    const std::vector<std::string>& entries, int selected,
                                    std::function<void(int)> onChoose);

// Lets a button's text end in "…" when its column is narrow, so the button
// does not hold the whole page wide.
void ellipsizeButtonText(Gtk::Button& button);

class SettingsCard : public Gtk::Box {
 public:
  SettingsCard(ProviderContainer& container, const std::string& name);
  ~SettingsCard() override;

  // The texts of the card's visible labels, for tests and the probe.
  std::vector<std::string> shownTexts() const;
  // The widget named `name` inside the card, or none.
  Gtk::Widget* find(const std::string& name) const;

 protected:
  // Watches what the card shows and returns a key of it; the content is
  // built again only when the key changed (or after a failed write).
  virtual std::string watchState() = 0;
  virtual void build(Gtk::Box& column) = 0;

  // Call once at the end of the derived constructor.
  void refresh(bool force = false);
  // The operator is told; the card shows the stored values again.
  void reportFailure(const std::string& message);
  // Runs `write`; a failure (thrown or of its task) is logged and reported.
  void runWrite(const std::string& what, std::function<Task<void>()> write);

  ProviderContainer& container_;
  ProviderSubscriptionSet watches_;
  AliveToken alive_;

 private:
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
  std::optional<std::string> shown_;
  bool rebuildQueued_ = false;
};

}  // namespace pdv
