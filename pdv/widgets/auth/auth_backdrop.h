#pragma once

#include <gtkmm.h>

#include <memory>

#include "base/providers/providers.h"
#include "pdv/shell/desktop_window_controls.h"

namespace pdv {

// The frame of the gate screens: the radial violet glow rising from below
// the bottom edge, a transparent 56-high title bar over the content whose
// empty area drags the window, and the window controls at its right.
class AuthBackdrop : public Gtk::Overlay {
 public:
  static constexpr int kTitleBarHeight = 56;

  AuthBackdrop(ProviderContainer& container, bool confirmPendingOnClose);
  ~AuthBackdrop() override;

  // The content, under the title bar.
  void setContent(Gtk::Widget& content);
  // Widgets at the title bar's left (a back button) or before the controls.
  Gtk::Box& titleStart() { return titleStart_; }
  Gtk::Box& titleEnd() { return titleEnd_; }
  DesktopWindowControls& windowControls() { return controls_; }

 private:
  struct Picture;

  bool drawBackdrop(const Cairo::RefPtr<Cairo::Context>& cr);
  void prepareBackdrop(Gtk::Allocation& allocation);
  bool onTitlePress(GdkEventButton* event);

  ProviderContainer& container_;
  bool confirmPendingOnClose_;
  Gtk::DrawingArea backdrop_;
  Gtk::EventBox titleBar_;
  Gtk::Box titleRow_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Box titleStart_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Box titleEnd_{Gtk::ORIENTATION_HORIZONTAL, 8};
  DesktopWindowControls controls_;
  // The glow as drawn at the backdrop's size, kept for every later frame.
  std::shared_ptr<Picture> picture_;
};

// Makes sure the gate screens' style sheet is installed for `container`.
void ensureAuthStyle(ProviderContainer& container);

}  // namespace pdv
