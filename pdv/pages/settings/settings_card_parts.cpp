/*
 * Builds the shared pieces of a settings row and runs the rebuild cycle of a card. A card's
 * refresh() asks the derived class for a key of what it shows; a new key, or a forced call,
 * empties the column and has build() fill it again. Failed writes come back into the same cycle:
 * runWrite() logs them, reportFailure() shows a toast and queues a forced refresh. The widgets the
 * helpers return are managed, so whatever they are packed into owns them, and they last only until
 * the next rebuild.
 */
#include "pdv/pages/settings/settings_card_parts.h"

#include "base/error_text.h"
#include "core/logging/logger.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "ui/widgets/accessible_state.h"
#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/state_panels.h"
#include "ui/widgets/widget_walk.h"

namespace pdv {

namespace {

// The switch, drop-down or entry of a settings row, if it has one.
Gtk::Widget* rowField(Gtk::Widget& row) {
  // The casts accept derived classes too, so the ComboBoxText of settingsDropDown() counts as a
  // ComboBox. A row whose control is a plain button finds nothing and gets no label link.
  return findWidget<Gtk::Widget>(row, [](Gtk::Widget& widget) {
    return dynamic_cast<Gtk::Switch*>(&widget) != nullptr ||
           dynamic_cast<Gtk::ComboBox*>(&widget) != nullptr ||
           dynamic_cast<Gtk::Entry*>(&widget) != nullptr;
  });
}

}  // namespace

Gtk::Box* settingsRow(const std::string& iconName, const std::string& title,
                      const std::string& description, Gtk::Widget* control, Gtk::Widget* below,
                      Argb iconColour) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  auto* square = Gtk::make_managed<Gtk::Box>();
  square->set_valign(Gtk::ALIGN_START);
  styleWidget(*square, "background-color: " + argbToCss(iconColour, 10) +
                           "; border-radius: 8px; padding: 8px;");
  square->pack_start(*makeIcon(iconName, 20, iconColour), false, false);
  row->pack_start(*square, false, false);

  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* titleLabel = makeLabel(title, {"title-small"});
  styleWidget(*titleLabel, "font-weight: bold;");
  texts->pack_start(*titleLabel, false, false);
  auto* descriptionLabel = makeLabel(description, {"body-small"});
  styleWidget(*descriptionLabel, "color: " + argbToCss(AppPalette::mutedText) + ";");
  texts->pack_start(*descriptionLabel, false, false);
  if (below != nullptr) {
    texts->pack_start(*below, false, false);
  }
  row->pack_start(*texts, true, true);
  if (control != nullptr) {
    control->set_valign(Gtk::ALIGN_CENTER);
    row->pack_start(*control, false, false);
  }
  // The row's switch or drop-down (at the end or under the texts) is read
  // by the row's title, not as a bare switch or by the entry it shows.
  for (Gtk::Widget* area : {control, below}) {
    // `control` is tried before `below` and the loop stops at the first field found, so the title
    // names one field even when both areas hold one.
    if (Gtk::Widget* field = area != nullptr ? rowField(*area) : nullptr) {
      labelField(*titleLabel, *field);
      atk_object_set_description(gtk_widget_get_accessible(field->gobj()), description.c_str());
      break;
    }
  }
  return row;
}

Gtk::Widget* settingsDivider(int space) {
  auto* line = Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL);
  line->set_margin_top(space);
  line->set_margin_bottom(space);
  return line;
}

Gtk::Switch* settingsSwitch(const std::string& name, bool active,
                            std::function<void(bool)> onChange) {
  auto* control = Gtk::make_managed<Gtk::Switch>();
  control->set_name(name);
  // Set before the handler is connected, so the starting value does not reach `onChange` and is
  // not written back. A later set_active() from code that changes the value does reach it.
  control->set_active(active);
  control->property_active().signal_changed().connect(
      [control, onChange = std::move(onChange)] { onChange(control->get_active()); });
  return control;
}

