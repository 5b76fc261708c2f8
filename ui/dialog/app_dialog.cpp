/*
 * Builds the application's dialogs: a framed box with header, scrolling body and optional action
 * row, or a plain scrolling page when asDialog is false. confirm() puts a message and two buttons
 * into such a frame, hands it to the OverlayHost and suspends until the host delivers a result;
 * the value a button passes to close() becomes the answer. The page form returns before header_
 * and title_ are set, which the focus and size handlers test for.
 */
#include "ui/dialog/app_dialog.h"

#include <algorithm>

#include "ui/overlay/overlay_host.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/accessible_roles.h"
#include "ui/widgets/keyboard_focus.h"

namespace pdv {

namespace {

// Managed, so the container it is packed into deletes it. A widget has only one parent, hence a
// new separator for each place.
Gtk::Separator* divider() {
  auto* separator = Gtk::manage(new Gtk::Separator(Gtk::ORIENTATION_HORIZONTAL));
  separator->get_style_context()->add_class("pdv-divider");
  return separator;
}

// The scrolling body of a dialog. GTK 3's scrolled window sizes itself
// from its child's height at the child's natural width, so text that wraps
// into more lines at the dialog's real width was cut at the bottom. This
// one asks for the child's height at the width it is given, up to the
// dialog's maximum, and scrolls only beyond that.
class DialogBody : public Gtk::ScrolledWindow {
 public:
  explicit DialogBody(int maxHeight) : maxHeight_(maxHeight) {
    set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    set_propagate_natural_height(true);
    set_max_content_height(maxHeight);
  }

 protected:
  // Makes GTK ask for a height at a known width, which is the question the override below answers.
  Gtk::SizeRequestMode get_request_mode_vfunc() const override {
    return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
  }

  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override {
    Gtk::ScrolledWindow::get_preferred_height_for_width_vfunc(width, minimum, natural);
    const Gtk::Widget* child = get_child();
    // Without a visible child the base class's figures stand.
    if (child == nullptr || !child->get_visible()) {
      return;
    }
    int childMinimum = 0;
    int childNatural = 0;
    child->get_preferred_height_for_width(width, childMinimum, childNatural);
    // With a maximum of 300, a child needing 180 at this width gets 180, and one needing 500 gets
    // 300 and scrolls. The outer max keeps the natural height from falling below the minimum, as
    // GTK requires.
    natural = std::max(minimum, std::min(childNatural, maxHeight_));
  }

  // GTK's scrolled window takes the focus itself when nothing inside it
  // can: a dialog of text and buttons then opened on a nameless scroll
  // pane instead of its first button. Text that fits is read with the
  // dialog (its message is the dialog's description) and is no stop of
  // Tab; text that scrolls keeps the stop, so the keys can scroll it.
  bool on_focus(Gtk::DirectionType direction) override {
    Glib::RefPtr<Gtk::Adjustment> adjustment = get_vadjustment();
    // Half a pixel of slack absorbs rounding: with a page of 300, content of 300.4 still fits and
    // content of 301 scrolls.
    const bool scrolls = adjustment && adjustment->get_upper() - adjustment->get_lower() >
                                           adjustment->get_page_size() + 0.5;
    if (scrolls) {
      return Gtk::ScrolledWindow::on_focus(direction);
    }
    // The pane itself can hold the focus although its text fits now; false tells GTK to look for
    // the next stop outside it.
    if (has_focus()) {
      return false;
    }
    Gtk::Widget* child = get_child();
    return child != nullptr && child->child_focus(direction);
  }

