/*
 * Shows a running synchronisation: mascot, brand, progress bar, status line, count and error.
 * SyncProgressPage watches the session and connection states and hands both to SyncProgressScreen,
 * which turns them into one view model and draws only from that. The constructor and update() both
 * finish through setIcon() and apply(), so the first frame and later ones follow the same rules.
 * The status line alternates between two rows, so that a new text can fade in over the old one.
 */
#include "pdv/pages/sync/sync_progress_screen.h"

#include "core/sync/sync_providers.h"
#include "pdv/session/sync_progress_celebration_notifier.h"
#include "ui/widgets/state_panels.h"

namespace pdv {

// One of the two rows that take turns. iconSlot holds either `icon` or `ring`, whichever setIcon()
// put there last; `ring` exists only while progress is shown.
struct SyncProgressScreen::StatusRow {
  Gtk::Box box{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Box iconSlot;
  Gtk::Image icon;
  std::unique_ptr<InlineLoadingIcon> ring;
  Gtk::Label text;
};

// mascot_ is built from view_, so view_ must stay declared before it in the class: members are
// initialised in the order of declaration, not in the order of this list.
SyncProgressScreen::SyncProgressScreen(ProviderContainer& container, Scheduler& scheduler,
                                       const SyncSessionState& sessionState,
                                       SyncConnectionState connectionState,
                                       std::function<void()> onCelebrationComplete)
    : AuthBackdrop(container, true),
      scheduler_(scheduler),
      view_(SyncProgressViewModel::of(sessionState, connectionState)),
      mascot_(container, scheduler, view_.working, view_.ready, view_.failed,
              std::move(onCelebrationComplete)),
      brand_(container, 0) {
  set_name("sync-progress-screen");

  column_.set_halign(Gtk::ALIGN_CENTER);
  column_.set_valign(Gtk::ALIGN_CENTER);
  column_.set_size_request(400, -1);
  column_.set_margin_top(24);
  column_.set_margin_bottom(24);
  mascot_.set_halign(Gtk::ALIGN_CENTER);
  column_.pack_start(mascot_, false, false);
  column_.pack_start(brand_, false, false);

  barBox_.set_margin_top(64);
  bar_.get_style_context()->add_class("pdv-sync-bar");
  // Each pulse moves the block by 0.08 of the bar; at the 100 ms interval used in apply() that is
  // 0.8 of the bar per second.
  bar_.set_pulse_step(0.08);
  barBox_.pack_start(bar_, false, false);
  column_.pack_start(barBox_, false, false);

  statusStack_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_CROSSFADE);
  statusStack_.set_transition_duration(kStatusFadeMs);
  // Lets the stack take the height of the row on show, so a long text that once wrapped in the
  // other row leaves no gap.
  statusStack_.set_homogeneous(false);
  statusStack_.set_margin_top(24);
  for (int i = 0; i < 2; ++i) {
    rows_[i] = std::make_unique<StatusRow>();
    auto& row = *rows_[i];
    row.box.set_halign(Gtk::ALIGN_CENTER);
    row.iconSlot.set_valign(Gtk::ALIGN_CENTER);
    row.box.pack_start(row.iconSlot, false, false);
    row.text.get_style_context()->add_class("body-large");
    row.text.set_line_wrap(true);
    row.text.set_justify(Gtk::JUSTIFY_CENTER);
    row.box.pack_start(row.text, false, false);
    statusStack_.add(row.box, "row" + std::to_string(i));
  }
  column_.pack_start(statusStack_, false, false);

  count_.set_margin_top(16);
  count_.get_style_context()->add_class("body-medium");
  count_.get_style_context()->add_class("pdv-outline-text");
  column_.pack_start(count_, false, false);
  error_.set_margin_top(16);
  error_.set_line_wrap(true);
  error_.set_justify(Gtk::JUSTIFY_CENTER);
  error_.get_style_context()->add_class("body-small");
  error_.get_style_context()->add_class("pdv-sync-error");
  column_.pack_start(error_, false, false);

