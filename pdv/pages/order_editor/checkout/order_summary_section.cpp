/*
 * Keeps the order summary on screen in step with the order while touching as few widgets as
 * possible. update() computes an OrderSummary, compares it with the one last shown and passes the
 * differences to place() for the keyed charge and payment rows and to draw() for single rows.
 * shown_ is replaced at the end, since the steps before it compare against the old values. The
 * service charge has its own row, whose switch reports the operator's changes through a callback.
 */
#include "pdv/pages/order_editor/checkout/order_summary_section.h"

#include <algorithm>

#include "pdv/pages/order_editor/checkout/checkout_style.h"
#include "pdv/pages/order_editor/shared/editor_style.h"

namespace pdv {

ServiceChargeRow::ServiceChargeRow(const ServiceChargeSwitch& values,
                                   std::function<void()> onToggle)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4), onToggle_(std::move(onToggle)) {
  set_name("service-charge-row");
  set_margin_top(4);
  set_margin_bottom(4);
  label_.set_xalign(0);
  pack_start(label_, Gtk::PACK_SHRINK);
  switch_.get_style_context()->add_class("pdv-service-switch");
  switch_.set_valign(Gtk::ALIGN_CENTER);
  // The active property also changes when update() sets the switch, so applying_ tells the two
  // cases apart. Without it, redrawing the order would call onToggle_ as if the operator had
  // tapped.
  switch_.property_active().signal_changed().connect([this] {
    if (!applying_ && onToggle_) {
      onToggle_();
    }
  });
  pack_start(switch_, Gtk::PACK_SHRINK);
  value_.get_style_context()->add_class("pdv-tone-warning");
  pack_end(value_, Gtk::PACK_SHRINK);
  update(values);
  show_all();
}

void ServiceChargeRow::update(const ServiceChargeSwitch& values) {
  if (label_.get_text() != values.label) {
    label_.set_text(values.label);
  }
  if (value_.get_text() != values.value) {
    value_.set_text(values.value);
  }
  if (switch_.get_active() != values.on) {
    // set_active() emits the signal before it returns, so raising the flag around this one call is
    // enough.
    applying_ = true;
    switch_.set_active(values.on);
    applying_ = false;
  }
}

OrderSummarySection::OrderSummarySection(const OrderModel& order, bool excess,
                                         std::function<void()> onToggleService)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), onToggleService_(std::move(onToggleService)) {
  set_name("order-summary");
  Gtk::Label* title = editorLabel("Resumo", {"title-medium", "bold"});
  title->set_margin_bottom(16);
  pack_start(*title, Gtk::PACK_SHRINK);
  pack_start(charges_, Gtk::PACK_SHRINK);
  auto* divider = Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL);
  divider->set_margin_top(8);
  divider->set_margin_bottom(8);
  pack_start(*divider, Gtk::PACK_SHRINK);
  total_ = makeRow({"total", "Total", "", SummaryRowStyle::emphasised, std::nullopt});
  pack_start(*total_.box, Gtk::PACK_SHRINK);
  withoutDiscount_.set_halign(Gtk::ALIGN_END);
  withoutDiscount_.get_style_context()->add_class("body-small");
  withoutDiscount_.get_style_context()->add_class("pdv-tone-outline");
  // Keeps the show_all() at the end of the constructor from revealing an empty line; update()
  // decides whether it is visible.
  withoutDiscount_.set_no_show_all(true);
  pack_start(withoutDiscount_, Gtk::PACK_SHRINK);
  payments_.set_margin_top(8);
  payments_.set_no_show_all(true);
  pack_start(payments_, Gtk::PACK_SHRINK);
  show_all();
  update(order, excess);
}

OrderSummarySection::RowWidgets OrderSummarySection::makeRow(const OrderSummaryRow& row) {
  RowWidgets widgets;
  widgets.box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  widgets.label = Gtk::make_managed<Gtk::Label>();
  widgets.label->set_xalign(0);
  widgets.value = Gtk::make_managed<Gtk::Label>();
  widgets.value->get_style_context()->add_class("pdv-summary-value");
  widgets.box->pack_start(*widgets.label, Gtk::PACK_EXPAND_WIDGET);
  widgets.box->pack_end(*widgets.value, Gtk::PACK_SHRINK);
  // The style is applied once, at creation. draw() changes texts and tone only, so a key should
  // keep the same style for as long as its row lives.
  if (row.style == SummaryRowStyle::emphasised) {
    widgets.box->get_style_context()->add_class("pdv-summary-total");
  } else if (row.style == SummaryRowStyle::small) {
    widgets.box->get_style_context()->add_class("pdv-summary-small");
  }
  // Rows made after construction miss the section's own show_all(), so each shows itself.
  widgets.box->show_all();
  return widgets;
}

