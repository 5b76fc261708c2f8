/*
 * Draws an order's past status changes as cards beside a vertical line with one dot per change.
 * The static show copies the order, opens a side panel and has a StatusHistoryPanel built from the
 * copy. That constructor sorts the entries and makes a StatusHistoryTile for each, and the tile
 * creates its own HistoryTimeline. Tiles learn by two flags whether they are first or last, and
 * their line segments meet because the list stacks them without spacing. The entries and the dark
 * flag are read once, while the panel is built.
 */
#include "pdv/pages/order_editor/details/status_history_panel.h"

#include "core/constants/enums.h"
#include "core/theme/app_palette.h"
#include "core/theme/domain_colors.h"
#include "core/utils/date_format_utils.h"
#include "pdv/editor/order_details_rules.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/pages/order_editor/shared/slot_config_panel.h"
#include "ui/theme/theme_controller.h"
#include "ui/theme/theme_mode.h"
#include "ui/widgets/state_panels.h"
#include "ui/widgets/widget_style.h"

namespace pdv {

namespace {

// In pixels: the dot is 12 across and the ring adds 2 on each side, so the ring's disc has a
// radius of 8.
constexpr int kHistoryDot = 12;
constexpr int kHistoryRing = 2;
constexpr int kHistoryLine = 2;

// Cairo takes channels from 0 to 1, so each byte of the packed ARGB value is divided by 255: a red
// of 0x3F gives 63 / 255, about 0.25. The colour's own alpha is multiplied by the argument.
void historySourceRgba(const Cairo::RefPtr<Cairo::Context>& cr, Argb color, double alpha = 1) {
  cr->set_source_rgba(((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                      (color & 0xFF) / 255.0, alpha * ((color >> 24) & 0xFF) / 255.0);
}

Gtk::Image* historyIcon(const char* name) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(name, Gtk::ICON_SIZE_BUTTON);
  image->set_pixel_size(14);
  image->get_style_context()->add_class("pdv-muted");
  return image;
}

}  // namespace

HistoryTimeline::HistoryTimeline(Argb statusColor, bool first, bool last, bool dark)
    : color_(statusColor), first_(first), last_(last), dark_(dark) {
  // 12 + 2 * 2 + 8 asks for 24 pixels, which leaves 4 beside the ring on either side. The height
  // stays unset, so the card next to it decides how long the line gets.
  set_size_request(kHistoryDot + 2 * kHistoryRing + 8, -1);
}

bool HistoryTimeline::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  const double cx = width / 2;
  // The dot sits level with the card's first row.
  const double cy = 22;
  const Argb divider = dark_ ? 0xFF3F3F46 : 0xFFE4E4E7;
  const Argb surface = dark_ ? 0xFF18181B : 0xFFFFFFFF;
  cr->set_line_width(kHistoryLine);
  // The line is drawn before the discs, which then cover its ends at the dot's centre.
  historySourceRgba(cr, divider);
  if (!first_) {
    cr->move_to(cx, 0);
    cr->line_to(cx, cy);
    cr->stroke();
  }
  if (!last_) {
    cr->move_to(cx, cy);
    cr->line_to(cx, height);
    cr->stroke();
  }
  // This disc in the surface colour is 2 pixels larger in radius than the dot, so the line seems
  // to stop just short of it.
  historySourceRgba(cr, surface);
  cr->arc(cx, cy, kHistoryDot / 2.0 + kHistoryRing, 0, 2 * G_PI);
  cr->fill();
  historySourceRgba(cr, color_);
  cr->arc(cx, cy, kHistoryDot / 2.0, 0, 2 * G_PI);
  cr->fill();
  return true;
}

StatusHistoryTile::StatusHistoryTile(const StatusHistory& entry, bool first, bool last, bool dark)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8) {
  const OrderStatusValue status = OrderStatusValue::fromString(entry.status);
  const Argb color = DomainColors::getStatusColor(status);
  timeline_ = Gtk::make_managed<HistoryTimeline>(color, first, last, dark);
  pack_start(*timeline_, Gtk::PACK_SHRINK);
  auto* card = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  card->get_style_context()->add_class("pdv-history-card");
  // The gap between cards is a margin inside the tile, not spacing in the list: the timeline still
  // spans the full tile height and the line has no breaks.
  card->set_margin_bottom(10);
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  status_ = editorLabel(historyStatusLabel(entry.status), {"pdv-history-pill"});
  // The colour varies with the entry's status, so it is styled on this one label and not in the
  // shared pill class.
  setWidgetStyle(*status_, "label { color: " + argbToCss(color) +
                               "; background-color: " + argbToCss(color, dark ? 25 : 12) + "; }");
  head->pack_start(*status_, Gtk::PACK_SHRINK);
  time_ =
      editorLabel(DateFormatUtils::formatDateTime(entry.createdAt), {"body-small", "pdv-muted"});
  // pack_end fills from the right edge inwards: the time, packed first, ends up to the right of
  // its clock icon.
  head->pack_end(*time_, Gtk::PACK_SHRINK);
  head->pack_end(*historyIcon("preferences-system-time-symbolic"), Gtk::PACK_SHRINK);
  card->pack_start(*head, Gtk::PACK_SHRINK);
  if (entry.userName && !entry.userName->empty()) {
    auto* who = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    who->pack_start(*historyIcon("avatar-default-symbolic"), Gtk::PACK_SHRINK);
    who->pack_start(*editorLabel(*entry.userName, {"body-small"}), Gtk::PACK_SHRINK);
    card->pack_start(*who, Gtk::PACK_SHRINK);
  }
  if (entry.observation && !entry.observation->empty()) {
    auto* note = editorLabel(*entry.observation, {"body-small", "pdv-history-observation"});
    note->set_line_wrap(true);
    card->pack_start(*note, Gtk::PACK_SHRINK);
  }
  card->set_hexpand(true);
  pack_start(*card, Gtk::PACK_EXPAND_WIDGET);
}

