/*
 * Opens order tabs from a conversation and moves the router to them. NewOrderButton::press()
 * brings back an unsaved draft when there is one; otherwise it runs the coroutine start(), which
 * finds or asks for the customer, opens a linked tab and fills it. OngoingOrderButton leads to the
 * draft, to a single order or to a menu of several, using openOrderFromConversation() for stored
 * orders. Both buttons rebuild their contents from watched providers. In each path the tab is
 * opened or made active before inboxGo() navigates.
 */
#include "pdv/pages/inbox/inbox_order_buttons.h"

#include "core/models/order/order_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/customer_repository.h"
#include "pdv/inbox/customer_summary_store.h"
#include "pdv/inbox/inbox_clock.h"
#include "pdv/inbox/inbox_controller.h"
#include "pdv/inbox/inbox_order_shortcuts.h"
#include "pdv/inbox/inbox_settings_notifier.h"
#include "pdv/inbox/inbox_texts.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/order/open_orders_notifier.h"
#include "pdv/pages/order_editor/selection/customer_selection_panel.h"
#include "pdv/router/pdv_routes.h"
#include "pdv/widgets/inbox/inbox_surface.h"

namespace pdv {

namespace {

Gtk::Label* orderButtonLabel(const std::string& text, Argb color) {
  auto* label = inboxLabel(text, {.color = color, .weight = 600}, true);
  return label;
}

void styleOutlined(Gtk::Button& button) {
  button.get_style_context()->add_class("pdv-outlined");
  inboxCompactButton(button);
}

}  // namespace

// A provider that throws and a null router both mean there is nowhere to navigate, and the call
// then does nothing. Navigation is detached, so callers continue without waiting for it.
void inboxGo(ProviderContainer& container, const std::string& location) {
  std::shared_ptr<Router> router;
  try {
    router = container.read(appRouterProvider);
  } catch (const std::exception&) {
    return;
  }
  if (router) {
    router->go(location).detach();
  }
}

// `withLink` decides only whether the tab carries the conversation's link; the route back to the
// conversation is passed either way. A conversation that isn't listed is linked under a general
// title.
void openOrderFromConversation(ProviderContainer& container, const std::string& conversationId,
                               const OrderModel& order, bool withLink) {
  std::optional<InboxLink> link;
  if (withLink) {
    const InboxState& list = container.read(inboxControllerProvider);
    const auto found = list.conversations.find(conversationId);
    link = inboxLinkFor(conversationId,
                        found == list.conversations.end() ? "Cliente" : inboxListTitle(found->second));
  }
  container.read(openOrdersProvider.notifier())
      .openExistingTab(order, std::move(link), PdvRoutes::inboxConversation(conversationId));
  inboxGo(container, PdvRoutes::order(order.id));
}

// ---- NewOrderButton ----

NewOrderButton::NewOrderButton(ProviderContainer& container, std::string conversationId,
                               bool fullWidth, bool compact)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0),
      container_(container),
      conversationId_(std::move(conversationId)),
      fullWidth_(fullWidth),
      compact_(compact),
      watches_(container, [this] { render(); }) {
  // The first draw also sets up the watches, since they are taken inside render().
  render();
}

