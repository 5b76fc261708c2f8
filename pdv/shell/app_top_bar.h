#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/providers/providers.h"
#include "pdv/shell/desktop_window_controls.h"
#include "pdv/shell/status_indicators.h"

namespace pdv {

struct AppTopBarOptions {
  // The page title: `title` when given (a managed widget: a search row, the
  // order tab strip), else a label with `titleText`.
  std::string titleText{};
  Gtk::Widget* title = nullptr;
  Gtk::Widget* leading = nullptr;  // managed
  // None: true exactly when there is no `leading`.
  std::optional<bool> implyBackButton{};
  std::vector<Gtk::Widget*> actions{};  // managed, left to right
  Gtk::Widget* bottom = nullptr;        // managed; `bottomHeight` high
  int bottomHeight = 0;
  bool indicatorsFirst = false;
  // The page's side drawer (narrow layouts put the sidebar there): the
  // implied leading control is then a menu button running this.
  std::function<void()> openDrawer{};
};

// The bar at the top of every page: leading control and title at the left;
// then, left to right, the status indicators when `indicatorsFirst`, the
// page's actions, the indicators otherwise, and last the window controls.
// The free surface moves the window when dragged.
class AppTopBar : public Gtk::Box {
 public:
  static constexpr int kHeight = 70;

  AppTopBar(ProviderContainer& container, AppTopBarOptions options);

  int preferredHeight() const;

  Gtk::Box& actionArea() { return actions_; }
  Gtk::Widget* leadingControl() { return leadingControl_; }
  FiscalAlertIndicator& fiscalIndicator() { return *fiscal_; }
  StoreStatusIndicator& storeIndicator() { return *store_; }
  SyncStatusIndicator& syncIndicator() { return *sync_; }
  DesktopWindowControls& windowControls() { return *windowControls_; }
  Gtk::EventBox& dragArea() { return dragArea_; }

 private:
  Gtk::Widget* impliedLeading();
  bool onPress(GdkEventButton* event);
  bool onMotion(GdkEventMotion* event);
  bool onRelease(GdkEventButton* event);

  ProviderContainer& container_;
  AppTopBarOptions options_;
  Gtk::EventBox dragArea_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Box actions_{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::Widget* leadingControl_ = nullptr;
  FiscalAlertIndicator* fiscal_ = nullptr;
  StoreStatusIndicator* store_ = nullptr;
  SyncStatusIndicator* sync_ = nullptr;
  DesktopWindowControls* windowControls_ = nullptr;
  std::shared_ptr<WindowManager> windowManager_;
  bool pressed_ = false;
  bool dragging_ = false;
  double pressX_ = 0;
  double pressY_ = 0;
};

}  // namespace pdv