Gtk::ComboBoxText* settingsDropDown(const std::string& name,
                                    const std::vector<std::string>& entries, int selected,
                                    std::function<void(int)> onChoose) {
  auto* combo = Gtk::make_managed<Gtk::ComboBoxText>();
  combo->set_name(name);
  for (const std::string& entry : entries) {
    combo->append(entry);
  }
  // An index outside the list, such as -1 or 3 with three entries, leaves the drop-down with
  // nothing chosen. Like the switch, it is set before the handler is connected.
  if (selected >= 0 && selected < static_cast<int>(entries.size())) {
    combo->set_active(selected);
  }
  combo->set_hexpand(true);
  combo->signal_changed().connect([combo, onChoose = std::move(onChoose)] {
    // GTK gives -1 when no row is active; that is not a choice and is not passed on.
    const int index = combo->get_active_row_number();
    if (index >= 0) {
      onChoose(index);
    }
  });
  return combo;
}

void ellipsizeButtonText(Gtk::Button& button) {
  walkWidgets(button, [](Gtk::Widget& widget) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) {
      label->set_ellipsize(Pango::ELLIPSIZE_END);
    }
    return WidgetWalk::descend;
  });
}

// Only the empty frame is made here. watchState() and build() are pure virtual and cannot reach
// the derived class from this constructor.
SettingsCard::SettingsCard(ProviderContainer& container, const std::string& name)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      watches_(container, [this] { refresh(); }) {
  set_name(name);
  pack_start(*Gtk::make_managed<GlassCard>(column_, 16, 8), false, false);
}

SettingsCard::~SettingsCard() = default;

void SettingsCard::refresh(bool force) {
  std::string key = watchState();
  // `shown_` starts without a value, which equals no string, so the first call builds even when
  // the key is empty.
  if (!force && shown_ == key) {
    return;
  }
  shown_ = std::move(key);
  // The control the operator just used is made again with the card: the
  // keyboard stays on the new one (by its name, else by its place), so a
  // second Space toggles the same switch again.
  const std::optional<FocusMark> focused = markFocus(column_);
  for (Gtk::Widget* child : column_.get_children()) {
    column_.remove(*child);  // managed: removing it destroys it
  }
  build(column_);
  // Must come before the focus is restored, as a hidden widget cannot take it. It also shows
  // whatever build() hid, unless that widget is marked no-show-all.
  column_.show_all();
  if (focused) {
    restoreFocus(column_, *focused);
  }
}

void SettingsCard::reportFailure(const std::string& message) {
  toastsOf(container_).error(message);
  // Two failures before the idle call runs give two toasts but one rebuild.
  if (rebuildQueued_) {
    return;
  }
  rebuildQueued_ = true;
  // Never inside the handler of the control that is about to be replaced.
  AliveToken::Guard alive = alive_.guard();
  Glib::signal_idle().connect_once([this, alive] {
    if (alive.alive()) {
      rebuildQueued_ = false;
      // Forced, because a failed write may leave the key as it was; a plain refresh would then
      // return early and leave the switch in the position that was not stored.
      refresh(true);
    }
  });
}

void SettingsCard::runWrite(const std::string& what, std::function<Task<void>()> write) {
  const std::string failureText = "Não foi possível salvar a preferência.";
  Task<void> writing;
  try {
    // `write` can fail before it hands back a task or later inside the task. The first case ends
    // in the catch below, the second in onComplete().
    writing = write();
  } catch (const std::exception& error) {
    createLogger("SettingsPage")->error("{} not stored: {}", what, error.what());
    reportFailure(failureText);
    return;
  }
  AliveToken::Guard alive = alive_.guard();
  std::move(writing).onComplete([this, alive, what, failureText](TaskResult<void> done) {
    if (done) {
      return;
    }
    createLogger("SettingsPage")->error("{} not stored: {}", what, errorText(done.error()));
    // The card may be gone by the time the task ends, so `this` is used only after this check; the
    // log line needs only the captured copies.
    if (alive.alive()) {
      reportFailure(failureText);
    } else {
      createLogger("SettingsPage")->debug("card gone before the failure of {}", what);
    }
  });
}

std::vector<std::string> SettingsCard::shownTexts() const {
  return shownLabelTexts(const_cast<Gtk::Box&>(column_));
}

// The search starts at the column, not at the card itself. The pointer is good only until the next
// rebuild, so look the widget up again rather than keep it.
Gtk::Widget* SettingsCard::find(const std::string& name) const {
  return findWidget<Gtk::Widget>(const_cast<Gtk::Box&>(column_),
                                 [&name](Gtk::Widget& widget) { return widget.get_name() == name; });
}

}  // namespace pdv
