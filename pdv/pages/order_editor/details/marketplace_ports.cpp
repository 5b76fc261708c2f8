/*
 * Supplies the default value of each marketplace port. The clipboard writer uses the real GTK
 * clipboard, while the two drawer openers just log the order id.
 */
#include "pdv/pages/order_editor/details/marketplace_ports.h"

#include "core/logging/logger.h"

namespace pdv {

const Provider<ClipboardWriter> clipboardWriterProvider{
    "clipboardWriterProvider", [](Ref&) -> ClipboardWriter {
      return [](const std::string& text) { Gtk::Clipboard::get()->set_text(text); };
    }};

const Provider<DisputeDrawerOpener> handshakeDisputeDrawerProvider{
    "handshakeDisputeDrawerProvider", [](Ref&) -> DisputeDrawerOpener {
      return [](Gtk::Widget&, OrderModel order) {
        createLogger("OrderEditor")->info("No dispute drawer in this build: {}", order.id);
        // There is no drawer to wait for, so the caller gets a task with nothing pending and can
        // await or detach it as usual.
        return ready();
      };
    }};

const Provider<Food99CancelApplyDrawerOpener> food99CancelApplyDrawerProvider{
    "food99CancelApplyDrawerProvider", [](Ref&) -> Food99CancelApplyDrawerOpener {
      return [](Gtk::Widget&, OrderModel order, std::optional<std::string>) {
        createLogger("OrderEditor")
            ->info("No 99Food cancellation drawer in this build: {}", order.id);
        return ready();
      };
    }};

}  // namespace pdv