 private:
  int maxHeight_;
};

}  // namespace

// options_.content must be set, as both forms dereference it; icon and actions may be null. The
// parameter has been moved from, so the body reads options_ only.
AppDialog::AppDialog(AppDialogOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), options_(std::move(options)) {
  get_style_context()->add_class("pdv-app-dialog");
  // The page form has no header, width request or height limit; its body expands to fill the space
  // it is given.
  if (!options_.asDialog) {
    body_ = Gtk::manage(new Gtk::ScrolledWindow());
    body_->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    body_->set_vexpand(true);
    body_->add(*options_.content);
    pack_start(*body_, true, true);
    if (options_.actions) {
      pack_start(*divider(), false, false);
      options_.actions->get_style_context()->add_class("pdv-dialog-actions");
      pack_start(*options_.actions, false, false);
    }
    show_all();
    return;
  }
  get_style_context()->add_class("pdv-dialog");
  // A GTK size request is a lower bound, so the dialog is at least maxWidth wide; -1 leaves the
  // height to the content.
  set_size_request(options_.maxWidth, -1);

  header_ = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0));
  Gtk::Box* header = header_;
  header->get_style_context()->add_class("pdv-dialog-header");
  if (options_.icon) {
    options_.icon->set_margin_end(8);
    header->pack_start(*options_.icon, false, false);
  }
  title_ = Gtk::manage(new Gtk::Label(options_.title));
  title_->set_xalign(0);
  title_->set_hexpand(true);
  title_->set_line_wrap(true);
  title_->get_style_context()->add_class("bold");
  title_->get_style_context()->add_class("title-large");
  header->pack_start(*title_, true, true);
  exposeAsDialog(*this, *title_);
  close_ = Gtk::manage(new Gtk::Button());
  close_->set_image_from_icon_name("window-close-symbolic", Gtk::ICON_SIZE_BUTTON);
  close_->set_relief(Gtk::RELIEF_NONE);
  setIconTooltip(*close_, "Fechar");
  close_->get_style_context()->add_class("pdv-icon-button");
  close_->set_valign(Gtk::ALIGN_CENTER);
  // onClose replaces the default entirely: closeRoute() is not called then, so the callback has to
  // close the dialog itself if it is to go away.
  close_->signal_clicked().connect([this] {
    if (options_.onClose) {
      options_.onClose();
    } else {
      closeRoute();
    }
  });
  header->pack_start(*close_, false, false);
  pack_start(*header, false, false);
  pack_start(*divider(), false, false);

  body_ = Gtk::manage(new DialogBody(options_.maxHeight));
  body_->add(*options_.content);
  pack_start(*body_, true, true);
  if (options_.actions) {
    pack_start(*divider(), false, false);
    options_.actions->get_style_context()->add_class("pdv-dialog-actions");
    pack_start(*options_.actions, false, false);
  }
  show_all();
}

bool AppDialog::on_focus(Gtk::DirectionType direction) {
  // Arrow keys, and the page form with its null header_, keep GTK's own focus order.
  if (header_ == nullptr ||
      (direction != Gtk::DIR_TAB_BACKWARD && direction != Gtk::DIR_TAB_FORWARD)) {
    return Gtk::Box::on_focus(direction);
  }
  // The header is listed last although it is packed first, so the close button does not come ahead
  // of the body and the actions.
  return focusThroughParts(*this, {body_, options_.actions, header_}, direction);
}

// Closes without passing an answer, unlike the buttons of confirm(). Does nothing when the dialog
// is not inside an OverlayHost.
void AppDialog::closeRoute() {
  if (auto* host = OverlayHost::of(*this)) {
    host->close(*this);
  }
}

void AppDialog::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  if (!title_) {
    return;
  }
  // The window's width decides here, not the dialog's own allocation.
  const int windowWidth = get_toplevel()->get_allocated_width();
  const bool narrow = windowWidth < kNarrowWidth;
  // Style classes change only when the threshold is crossed. A new title size can queue another
  // allocation, so restyling on each one could keep the layout from settling.
  if (narrow_ == narrow) {
    return;
  }
  narrow_ = narrow;
  auto style = title_->get_style_context();
  style->remove_class(narrow ? "title-large" : "title-medium");
  style->add_class(narrow ? "title-medium" : "title-large");
}

