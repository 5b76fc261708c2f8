#pragma once

#include <gtkmm.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "base/time/clock.h"

namespace pdv {

// Holds the side drawer's panel and slides it in from one panel width to
// the right of its place, and back out. Opening follows an ease-out cubic
// curve; closing plays the same curve backwards, so the panel leaves slowly
// at first and fast at the end. The backdrop beneath (the barrier of the
// side panel the slide stands in) fades with it. Without animations (the
// platform's request, or nothing on screen) every move is immediate.
//
// Frames pace the move; its time comes from the frame clock, or from
// `clock` when one is given (a move then starts when it is asked for), so a
// test can look at the panel at chosen moments of its move.
class DrawerSlide : public Gtk::Bin {
 public:
  explicit DrawerSlide(std::chrono::milliseconds duration,
                       std::shared_ptr<const Clock> clock = nullptr);
  ~DrawerSlide() override;

  // The part of the panel in view at `progress` (0 to 1) of a move.
  static double shownAt(double progress, bool closing);

  void slideIn();
  // Calls `hidden` once the panel is out of view. A move already under way
  // turns round from where it is.
  void slideOut(std::function<void()> hidden);

  std::chrono::milliseconds duration() const { return duration_; }
  // 0: out of view to the right; 1: in place.
  double shown() const { return shown_; }
  bool moving() const { return tickId_ != 0; }
  bool closing() const { return closing_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void on_map() override;
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;

 private:
  void start();
  bool onTick(const Glib::RefPtr<Gdk::FrameClock>& frameClock);
  std::optional<gint64> clockMicroseconds() const;
  void moveTo(double shown);
  // Ends the move at its target; may hand the drawer to `hidden_`, which
  // can destroy it: nothing is touched afterwards.
  void arrive();

  std::chrono::milliseconds duration_;
  std::shared_ptr<const Clock> clock_;
  double shown_ = 0;
  bool closing_ = false;
  bool pending_ = false;
  // Progress the move starts from (a turn-round mid-way starts part-way).
  double fromProgress_ = 0;
  std::optional<gint64> startUs_;
  guint tickId_ = 0;
  std::function<void()> hidden_;
};

}  // namespace pdv
