/*
 * Runs the parts that the pick panels share: a step page swaps into the stack while the old one is
 * discarded, and Escape goes to the panel's own step handler first. Saving addresses is a
 * coroutine that turns a failed save into a result value, which toastIfUnsaved then shows, so a
 * caller awaits the save first and asks for the toast on its result.
 */
#include "pdv/pages/order_editor/selection/pick_panel.h"

#include "core/logging/logger.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/customer_repository.h"
#include "core/sync/server_clock.h"
#include "ui/overlay/overlay_host.h"
#include "ui/toast/toast_notifier.h"
#include "ui/widgets/widget_disposal.h"

namespace pdv {

Gtk::Button* pickTextButton(const std::string& text, const std::string& iconName) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name(iconName, Gtk::ICON_SIZE_BUTTON);
  content->pack_start(*icon, Gtk::PACK_SHRINK);
  content->pack_start(*Gtk::make_managed<Gtk::Label>(text), Gtk::PACK_SHRINK);
  button->add(*content);
  button->set_relief(Gtk::RELIEF_NONE);
  return button;
}

void showPickStep(Gtk::Stack& stack, Gtk::Widget* page, Gtk::Widget* old) {
  if (page != nullptr) {
    stack.add(*page);
    // The page has to be visible before the switch, because a GtkStack doesn't make a hidden child
    // its visible one.
    page->show_all();
    stack.set_visible_child(*page);
  } else {
    stack.set_visible_child("list");
  }
  if (old != nullptr) {
    discardWidgetLater(old);
  }
}

PickActionBar::PickActionBar(std::function<void()> onConfirm)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12) {
  get_style_context()->add_class("pdv-pick-bar");
  cancel_.set_hexpand(true);
  confirm_.set_hexpand(true);
  confirm_.get_style_context()->add_class("suggested-action");
  cancel_.signal_clicked().connect([this] { closeSlotConfigPanel(*this); });
  confirm_.signal_clicked().connect(std::move(onConfirm));
  pack_start(cancel_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(confirm_, Gtk::PACK_EXPAND_WIDGET);
  // show_all() skips this bar and so its two buttons as well, which is why reveal() has to show
  // them itself.
  set_no_show_all(true);
}

void PickActionBar::reveal(bool shown) {
  set_visible(shown);
  cancel_.show();
  confirm_.show();
}

sigc::connection connectPickBackKey(Gtk::Widget& panel, std::function<bool()> handleBack) {
  // get_toplevel() answers the outermost widget even outside a window, so the cast is what tells
  // whether there is one.
  auto* window = dynamic_cast<Gtk::Window*>(panel.get_toplevel());
  if (window == nullptr) {
    return {};
  }
  // The handler keeps a bare pointer to the panel, so the returned connection must be cut before
  // the panel is destroyed.
  Gtk::Widget* self = &panel;
  return window->signal_event().connect(
      [self, handleBack = std::move(handleBack)](GdkEvent* event) {
        if (event->type != GDK_KEY_PRESS || event->key.keyval != GDK_KEY_Escape ||
            !self->is_visible()) {
          return false;
        }
        OverlayHost* host = OverlayHost::of(*self);
        Gtk::Widget* top = host ? host->topmost() : nullptr;
        // Another overlay on top keeps its Escape. The panel counts as topmost when it is that
        // widget or sits inside it, and also when nothing is on top.
        if (host != nullptr && top != nullptr && !self->is_ancestor(*top) && top != self) {
          return false;
        }
        return handleBack();
      },
      false);
}

bool CustomerAddressSave::toastIfUnsaved(ProviderContainer& container) const {
  if (!failure && saved) {
    return false;
  }
  container.read(toastProvider.notifier())
      .error("Erro ao salvar: " + failure.value_or("cliente não salvo"));
  return true;
}

Task<CustomerAddressSave> saveCustomerAddresses(ProviderContainer& container,
                                                CustomerModel customer,
                                                std::vector<CustomerAddress> addresses,
                                                const char* loggerName) {
  customer.addresses = std::move(addresses);
  customer.updatedAt = ServerClock::now();
  // Copied because `customer` is moved into the save, while the warning below still needs the id.
  const std::string id = customer.id;
  std::shared_ptr<CustomerRepository> repository = container.read(customerRepositoryProvider);
  CustomerAddressSave result;
  try {
    Task<std::shared_ptr<CustomerModel>> saving = repository->saveCustomer(std::move(customer));
    result.saved = co_await std::move(saving);
  } catch (const std::exception& e) {
    result.failure = e.what();
    // `loggerName` is read after the suspension, so its text must outlive the whole save; a string
    // literal does.
    createLogger(loggerName)->warn("Address of customer {} was not saved", id);
  }
  co_return result;
}

}  // namespace pdv
