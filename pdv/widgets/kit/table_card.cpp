/*
 * Draws one restaurant table as a card: its number on top, the orders and their total in the
 * middle, and a free or occupied pill at the bottom. The constructor derives everything from its
 * arguments, and occupied means simply that the list of orders is not empty. With an action the
 * card also becomes a control for pointer, keyboard and screen reader; without one it stays a
 * plain display.
 */
#include "pdv/widgets/kit/table_card.h"

#include "pdv/display/table_card_texts.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/accessible_state.h"
#include "ui/widgets/status_badge.h"
#include "ui/widgets/tap_area.h"
#include "ui/widgets/widget_style.h"

namespace pdv {

TableCard::TableCard(const TableModel& table, std::vector<std::shared_ptr<const OrderModel>> orders,
                     bool selected, bool outlined, std::function<void()> action)
    : action_(std::move(action)), number_(TableCardTexts::number(table.number)) {
  const std::string primary = argbToCss(AppPalette::accent);
  // Selection wins over the outline: a card that is both gets the 2-pixel accent border, not the
  // thin muted one.
  const std::string border = selected   ? "2px solid " + primary
                             : outlined ? "1px solid " + argbToCss(AppPalette::mutedText, 25)
                                        : "none";
  get_style_context()->add_class("pdv-table-card");
  setWidgetStyle(*this, "* { background-color: " + argbToCss(AppPalette::mutedText, 8) +
                            "; border-radius: 12px; border: " + border + "; }");

  column_.set_border_width(8);
  number_.get_style_context()->add_class("headline-small");
  number_.get_style_context()->add_class("bold");
  number_.set_xalign(0);
  column_.pack_start(number_, false, false);

  middle_.set_vexpand(true);
  middle_.set_valign(Gtk::ALIGN_CENTER);
  if (!orders.empty()) {
    ordersLabel_.emplace(TableCardTexts::ordersLabel(orders));
    ordersLabel_->get_style_context()->add_class("label-medium");
    setWidgetStyle(*ordersLabel_, "label { font-weight: 700; color: " + primary + "; }");
    ordersLabel_->set_ellipsize(Pango::ELLIPSIZE_END);
    ordersLabel_->set_single_line_mode(true);
    ordersLabel_->set_xalign(0);
    total_.emplace(TableCardTexts::ordersTotal(orders));
    total_->get_style_context()->add_class("title-medium");
    total_->get_style_context()->add_class("bold");
    total_->set_single_line_mode(true);
    total_->set_xalign(0);
    middle_.pack_start(*ordersLabel_, false, false);
    middle_.pack_start(*total_, false, false);
  }
  // Packed even when there are no orders, so that the expanding space keeps the number at the top
  // and the status at the bottom.
  column_.pack_start(middle_, true, true);

  const bool occupied = !orders.empty();
  status_.set_text(TableCardTexts::status(occupied));
  status_.get_style_context()->add_class("label-small");
  const Argb statusColor = occupied ? AppPalette::warning : AppPalette::success;
  stylePill(statusPill_, status_, argbToCss(statusColor), argbToCss(statusColor, 15), 8, 2, 700,
            0.5);
  statusPill_.add(status_);
  statusRow_.pack_start(statusPill_, false, false);
  column_.pack_end(statusRow_, false, false);
  add(column_);

  if (action_) {
    // GTK delivers button releases only to widgets whose event mask asks for them.
    add_events(Gdk::BUTTON_RELEASE_MASK);
    signal_button_release_event().connect([this](GdkEventButton* event) {
      // Only the primary button acts; for others, false lets the event travel on to the parents.
      if (event->button == 1) {
        action_();
        return true;
      }
      return false;
    });
    // A control for the keyboard too, read as what the card shows and
    // selected while it is the chosen table.
    makeTapFocusable(*this, [this] { action_(); }, 12);
    std::string reading = number_.get_text() + ", " + status_.get_text();
    // The labels are read back so that the spoken text matches the visible one. A free table reads
    // as number and status, an occupied one as number, status, orders and total.
    if (ordersLabel_ && total_) {
      reading += ", " + ordersLabel_->get_text() + ", " + total_->get_text();
    }
    setAccessibleName(*this, reading);
    setAccessibleSelected(*this, selected);
  }
}

}  // namespace pdv
