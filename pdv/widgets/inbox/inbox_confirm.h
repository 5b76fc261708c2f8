#pragma once
// The inbox's yes/no question: "Cancelar" answers false, the filled button
// true; closing it any other way answers nothing. Each button carries the
// key its screen names.

#include <gtkmm.h>

#include <optional>
#include <string>

#include "base/async/task.h"

namespace pdv {

struct InboxConfirmText {
  std::string title;
  std::string message;
  std::string confirmLabel;
  std::string cancelKey;
  std::string confirmKey;
};

Task<std::optional<bool>> inboxConfirm(Gtk::Widget& context, InboxConfirmText text);

}  // namespace pdv
