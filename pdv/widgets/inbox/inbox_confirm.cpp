/*
 * Asks a yes/no question in a dialog on the overlay host above a widget and returns the answer
 * through a coroutine. Each button closes the dialog with a bool wrapped in std::any; the
 * coroutine waits for that result and unwraps it.
 */
#include "pdv/widgets/inbox/inbox_confirm.h"

#include <any>

#include "ui/dialog/app_dialog.h"
#include "ui/overlay/overlay_host.h"

namespace pdv {

Task<std::optional<bool>> inboxConfirm(Gtk::Widget& context, InboxConfirmText text) {
  OverlayHost* host = OverlayHost::of(context);
  if (host == nullptr) {
    co_return std::nullopt;
  }
  auto* message = Gtk::make_managed<Gtk::Label>(text.message);
  message->set_line_wrap(true);
  message->set_xalign(0);
  message->set_max_width_chars(44);
  message->get_style_context()->add_class("body-large");

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  auto* cancel = Gtk::make_managed<Gtk::Button>("Cancelar");
  cancel->set_name(text.cancelKey);
  cancel->get_style_context()->add_class("pdv-text");
  auto* ok = Gtk::make_managed<Gtk::Button>(text.confirmLabel);
  ok->set_name(text.confirmKey);
  ok->get_style_context()->add_class("pdv-filled");
  actions->pack_start(*cancel, false, false);
  actions->pack_start(*ok, false, false);

  AppDialogOptions frame;
  frame.title = text.title;
  frame.content = message;
  frame.actions = actions;
  frame.maxWidth = 420;
  frame.maxHeight = 320;
  auto* dialog = Gtk::make_managed<AppDialog>(std::move(frame));
  dialog->set_name("inbox-confirm-dialog");
  cancel->signal_clicked().connect([host, dialog] { host->close(*dialog, std::any(false)); });
  ok->signal_clicked().connect([host, dialog] { host->close(*dialog, std::any(true)); });
  Task<OverlayHost::Result> shown = host->showDialog(dialog, DialogOptions{});
  // Focus is asked for before the wait below, because the coroutine goes no further until the
  // dialog has closed.
  ok->grab_focus();
  OverlayHost::Result answer = co_await std::move(shown);
  // A dialog closed without a value gives the same nullopt as a missing host, so callers can't
  // tell the two apart.
  if (!answer) {
    co_return std::nullopt;
  }
  // The cast needs exactly a bool and throws on any other type, so both buttons must keep storing
  // a plain bool.
  co_return std::any_cast<bool>(*answer);
}

}  // namespace pdv
