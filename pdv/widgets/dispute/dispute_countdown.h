#pragma once
// How long the store has to answer a marketplace dispute, in words and as a
// shrinking bar that warns as the deadline nears; tells the screen once when
// the time is up. And one disputed item or complement of the order.

#include <gtkmm.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "base/providers/providers.h"
#include "base/time/timer.h"
#include "core/theme/app_palette.h"
#include "core/utils/utc_time.h"

namespace pdv {

class DisputeCountdown : public Gtk::Box {
 public:
  static constexpr const char* kDefaultExpiredNote = "O iFood concluiu a disputa automaticamente.";

  struct Options {
    UtcTime deadline{};
    std::optional<std::string> customerName;
    // When the answering window opened; 15 minutes before the deadline when
    // missing.
    std::optional<UtcTime> start;
    std::function<void()> onExpiry;
    std::optional<std::string> pendingNote;
    std::string expiredNote = kDefaultExpiredNote;
  };

  DisputeCountdown(ProviderContainer& container, Options options);

  // A new deadline (or notes); the timer goes on, and a countdown that has
  // already told its expiry never tells it again.
  void update(Options options);

  std::string headlineText() const { return headline_.get_text(); }
  std::string consequenceText() const { return consequence_.get_text(); }
  double progress() const;
  // Red, amber or the theme's primary colour.
  Argb colour() const;
  bool ticking() const { return timer_.active(); }

 protected:
  void on_map() override;
  void on_unmap() override;

 private:
  std::chrono::milliseconds remaining() const;
  void tick();
  void redraw();
  bool drawBar(const Cairo::RefPtr<Cairo::Context>& cr);

  ProviderContainer& container_;
  Options options_;
  Gtk::Label headline_;
  Gtk::Label consequence_;
  Gtk::DrawingArea bar_;
  Timer timer_;
  bool notified_ = false;
};

class DisputeItemCard : public Gtk::Box {
 public:
  DisputeItemCard(std::optional<long long> quantity, std::optional<long long> amountCents,
                  std::optional<std::string> reason, std::optional<std::string> name,
                  bool complement);
};

}  // namespace pdv
