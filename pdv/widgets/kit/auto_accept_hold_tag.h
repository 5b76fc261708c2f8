#pragma once
// Says why an open order waits for the operator: an online payment that has
// not arrived (counting down to its expiry) or the automatic acceptance's
// holds.

#include <gtkmm.h>

#include <optional>

#include "base/providers/providers.h"
#include "base/time/timer.h"
#include "core/models/order/order_model.h"
#include "pdv/display/hold_tag_content.h"

namespace pdv {

class AutoAcceptHoldTag : public Gtk::Box {
 public:
  static constexpr std::chrono::seconds kRedrawPeriod{30};

  AutoAcceptHoldTag(ProviderContainer& container, OrderModel order, bool flexible = false);
  ~AutoAcceptHoldTag() override;

  void setOrder(OrderModel order);
  // What the tag shows now; none when it shows nothing.
  const std::optional<HoldTagContent>& content() const { return content_; }
  bool clockRunning() const { return clock_.active(); }
  Gtk::Label& text() { return text_; }

 private:
  void refresh();
  void updateClock();

  ProviderContainer& container_;
  OrderModel order_;
  ProviderSubscriptionSet watches_;
  std::optional<HoldTagContent> content_;
  Gtk::EventBox pill_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 2};
  Gtk::Image icon_;
  Gtk::Label text_;
  Timer clock_;
};

}  // namespace pdv