void NewOrderButton::render() {
  const InboxState& list = watches_.watch(inboxControllerProvider);
  const auto& customer = watches_.watch(customerForConversationProvider(conversationId_));
  const InboxPalette palette = inboxPaletteOf(container_, &watches_);
  for (Gtk::Widget* child : get_children()) {
    remove(*child);
  }
  // The old button has just been removed, so the pointer is cleared before the early return.
  // Otherwise button() would go on handing out a widget that is no longer here.
  button_ = nullptr;
  const auto found = list.conversations.find(conversationId_);
  if (found == list.conversations.end()) {
    return;
  }
  std::optional<std::string> name;
  // Two tests are needed: the provider may have no value yet, and a value may still be a null
  // customer.
  if (const auto& value = customer.valueIfAny(); value && *value) {
    name = (*value)->name;
  }
  label_ = newOrderButtonLabel(found->second, name, compact_);
  auto* button = Gtk::make_managed<Gtk::Button>();
  if (fullWidth_) {
    button->set_name("inbox-card-new-order-button");
    button->get_style_context()->add_class("suggested-action");
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_halign(Gtk::ALIGN_CENTER);
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name("emblem-shared-symbolic", Gtk::ICON_SIZE_BUTTON);
    icon->set_pixel_size(18);
    row->pack_start(*icon, Gtk::PACK_SHRINK);
    row->pack_start(*orderButtonLabel(label_, InboxPalette::kOnActionColor), true, true);
    button->add(*row);
    button->set_hexpand(true);
    pack_start(*button, true, true);
  } else {
    button->set_name("inbox-new-order-button");
    styleOutlined(*button);
    auto* label = orderButtonLabel(label_, palette.accent);
    label->set_max_width_chars(28);
    button->add(*label);
    pack_start(*button, Gtk::PACK_SHRINK);
  }
  // The button is new on each draw, so its sensitivity has to come from busy_. A list change in
  // the middle of a press would otherwise bring back an enabled button.
  button->set_sensitive(!busy_);
  button->signal_clicked().connect([this] { press(); });
  button_ = button;
  show_all();
}

void NewOrderButton::press() {
  // press() is public and can be called without a click, so the insensitive button alone doesn't
  // keep a second run out.
  if (busy_) {
    return;
  }
  // A conversation never gets a second unsaved tab from here.
  const OngoingOrders ongoing =
      container_.read(ongoingOrdersForConversationProvider(conversationId_));
  // `ongoing` is a copy, so the draft's id can still be read for the route after setActive() has
  // run.
  if (ongoing.draft) {
    container_.read(openOrdersProvider.notifier()).setActive(ongoing.draft->id);
    inboxGo(container_, PdvRoutes::orderNew(ongoing.draft->id));
    return;
  }
  const InboxState& list = container_.read(inboxControllerProvider);
  // start() fetches the conversation with at(), which throws for an unknown id, so an unlisted one
  // stops here before busy_ is set.
  if (!list.conversations.contains(conversationId_)) {
    return;
  }
  // busy_ goes up before start() is called because, with a known customer, the coroutine reaches
  // its end without waiting for anything. Set afterwards, the flag would overwrite the reset and
  // stay on.
  busy_ = true;
  render();
  start(this, alive_.guard()).detach();
}

// The button may be destroyed while the customer panel is open, so `self` is used after that point
// only once the guard says it is alive. The container reference and the id are taken out first, so
// they don't depend on the button.
Task<void> NewOrderButton::start(NewOrderButton* self, AliveToken::Guard guard) {
  ProviderContainer& container = self->container_;
  const std::string conversationId = self->conversationId_;
  auto finish = [&] {
    if (guard.alive()) {
      self->busy_ = false;
      self->render();
    }
  };
  try {
    // A copy, because the list can change or lose this conversation while the panel is open.
    const InboxConversation conversation =
        container.read(inboxControllerProvider).conversations.at(conversationId);
    container.read(inboxControllerProvider.notifier()).remember(conversation);
    std::shared_ptr<CustomerModel> customer;
    if (const std::optional<std::string> tenant = container.read(sessionTenantIdProvider)) {
      customer = container.read(customerRepositoryProvider)
                     ->findForConversation(*tenant, conversation.customerLid,
                                           conversation.customerPhone);
    }
    if (!guard.alive()) {
      co_return;
    }
    std::optional<CustomerSelectionResult> chosen;
    // The panel is shown only when no customer was found, which includes having no tenant to
    // search under. A display name that is blank after trimming isn't offered as the new
    // customer's name.
    if (!customer) {
      CustomerSelectionPanel::Options options;
      if (std::string name = inboxTrim(conversation.displayName.value_or("")); !name.empty()) {
        options.newCustomerName = std::move(name);
      }
      options.newCustomerPhone = inboxCustomerFormPhone(conversation.customerPhone);
      Task<std::optional<CustomerSelectionResult>> asked =
          CustomerSelectionPanel::show(*self, container, std::move(options));
      chosen = co_await std::move(asked);
      // If the button went away in the meantime, no tab is opened, even if a customer was chosen.
      // busy_ went with the button, so finish() isn't needed.
      if (!guard.alive()) {
        co_return;
      }
    }
    // Dismissing the panel doesn't cancel the order: `chosen` is then empty, and the tab opens
    // with no customer set.
    const std::string tabId = container.read(openOrdersProvider.notifier())
                                  .openNewTab(inboxLinkFor(conversationId, inboxListTitle(conversation)),
                                              PdvRoutes::inboxConversation(conversationId));
    DraftOrderNotifier& draft = container.read(orderTabProvider(tabId).notifier());
    if (customer) {
      draft.setCustomer(*customer);
    } else if (chosen) {
      draft.setCustomerWithAddress(chosen->customer, chosen->address);
    }
    inboxGo(container, PdvRoutes::orderNew(tabId));
  } catch (...) {
    // A failure must also free the button, or it would stay disabled. The exception still goes on
    // to whoever handles the task.
    finish();
    throw;
  }
  finish();
}

