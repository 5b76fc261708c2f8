/*
 * Keeps the row that shows a draft's time window in step with the draft and the active store, and
 * opens a panel for choosing a window. An update or a provider change runs rebuild, which derives
 * a ScheduleRowState and replaces the widgets only when that state differs. The buttons clear the
 * schedule or call pick, which waits for the panel in a detached coroutine. Choices go to the
 * order tab's notifier, and the row shows them once update hands over the new draft. Both
 * coroutines check a guard after waiting, since their widget can be gone by then.
 */
#include "pdv/pages/order_editor/order_type/schedule_field.h"

#include "core/providers/core_providers.h"
#include "core/sync/server_clock.h"
#include "pdv/editor/scheduling_availability.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/order/scheduling_rules.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/pages/order_editor/shared/slot_config_panel.h"
#include "ui/widgets/flow_focus.h"

namespace pdv {

namespace {

Gtk::Button* scheduleButton(const std::string& label, bool outlined) {
  auto* button = Gtk::make_managed<Gtk::Button>(label);
  button->get_style_context()->add_class(outlined ? "pdv-outlined" : "pdv-text");
  button->set_valign(Gtk::ALIGN_CENTER);
  return button;
}

}  // namespace

// The buttons arrive ready made, with handlers and sensitivity set by the caller. The widget tree
// owns them once they are packed, and actions_ only keeps pointers for reading.
ScheduleRow::ScheduleRow(const std::string& value, std::vector<Gtk::Button*> actions,
                         std::optional<std::string> note)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6), actions_(std::move(actions)) {
  set_name("schedule-row");
  card_ = Gtk::make_managed<SummaryCard>("Para quando?", "x-office-calendar-symbolic", false, value,
                                         false, nullptr);
  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  for (Gtk::Button* action : actions_) {
    buttons->pack_start(*action, Gtk::PACK_SHRINK);
  }
  // The buttons stand at the end of the card's own row.
  if (auto* cardRow = dynamic_cast<Gtk::Box*>(card_->get_child())) {
    cardRow->pack_end(*buttons, Gtk::PACK_SHRINK);
  }
  pack_start(*card_, Gtk::PACK_SHRINK);
  // Without a note, note_ stays null, so callers of note() have to test it.
  if (note) {
    note_ = editorLabel(*note, {"pdv-summary-small"});
    note_->set_line_wrap(true);
    note_->set_xalign(0);
    pack_start(*note_, Gtk::PACK_SHRINK);
  }
  show_all();
}