  // Shown or hidden by the state only, also when a parent shows all.
  count_.set_no_show_all(true);
  error_.set_no_show_all(true);
  barBox_.set_no_show_all(true);
  // show_all() does not descend into barBox_, which is excluded from it above, so the bar has to
  // be shown by itself or the box would appear empty.
  bar_.show();
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.add(column_);
  setContent(scroller_);
  // Must come before set_visible_child(), because a stack does not switch to a child that is still
  // hidden.
  show_all();
  rows_[currentRow_]->text.set_text(view_.statusText);
  setIcon(*rows_[currentRow_]);
  statusStack_.set_visible_child(rows_[currentRow_]->box);
  apply();
}

// Defined here, where StatusRow is a complete type, as destroying the unique_ptrs in rows_
// requires.
SyncProgressScreen::~SyncProgressScreen() = default;

// Refers to the row on show now; after an update() with a new text the same reference names the
// row that faded out.
Gtk::Label& SyncProgressScreen::statusLabel() {
  return rows_[currentRow_]->text;
}

// Only a changed status text swaps the rows: currentRow_ goes 0, 1, 0 and so on. When just the
// count or the progress moves, the row stays and nothing fades.
void SyncProgressScreen::update(const SyncSessionState& sessionState,
                                SyncConnectionState connectionState) {
  const auto previous = view_.statusText;
  view_ = SyncProgressViewModel::of(sessionState, connectionState);
  if (view_.statusText != previous) {
    // The old row fades out while the new one fades in.
    currentRow_ = 1 - currentRow_;
    rows_[currentRow_]->text.set_text(view_.statusText);
    statusStack_.set_visible_child(rows_[currentRow_]->box);
  }
  // Comes after the swap, so the row that is fading out keeps the icon that belonged to its text.
  setIcon(*rows_[currentRow_]);
  apply();
  mascot_.setInputs(view_.working, view_.ready, view_.failed);
}

// Rows are used again and again, so the slot is emptied and the classes of every case are removed
// first; otherwise an earlier error would still colour a later text. The ring leaves the slot
// before it is destroyed.
void SyncProgressScreen::setIcon(StatusRow& row) {
  for (auto* child : row.iconSlot.get_children()) {
    row.iconSlot.remove(*child);
  }
  row.ring.reset();
  auto text = row.text.get_style_context();
  text->remove_class("pdv-sync-error");
  auto icon = row.icon.get_style_context();
  icon->remove_class("pdv-sync-error");
  icon->remove_class("pdv-sync-done");
  switch (view_.icon) {
    case SyncProgressViewModel::Icon::error:
      row.icon.set_from_icon_name("dialog-error-symbolic", Gtk::ICON_SIZE_BUTTON);
      row.icon.set_pixel_size(20);
      icon->add_class("pdv-sync-error");
      text->add_class("pdv-sync-error");
      row.iconSlot.pack_start(row.icon, false, false);
      break;
    case SyncProgressViewModel::Icon::progress:
      row.ring = std::make_unique<InlineLoadingIcon>(16, AppPalette::accent);
      row.iconSlot.pack_start(*row.ring, false, false);
      break;
    case SyncProgressViewModel::Icon::done:
      row.icon.set_from_icon_name("emblem-ok-symbolic", Gtk::ICON_SIZE_BUTTON);
      row.icon.set_pixel_size(20);
      icon->add_class("pdv-sync-done");
      row.iconSlot.pack_start(row.icon, false, false);
      break;
  }
  // A newly made ring starts hidden, and the constructor's show_all() does not cover widgets added
  // later.
  row.iconSlot.show_all();
}

void SyncProgressScreen::apply() {
  barBox_.set_visible(view_.bar != SyncProgressViewModel::Bar::hidden);
  if (view_.bar == SyncProgressViewModel::Bar::determinate) {
    // A pulse still running would throw the bar back into its moving-block mode right after the
    // fraction is set.
    pulse_.cancel();
    bar_.set_fraction(view_.progress);
  } else if (view_.bar == SyncProgressViewModel::Bar::indeterminate && !pulse_.active()) {
    // Started only when no timer is active, so repeated updates neither stack timers nor disturb
    // the rhythm of the running one.
    pulse_ = scheduler_.every(std::chrono::milliseconds(100), [this] { bar_.pulse(); });
  } else if (view_.bar == SyncProgressViewModel::Bar::hidden) {
    pulse_.cancel();
  }
  // The text is cleared along with the hiding, so no old count stays in the label.
  count_.set_visible(view_.countText.has_value());
  count_.set_text(view_.countText.value_or(""));
  error_.set_visible(view_.errorText.has_value());
  error_.set_text(view_.errorText.value_or(""));
}

namespace {

// Follows the engine's state for the screen.
class SyncProgressPage : public Gtk::Box {
 public:
  SyncProgressPage(ProviderContainer& container, Scheduler& scheduler)
      : container_(container), watches_(container, [this] { refresh(); }) {
    set_name("page /sync");
    // Captures the container and not the page, so the callback depends only on the container's
    // lifetime.
    auto complete = [&container] {
      container.read(syncProgressCelebrationProvider.notifier()).complete();
    };
    screen_ = std::make_unique<SyncProgressScreen>(
        container, scheduler, watches_.watch(syncSessionStateProvider),
        watches_.watch(connectionStateProvider), complete);
    pack_start(*screen_, true, true);
    show_all();
  }

 private:
  void refresh() {
    // Reads both states whichever of them changed, so the view model is always made from a current
    // pair.
    screen_->update(watches_.watch(syncSessionStateProvider),
                    watches_.watch(connectionStateProvider));
  }

  ProviderContainer& container_;
  ProviderSubscriptionSet watches_;
  std::unique_ptr<SyncProgressScreen> screen_;
};

}  // namespace

// The managed page belongs to the container it is added to; the caller has to put it into one.
Gtk::Widget* buildSyncProgressPage(ProviderContainer& container, Scheduler& scheduler) {
  return Gtk::manage(new SyncProgressPage(container, scheduler));
}

}  // namespace pdv