// Gives true or false for the two buttons, and nullopt when the host returns no answer or context
// has no OverlayHost, in which case nothing is shown.
Task<std::optional<bool>> AppDialog::confirm(Gtk::Widget& context, std::string title,
                                             std::string message, std::string confirmLabel,
                                             std::string cancelLabel, Gtk::Widget* icon,
                                             bool isDangerous, bool barrierDismissible) {
  OverlayHost* host = OverlayHost::of(context);
  if (host == nullptr) {
    co_return std::nullopt;
  }
  auto* text = Gtk::manage(new Gtk::Label(message));
  text->set_line_wrap(true);
  text->set_xalign(0);
  text->set_max_width_chars(40);
  text->get_style_context()->add_class("pdv-dialog-message");
  text->get_style_context()->add_class("body-large");

  auto* actions = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  actions->set_halign(Gtk::ALIGN_END);
  auto* cancel = Gtk::manage(new Gtk::Button(cancelLabel));
  cancel->set_name("confirm-cancel");
  cancel->get_style_context()->add_class("pdv-text");
  auto* ok = Gtk::manage(new Gtk::Button(confirmLabel));
  ok->set_name("confirm-ok");
  ok->get_style_context()->add_class("pdv-filled");
  if (isDangerous) {
    ok->get_style_context()->add_class("pdv-danger");
  }
  actions->pack_start(*cancel, false, false);
  actions->pack_start(*ok, false, false);

  AppDialogOptions frame;
  frame.title = std::move(title);
  frame.content = text;
  frame.actions = actions;
  frame.icon = icon;
  frame.maxWidth = 400;
  frame.maxHeight = 300;
  auto* dialog = Gtk::manage(new AppDialog(std::move(frame)));
  dialog->set_name("confirm-dialog");
  describeDialog(*dialog, *text);
  // The answer travels as a std::any that must hold exactly a bool: the any_cast<bool> at the end
  // throws std::bad_any_cast for another type, such as an int.
  cancel->signal_clicked().connect([host, dialog] { host->close(*dialog, std::any(false)); });
  ok->signal_clicked().connect([host, dialog] { host->close(*dialog, std::any(true)); });

  DialogOptions options;
  options.barrierDismissible = barrierDismissible;
  Task<OverlayHost::Result> shown = host->showDialog(dialog, options);
  // Done before suspending, since after the co_await the dialog has already been answered. It
  // relies on showDialog() having placed the dialog in the window, as a widget outside one cannot
  // take the focus.
  ok->grab_focus();
  OverlayHost::Result answer = co_await std::move(shown);
  if (!answer) {
    co_return std::nullopt;
  }
  co_return std::any_cast<bool>(*answer);
}

// Pairs a cancel button with a confirm button that holds icon, spinner and label side by side;
// setLoading() then picks which of icon and spinner is visible.
DialogActionButtons::DialogActionButtons(Options options)
    : DialogButtonRow(Gtk::ALIGN_END, 8), options_(std::move(options)) {
  cancel_.set_label(options_.cancelLabel);
  cancel_.get_style_context()->add_class("pdv-text");
  confirm_.get_style_context()->add_class("pdv-filled");
  if (options_.destructive) {
    confirm_.get_style_context()->add_class("pdv-danger");
  }
  icon_.set_from_icon_name(options_.confirmIcon, Gtk::ICON_SIZE_BUTTON);
  spinner_.set_size_request(20, 20);
  confirmText_.set_text(options_.confirmLabel);
  confirmContent_.pack_start(icon_, false, false);
  confirmContent_.pack_start(spinner_, false, false);
  confirmContent_.pack_start(confirmText_, false, false);
  confirm_.add(confirmContent_);
  cancel_.signal_clicked().connect([this] {
    // The flag is read at click time, so a later setLoading() applies to these handlers too. It
    // also stops a click emitted from code, which an insensitive button would still deliver.
    // Either callback may be empty.
    if (!options_.loading && options_.onCancel) {
      options_.onCancel();
    }
  });
  confirm_.signal_clicked().connect([this] {
    if (!options_.loading && options_.onConfirm) {
      options_.onConfirm();
    }
  });
  add(cancel_);
  add(confirm_);
  // Enter in the dialog's fields is the confirm button.
  OverlayHost::markMainAction(confirm_);
  show_all();
  // Has to follow show_all(), which would otherwise leave icon and spinner visible together.
  setLoading(options_.loading);
}

// Keeps the flag, both buttons and the spinner in step. Cancel is disabled as well, so neither
// button can be used while loading.
void DialogActionButtons::setLoading(bool loading) {
  options_.loading = loading;
  cancel_.set_sensitive(!loading);
  confirm_.set_sensitive(!loading);
  icon_.set_visible(!loading);
  spinner_.set_visible(loading);
  if (loading) {
    spinner_.start();
  } else {
    spinner_.stop();
  }
}

}  // namespace pdv