// Nothing is built here. The first row waits for update, which brings the draft that rebuild
// needs.
ScheduleField::ScheduleField(ProviderContainer& container, std::string tabId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      tabId_(std::move(tabId)),
      watches_(container, [this] { rebuild(); }) {
  set_name("schedule-field");
  set_margin_top(16);
}

// The draft is stored before rebuilding because a provider change runs rebuild alone, and pick
// reads the same copy.
void ScheduleField::update(const OrderModel& draft, bool canEdit) {
  draft_ = draft;
  canEdit_ = canEdit;
  rebuild();
}

// Derives the row's state from the stored draft, the active store and, where needed, the
// availability lookup, then replaces the row if that state changed. It serves both update and the
// watched providers, so it takes no arguments and must give the same result when run twice.
void ScheduleField::rebuild() {
  const std::optional<std::string> storeId = watches_.watch(activeStoreIdProvider);
  const bool hasStore = storeId && !storeId->empty();
  const std::optional<std::string> kind = schedulingKindFor(OrderType::fromString(draft_.type));
  std::optional<SchedulingSlotsOutcome> availability;
  // The lookup runs only where a row can show and no window is chosen yet.
  if (draft_.id.empty() && hasStore && kind && !draft_.schedule) {
    // Watching instead of reading once makes rebuild run again when the answer arrives. Until then
    // availability stays empty, just as it does when no lookup is needed.
    const auto& value =
        watches_.watch(schedulingAvailabilityProvider(schedulingAvailabilityKey(*kind, *storeId)));
    if (value.hasValue()) {
      availability = value.value();
    } else if (value.hasError()) {
      // A failed lookup is passed on as SlotsUnavailable, so that scheduleRowState can tell it
      // from one still running.
      availability = SchedulingSlotsOutcome{SlotsUnavailable{}};
    }
  }
  ScheduleRowState next = scheduleRowState(draft_, hasStore, canEdit_, availability);
  // Equal states are not enough to stop here: before the first build state_ holds its default and
  // row_ is null. If the next state calls for a row and none exists, the second test fails and the
  // row is built. An update that changes nothing visible returns here and keeps the present
  // buttons.
  if (next == state_ && (row_ != nullptr) == (next.kind != ScheduleRowKind::none)) {
    return;
  }
  state_ = std::move(next);
  for (Gtk::Widget* child : get_children()) {
    remove(*child);
    delete child;
  }
  // The old row was among the children just deleted, so the pointer is reset before any return.
  row_ = nullptr;
  if (state_.kind == ScheduleRowKind::none) {
    set_visible(false);
    return;
  }
  std::vector<Gtk::Button*> actions;
  if (state_.kind == ScheduleRowKind::chosen) {
    Gtk::Button* change = scheduleButton("Trocar", false);
    change->signal_clicked().connect([this] { pick(); });
    Gtk::Button* remove = scheduleButton("Remover", false);
    remove->signal_clicked().connect([this] {
      // This clears the schedule in the tab's notifier and leaves draft_ alone; the row follows
      // when update is called with the changed draft.
      container_.read(orderTabProvider(tabId_).notifier()).setSchedule(std::nullopt, {});
    });
    actions = {change, remove};
  } else {
    Gtk::Button* schedule = scheduleButton("Agendar", true);
    schedule->set_name("schedule-button");
    schedule->signal_clicked().connect([this] { pick(); });
    actions = {schedule};
  }
  for (Gtk::Button* action : actions) {
    action->set_sensitive(state_.actionsEnabled);
  }
  row_ = Gtk::make_managed<ScheduleRow>(state_.value, std::move(actions), state_.note);
  pack_start(*row_, Gtk::PACK_SHRINK);
  set_visible(true);
  show_all();
}

// Works out the kind and the store at the time of the click instead of keeping those of the last
// rebuild, and does nothing if either is missing or editing is off.
void ScheduleField::pick() {
  const std::optional<std::string> kind = schedulingKindFor(OrderType::fromString(draft_.type));
  const std::optional<std::string> storeId = container_.read(activeStoreIdProvider);
  if (!kind || !storeId || !canEdit_) {
    return;
  }
  // The picker gets a copy of this list and the coroutine takes the original, so the slot is
  // stored with the product ids it was looked up for, even if the cart changes while the panel is
  // open.
  std::vector<std::string> products = cartProductIds(draft_.items);
  Task<std::optional<SchedulingSlot>> picking = showScheduleSlotPicker(
      *this, container_, cartItemLoad(draft_.items), *kind, products, *storeId);
  // The lambda captures nothing on purpose. A coroutine keeps its parameters in its own frame, but
  // captures would live in the temporary lambda object, which is gone once this statement ends.
  [](Task<std::optional<SchedulingSlot>> picking, ProviderContainer* container, std::string tabId,
     std::vector<std::string> products, AliveToken::Guard alive) -> Task<void> {
    std::optional<SchedulingSlot> slot = co_await std::move(picking);
    // No slot means that the panel closed without a choice. The tab can also have been closed
    // during the wait, so its existence is tested before its notifier is read.
    if (!slot || !alive || !container->exists(orderTabProvider(tabId))) {
      co_return;
    }
    container->read(orderTabProvider(tabId).notifier()).setSchedule(slot, std::move(products));
  }(std::move(picking), &container_, tabId_, std::move(products), alive_.guard())
                                                                       .detach();
}

// --- Picker --------------------------------------------------------------------

ScheduleSlotPicker::ScheduleSlotPicker(ProviderContainer& container, std::string storeId,
                                       std::string kind, std::vector<std::string> productIds,
                                       std::int64_t cartLoad)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), cartLoad_(cartLoad) {
  set_name("schedule-slot-picker");
  set_vexpand(true);
  pack_start(body_, Gtk::PACK_EXPAND_WIDGET);
  // The spinner fills body_ until showOutcome empties it.
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->start();
  spinner->set_halign(Gtk::ALIGN_CENTER);
  spinner->set_valign(Gtk::ALIGN_CENTER);
  spinner->set_vexpand(true);
  body_.pack_start(*spinner, Gtk::PACK_EXPAND_WIDGET);
  show_all();
  // One lookup for the life of the panel.
  load(this, alive_.guard(), container.read(schedulingSlotsServiceProvider), std::move(kind),
       std::move(storeId), std::move(productIds))
      .detach();
}

// Static, with self as a plain pointer, so that nothing of the picker is touched until the guard
// has confirmed that it still exists. The other arguments are taken by value and live in the
// coroutine's frame during the fetch.
Task<void> ScheduleSlotPicker::load(ScheduleSlotPicker* self, AliveToken::Guard alive,
                                    std::shared_ptr<SchedulingSlotsService> service,
                                    std::string kind, std::string storeId,
                                    std::vector<std::string> productIds) {
  std::optional<SchedulingSlotsOutcome> outcome;
  try {
    outcome = co_await service->fetch(std::move(kind), std::move(storeId), std::move(productIds));
  } catch (const std::exception&) {
    // An exception ends up as an empty outcome, which showOutcome handles like an unavailable
    // answer.
    outcome.reset();
  }
  if (alive) {
    self->showOutcome(outcome);
  }
}