void OrderSummarySection::draw(RowWidgets& widgets, const OrderSummaryRow& row) {
  if (widgets.shown == row) {
    return;
  }
  ++redraws_;
  if (widgets.label->get_text() != row.label) {
    widgets.label->set_text(row.label);
  }
  if (widgets.value->get_text() != row.value) {
    widgets.value->set_text(row.value);
  }
  // An empty key marks a row that has not been drawn yet; its tone is applied even if it equals
  // the default.
  if (widgets.shown.tone != row.tone || widgets.shown.key.empty()) {
    setPaymentTone(*widgets.value, row.tone);
  }
  widgets.shown = row;
}

// Matches rows to widgets by key. With a, b, c shown and a, c, d wanted, b is deleted, a and c
// keep their widgets, d is created, and the three move to positions 0, 1 and 2. Keys must be
// unique within an area, as two rows with one key would share a widget.
void OrderSummarySection::place(Gtk::Box& area, std::map<std::string, RowWidgets>& rows,
                                const std::vector<OrderSummaryRow>& wanted,
                                std::vector<std::string>& order) {
  std::vector<std::string> keys;
  for (const OrderSummaryRow& row : wanted) {
    keys.push_back(row.key);
  }
  for (auto it = rows.begin(); it != rows.end();) {
    if (std::find(keys.begin(), keys.end(), it->first) == keys.end()) {
      area.remove(*it->second.box);
      delete it->second.box;
      it = rows.erase(it);
    } else {
      ++it;
    }
  }
  int position = 0;
  for (const OrderSummaryRow& row : wanted) {
    auto found = rows.find(row.key);
    if (found == rows.end()) {
      found = rows.emplace(row.key, makeRow(row)).first;
      area.pack_start(*found->second.box, Gtk::PACK_SHRINK);
    }
    draw(found->second, row);
    // New rows are packed last, so positions are set again whenever the key sequence changed. With
    // an unchanged sequence no widget is moved.
    if (keys != order) {
      area.reorder_child(*found->second.box, position);
    }
    ++position;
  }
  order = std::move(keys);
}

void OrderSummarySection::update(const OrderModel& order, bool excess) {
  OrderSummary next = orderSummary(order, excess);
  // The total's key is empty until the first draw, so the first update is carried out even if the
  // summary equals a default one.
  if (next == shown_ && !shown_.total.key.empty()) {
    return;
  }
  place(charges_, chargeRows_, next.charges, chargeOrder_);
  if (next.serviceChargeSwitch) {
    if (service_ == nullptr) {
      service_ = Gtk::make_managed<ServiceChargeRow>(*next.serviceChargeSwitch, onToggleService_);
      // Packed from the end, so it stays below the charge rows, including those added later.
      charges_.pack_end(*service_, Gtk::PACK_SHRINK);
    } else if (!shown_.serviceChargeSwitch ||
               *shown_.serviceChargeSwitch != *next.serviceChargeSwitch) {
      ++redraws_;
      service_->update(*next.serviceChargeSwitch);
    }
  } else if (service_ != nullptr) {
    charges_.remove(*service_);
    delete service_;
    // Cleared so that a later summary with a service charge builds a new row.
    service_ = nullptr;
  }
  draw(total_, next.total);
  withoutDiscount_.set_visible(next.withoutDiscount.has_value());
  if (next.withoutDiscount && withoutDiscount_.get_text() != *next.withoutDiscount) {
    ++redraws_;
    withoutDiscount_.set_text(*next.withoutDiscount);
  }
  place(payments_, paymentRows_, next.payments, paymentOrder_);
  payments_.set_visible(!next.payments.empty());
  shown_ = std::move(next);
}

// Reads the texts from shown_ and not from the widgets, in screen order from charges to payments.
// The line without discount has no value of its own and gets an empty second text.
std::vector<std::pair<std::string, std::string>> OrderSummarySection::rowTexts() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const OrderSummaryRow& row : shown_.charges) {
    out.emplace_back(row.label, row.value);
  }
  if (shown_.serviceChargeSwitch) {
    out.emplace_back(shown_.serviceChargeSwitch->label, shown_.serviceChargeSwitch->value);
  }
  out.emplace_back(shown_.total.label, shown_.total.value);
  if (shown_.withoutDiscount) {
    out.emplace_back(*shown_.withoutDiscount, "");
  }
  for (const OrderSummaryRow& row : shown_.payments) {
    out.emplace_back(row.label, row.value);
  }
  return out;
}

}  // namespace pdv