// ---- OngoingOrderButton ----

OngoingOrderButton::OngoingOrderButton(ProviderContainer& container, std::string conversationId)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0),
      container_(container),
      conversationId_(std::move(conversationId)),
      watches_(container, [this] { render(); }) {
  render();
}

void OngoingOrderButton::render() {
  const bool enabled = watches_.watch(inboxEnabledProvider);
  const OngoingOrders& ongoing = watches_.watch(ongoingOrdersForConversationProvider(conversationId_));
  const InboxPalette palette = inboxPaletteOf(container_, &watches_);
  for (Gtk::Widget* child : get_children()) {
    remove(*child);
  }
  // button_ and text_ are reset before the early return, so a switched-off inbox or a missing text
  // leaves no button and no old text behind.
  button_ = nullptr;
  text_.clear();
  const std::optional<std::string> text = enabled ? ongoingOrderButtonText(ongoing) : std::nullopt;
  if (!text) {
    return;
  }
  text_ = *text;
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name("inbox-ongoing-order-button");
  styleOutlined(*button);
  auto* label = orderButtonLabel(text_, palette.accent);
  label->set_max_width_chars(32);
  button->add(*label);
  // The draft comes first, then a lone order, and a menu is built only for the remaining case.
  // Each handler captures its own id or shared pointer, since `ongoing` refers to the provider's
  // value and may change before the click.
  if (ongoing.draft) {
    const std::string tabId = ongoing.draft->id;
    button->signal_clicked().connect([this, tabId] {
      container_.read(openOrdersProvider.notifier()).setActive(tabId);
      inboxGo(container_, PdvRoutes::orderNew(tabId));
    });
  } else if (ongoing.orders.size() == 1) {
    const std::shared_ptr<OrderModel> order = ongoing.orders.front();
    button->signal_clicked().connect(
        [this, order] { openOrderFromConversation(container_, conversationId_, *order); });
  } else {
    // The menu isn't a child of the button, so menu_ has to own it. The next draw that needs a
    // menu replaces it.
    menu_ = std::make_unique<Gtk::Menu>();
    const date::time_zone* zone = container_.read(inboxClockProvider).zone();
    for (const std::shared_ptr<OrderModel>& order : ongoing.orders) {
      auto* item = Gtk::make_managed<Gtk::MenuItem>(ongoingOrderMenuText(*order, zone));
      item->set_name("ongoing-" + order->id);
      item->signal_activate().connect(
          [this, order] { openOrderFromConversation(container_, conversationId_, *order); });
      menu_->append(*item);
    }
    // For a Gtk::Menu this shows the items and not the menu itself, so get_visible() below still
    // tells whether it is popped up.
    menu_->show_all();
    // A second press closes the menu. It opens with its top left corner at the button's bottom
    // left.
    button->signal_clicked().connect([this, button] {
      if (menu_->get_visible()) {
        menu_->popdown();
      } else {
        menu_->popup_at_widget(button, Gdk::GRAVITY_SOUTH_WEST, Gdk::GRAVITY_NORTH_WEST, nullptr);
      }
    });
  }
  pack_start(*button, Gtk::PACK_SHRINK);
  show_all();
}

}  // namespace pdv