Task<void> StatusHistoryPanel::show(Gtk::Widget& context, ProviderContainer& container,
                                    const OrderModel& order) {
  ProviderContainer* owner = &container;
  // The builder holds this copy through a shared pointer, so it does not depend on the caller's
  // order reference.
  auto snapshot = std::make_shared<OrderModel>(order.copy());
  Task<std::optional<bool>> panel = showSlotConfigPanel<bool>(
      context, container, [owner, snapshot](Gtk::Widget&) -> Gtk::Widget* {
        auto* header = Gtk::make_managed<SelectionPanelHeader>("Histórico de Status");
        auto* body = Gtk::make_managed<StatusHistoryPanel>(*owner, *snapshot);
        return Gtk::make_managed<SlotConfigScaffold>(*header, *body);
      });
  co_await std::move(panel);
}

StatusHistoryPanel::StatusHistoryPanel(ProviderContainer& container, const OrderModel& order)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  ensureEditorStyle(container);
  set_name("status-history-panel");
  set_vexpand(true);
  const std::vector<StatusHistory> entries = historyNewestFirst(order);
  // Without entries no tile is made, so tiles_ stays empty and empty() returns true.
  if (entries.empty()) {
    auto* empty = Gtk::make_managed<EmptyState>("document-open-recent-symbolic", "Sem histórico",
                                                "Nenhuma alteração de status registrada");
    empty->set_vexpand(true);
    pack_start(*empty, Gtk::PACK_EXPAND_WIDGET);
    show_all();
    return;
  }
  const bool dark = brightnessOf(container.read(themeModeProvider)) == Brightness::dark;
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_vexpand(true);
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  list->set_border_width(16);
  // A single entry is both first and last and shows a dot without any line; with three, only the
  // middle one has both halves.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    auto* tile =
        Gtk::make_managed<StatusHistoryTile>(entries[i], i == 0, i + 1 == entries.size(), dark);
    tiles_.push_back(tile);
    list->pack_start(*tile, Gtk::PACK_SHRINK);
  }
  scroller->add(*list);
  pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

}  // namespace pdv