void ScheduleSlotPicker::showMessage(const std::string& text) {
  Gtk::Label* message = editorLabel(text, {"pdv-summary-small"});
  message->set_line_wrap(true);
  message->set_justify(Gtk::JUSTIFY_CENTER);
  message->set_halign(Gtk::ALIGN_CENTER);
  message->set_valign(Gtk::ALIGN_CENTER);
  message->set_vexpand(true);
  message->set_margin_start(32);
  message->set_margin_end(32);
  body_.pack_start(*message, Gtk::PACK_EXPAND_WIDGET);
  texts_.push_back(text);
}

// Replaces the spinner with a message or the day list. load calls it at most once, which is why
// buttons_ and texts_ are filled without being cleared first.
void ScheduleSlotPicker::showOutcome(const std::optional<SchedulingSlotsOutcome>& outcome) {
  for (Gtk::Widget* child : body_.get_children()) {
    body_.remove(*child);
    delete child;
  }
  // The pointer is null for an empty outcome and for an outcome other than SlotsLoaded, so both
  // share the connection message. A loaded but empty list is a real answer and gets its own text.
  const auto* loaded = outcome ? std::get_if<SlotsLoaded>(&*outcome) : nullptr;
  if (loaded == nullptr) {
    showMessage("Sem conexão: não foi possível buscar os horários.");
  } else if (loaded->slots.empty()) {
    showMessage("Nenhum horário disponível para este carrinho.");
  } else {
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller->set_vexpand(true);
    auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    list->set_border_width(16);
    for (const SlotDayGroup& day : groupSlotsByDay(loaded->slots, ServerClock::now())) {
      Gtk::Label* heading = editorLabel(day.label, {"bold"});
      heading->set_xalign(0);
      list->pack_start(*heading, Gtk::PACK_SHRINK);
      texts_.push_back(day.label);
      auto* flow = Gtk::make_managed<Gtk::FlowBox>();
      flow->set_selection_mode(Gtk::SELECTION_NONE);
      focusControlsOnly(*flow);
      flow->set_row_spacing(8);
      flow->set_column_spacing(8);
      flow->set_max_children_per_line(12);
      flow->set_homogeneous(false);
      for (const SchedulingSlot& slot : day.slots) {
        auto* button = Gtk::make_managed<Gtk::Button>();
        button->get_style_context()->add_class("pdv-outlined");
        button->get_style_context()->add_class("pdv-slot-button");
        auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
        const std::string time = slotStartLabel(slot);
        column->pack_start(*editorLabel(time, {"bold"}), Gtk::PACK_SHRINK);
        std::string text = time;
        // With remainingItems at 3, the button gets a second line "restam 3", and the recorded
        // text is the start label, a space and "restam 3". Without a count only the start label is
        // shown.
        if (slot.remainingItems) {
          const std::string left = "restam " + std::to_string(*slot.remainingItems);
          column->pack_start(*editorLabel(left, {"pdv-summary-small"}), Gtk::PACK_SHRINK);
          text += " " + left;
        }
        texts_.push_back(text);
        button->add(*column);
        const bool selectable = slotSelectable(slot, cartLoad_);
        button->set_sensitive(selectable);
        if (selectable) {
          // The handler holds its own copy of the slot, because the day groups exist only during
          // this loop. The std::any must contain exactly a SchedulingSlot, the type the panel is
          // opened for below.
          button->signal_clicked().connect(
              [button, slot] { closeSlotConfigPanel(*button, std::any(slot)); });
        }
        // Slots that cannot be selected are listed too, so positions here match what is shown.
        buttons_.push_back(button);
        auto* child = Gtk::make_managed<Gtk::FlowBoxChild>();
        child->add(*button);
        flow->add(*child);
      }
      list->pack_start(*flow, Gtk::PACK_SHRINK);
    }
    scroller->add(*list);
    body_.pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  }
  body_.show_all();
}

std::vector<std::string> ScheduleSlotPicker::shownTexts() const {
  return texts_;
}

Task<std::optional<SchedulingSlot>> showScheduleSlotPicker(Gtk::Widget& context,
                                                           ProviderContainer& container,
                                                           std::int64_t cartLoad, std::string kind,
                                                           std::vector<std::string> productIds,
                                                           std::string storeId) {
  ProviderContainer* owner = &container;
  // The builder owns its strings and product list and does not depend on this call's parameters.
  // The container is held by pointer and must outlive the panel.
  return showSlotConfigPanel<SchedulingSlot>(
      context, container,
      [owner, cartLoad, kind = std::move(kind), productIds = std::move(productIds),
       storeId = std::move(storeId)](Gtk::Widget&) -> Gtk::Widget* {
        auto* header = Gtk::make_managed<SelectionPanelHeader>("Para quando?");
        auto* picker =
            Gtk::make_managed<ScheduleSlotPicker>(*owner, storeId, kind, productIds, cartLoad);
        return Gtk::make_managed<SlotConfigScaffold>(*header, *picker);
      });
}

}  // namespace pdv
