#pragma once
// The side panel with a saved order's status changes as a timeline, newest
// first.

#include <gtkmm.h>

#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/order/order_model.h"
#include "core/models/order/status_history.h"
#include "core/theme/app_palette.h"

namespace pdv {

// The line above and below one entry's dot; the first entry has none above,
// the last none below, so the dots join into one line.
class HistoryTimeline : public Gtk::DrawingArea {
 public:
  HistoryTimeline(Argb statusColor, bool first, bool last, bool dark);
  bool upperVisible() const { return !first_; }
  bool lowerVisible() const { return !last_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Argb color_;
  bool first_;
  bool last_;
  bool dark_;
};

class StatusHistoryTile : public Gtk::Box {
 public:
  StatusHistoryTile(const StatusHistory& entry, bool first, bool last, bool dark);
  HistoryTimeline& timeline() { return *timeline_; }
  std::string statusText() const { return status_->get_text(); }
  std::string timeText() const { return time_->get_text(); }

 private:
  HistoryTimeline* timeline_;
  Gtk::Label* status_;
  Gtk::Label* time_;
};

class StatusHistoryPanel : public Gtk::Box {
 public:
  // Completes when the panel closed.
  static Task<void> show(Gtk::Widget& context, ProviderContainer& container,
                         const OrderModel& order);

  StatusHistoryPanel(ProviderContainer& container, const OrderModel& order);
  const std::vector<StatusHistoryTile*>& tiles() const { return tiles_; }
  bool empty() const { return tiles_.empty(); }

 private:
  std::vector<StatusHistoryTile*> tiles_;
};

}  // namespace pdv
