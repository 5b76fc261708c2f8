#pragma once
// The "Para quando?" row of counter and delivery orders and the side panel
// that lists the bookable windows the server offers for the cart.

#include <gtkmm.h>

#include <optional>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/order/order_model.h"
#include "pdv/editor/order_type_rules.h"
#include "pdv/order/scheduling_slot.h"
#include "pdv/pages/order_editor/selection/selection_cards.h"

namespace pdv {

// A summary card with the calendar tile, the caption "Para quando?", the
// value, the buttons at the end of the row and an optional note under it.
class ScheduleRow : public Gtk::Box {
 public:
  ScheduleRow(const std::string& value, std::vector<Gtk::Button*> actions,
              std::optional<std::string> note);
  SummaryCard& card() { return *card_; }
  const std::vector<Gtk::Button*>& actions() const { return actions_; }
  Gtk::Label* note() { return note_; }

 private:
  SummaryCard* card_;
  std::vector<Gtk::Button*> actions_;
  Gtk::Label* note_ = nullptr;
};

class ScheduleField : public Gtk::Box {
 public:
  ScheduleField(ProviderContainer& container, std::string tabId);
  void update(const OrderModel& draft, bool canEdit);
  const ScheduleRowState& state() const { return state_; }
  ScheduleRow* row() { return row_; }

 private:
  void rebuild();
  void pick();

  ProviderContainer& container_;
  std::string tabId_;
  OrderModel draft_;
  bool canEdit_ = false;
  ScheduleRowState state_;
  ScheduleRow* row_ = nullptr;
  ProviderSubscriptionSet watches_;
  AliveToken alive_;
};

// The slot picker's body: a spinner, a message or the slots by day.
class ScheduleSlotPicker : public Gtk::Box {
 public:
  ScheduleSlotPicker(ProviderContainer& container, std::string storeId, std::string kind,
                     std::vector<std::string> productIds, std::int64_t cartLoad);
  // The texts shown now: the message, or the day headings and slot labels.
  std::vector<std::string> shownTexts() const;
  // The slot buttons in the order shown.
  const std::vector<Gtk::Button*>& slotButtons() const { return buttons_; }

 private:
  static Task<void> load(ScheduleSlotPicker* self, AliveToken::Guard alive,
                         std::shared_ptr<SchedulingSlotsService> service, std::string kind,
                         std::string storeId, std::vector<std::string> productIds);
  void showOutcome(const std::optional<SchedulingSlotsOutcome>& outcome);
  void showMessage(const std::string& text);

  std::int64_t cartLoad_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 0};
  std::vector<Gtk::Button*> buttons_;
  std::vector<std::string> texts_;
  AliveToken alive_;
};

// Opens the picker in the side panel; the chosen slot, or nothing when it
// is closed without a choice.
Task<std::optional<SchedulingSlot>> showScheduleSlotPicker(Gtk::Widget& context,
                                                           ProviderContainer& container,
                                                           std::int64_t cartLoad, std::string kind,
                                                           std::vector<std::string> productIds,
                                                           std::string storeId);

}  // namespace pdv
