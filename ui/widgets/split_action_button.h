#pragma once
// The main action of a screen with further actions in a menu that opens
// upwards from a trigger at its right end.

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pdv {

struct SplitAction {
  std::string label;
  std::string iconName;
  std::function<void()> onSelected;
};

// Where the menu of `entries` entries is anchored for a button spanning
// (left, top)–(right, bottom): as wide as the button, ending 8 above it,
// 48 per entry plus 16 of padding high.
struct SplitMenuAnchor {
  int left;
  int top;
  int right;
  int bottom;
  bool operator==(const SplitMenuAnchor&) const = default;
};
SplitMenuAnchor splitMenuAnchor(int left, int top, int right, int bottom, std::size_t entries);

// 52 adjusted by the density (4 per step), clamped to 36–52.
int splitActionButtonHeight(int densityStep);

class SplitActionButton : public Gtk::Box {
 public:
  SplitActionButton(const std::string& label, const std::string& iconName,
                    std::function<void()> onPressed, std::vector<SplitAction> actions,
                    bool loading = false, int densityStep = 0);

  void setLoading(bool loading);
  bool loading() const { return loading_; }

  Gtk::Button& mainPart() { return main_; }
  Gtk::Button& trigger() { return trigger_; }
  Gtk::Label& label() { return label_; }
  // The open menu, or none.
  Gtk::Menu* menu() { return menu_.get(); }
  // Opens the menu as the trigger does; returns false while loading.
  bool openMenu();

 private:
  void showIcon();

  std::function<void()> onPressed_;
  std::vector<SplitAction> actions_;
  bool loading_;
  Gtk::Button main_;
  Gtk::Box mainRow_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Stack iconSlot_;
  Gtk::Image icon_;
  std::unique_ptr<Gtk::Spinner> spinner_;
  Gtk::Label label_;
  Gtk::Box divider_;
  Gtk::Button trigger_;
  Gtk::Image triggerIcon_;
  std::unique_ptr<Gtk::Menu> menu_;
};

}  // namespace pdv
