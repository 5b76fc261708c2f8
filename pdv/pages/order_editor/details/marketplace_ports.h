#pragma once
// What the order details and marketplace sections reach outside the
// editor: the system clipboard and the orders board's two marketplace
// drawers (the dispute and the 99Food cancellation request), each a
// provider the application or the board binds.

#include <gtkmm.h>

#include <functional>
#include <optional>
#include <string>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/order/order_model.h"

namespace pdv {

// Puts text on the clipboard; the real Gtk::Clipboard by default.
using ClipboardWriter = std::function<void(const std::string& text)>;
extern const Provider<ClipboardWriter> clipboardWriterProvider;

// Opens the board's dispute drawer for the order; completes when it
// closes. Until the board binds it, it opens nothing.
using DisputeDrawerOpener = std::function<Task<void>(Gtk::Widget& context, OrderModel order)>;
extern const Provider<DisputeDrawerOpener> handshakeDisputeDrawerProvider;

// Opens the board's drawer that answers a 99Food cancellation request;
// completes when it closes. Until the board binds it, it opens nothing.
using Food99CancelApplyDrawerOpener = std::function<Task<void>(
    Gtk::Widget& context, OrderModel order, std::optional<std::string> tabId)>;
extern const Provider<Food99CancelApplyDrawerOpener> food99CancelApplyDrawerProvider;

}  // namespace pdv
