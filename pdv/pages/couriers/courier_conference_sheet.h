#pragma once
// "Conferência do motoboy": what one courier's shift adds up to (cash to
// hand over, card machine by kind, online payments, distance, fees, time
// on route, the expected pay and one line per delivery), read from the
// courier service for the store to check the courier at the shift's end.

#include <gtkmm.h>

#include <optional>
#include <string>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/courier_service/shift_summary.h"

namespace pdv {

class CourierConferenceSheet : public Gtk::Box {
 public:
  static constexpr int kPanelWidth = 420;

  CourierConferenceSheet(ProviderContainer& container, std::string courierName,
                         std::string shiftId);
  ~CourierConferenceSheet() override;

  // A panel at the right edge on a window 600 wide or more, else a sheet
  // from the bottom; done when it closes.
  static Task<void> show(Gtk::Widget& context, ProviderContainer& container,
                         std::string courierName, std::string shiftId);

  // Asks for the summary again (the refresh button and "Tentar de novo").
  void load();
  bool loaded() const { return summary_.has_value(); }
  bool failed() const { return error_; }

 private:
  static Task<void> runLoad(CourierConferenceSheet* self, AliveToken::Guard guard, int generation);
  void rebuild();
  void addLine(Gtk::Box& list, const std::string& label, const std::string& value,
               bool emphasised = false, bool indented = false);

  ProviderContainer& container_;
  std::string courierName_;
  std::string shiftId_;
  std::optional<ShiftSummary> summary_;
  bool error_ = false;
  int generation_ = 0;
  Gtk::Label subtitle_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 0};
  AliveToken alive_;
};

}  // namespace pdv
