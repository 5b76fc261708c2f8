/*
 * Draws the rows around an order and opens the order's conversation. The banner and the chip each
 * own a subscription set whose callback is their update(), and update() reads the providers
 * through that same set, so a change leads back to a redraw. The list of current items works
 * differently: it is built once from the lines it is given and follows no later change. The
 * functions at the end read the inbox setting once per call and pass it, or a set of callbacks, to
 * overloads that hold the actual rules.
 */
#include "pdv/pages/order_editor/widgets/order_tab_banners.h"

#include "pdv/pages/inbox/new_conversation_dialog.h"

#include "core/logging/logger.h"
#include "pdv/editor/current_order_items.h"
#include "pdv/editor/order_conversation.h"
#include "pdv/inbox/inbox_settings_notifier.h"
#include "pdv/order/open_orders_notifier.h"
#include "pdv/order/order_changed_remotely_notifier.h"
#include "pdv/pages/order_editor/shared/editor_navigation.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/router/pdv_routes.h"
#include "pdv/widgets/dialogs/widget_context.h"
#include "pdv/widgets/kit/order_tab_scope.h"
#include "ui/toast/toast_notifier.h"

namespace pdv {

namespace {

// Watches instead of reading, so the caller's set hears of later changes to the setting. A
// provider that throws counts as inbox off, which hides the chip instead of letting that exception
// leave update().
bool inboxEnabled(ProviderSubscriptionSet& watches) {
  try {
    return watches.watch(inboxSettingsProvider).enabled;
  } catch (const std::exception&) {
    return false;
  }
}

// One-time counterpart of inboxEnabled() for callers without a subscription set: nothing is called
// again when the setting changes. A failure also reads as off.
bool readInboxEnabled(ProviderContainer& container) {
  try {
    return container.read(inboxSettingsProvider).enabled;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

RemoteChangeBanner::RemoteChangeBanner(ProviderContainer& container, std::string tabId)
    : container_(container), tabId_(std::move(tabId)), watches_(container, [this] { update(); }) {
  ensureEditorStyle(container);
  set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_SLIDE_DOWN);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->get_style_context()->add_class("pdv-remote-banner");
  row->set_margin_start(16);
  row->set_margin_end(16);
  row->set_margin_top(8);
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("emblem-synchronizing-symbolic", Gtk::ICON_SIZE_BUTTON);
  row->pack_start(*icon, Gtk::PACK_SHRINK);
  auto* text = editorLabel("Este pedido foi alterado em outro dispositivo", {"title-small"});
  text->set_hexpand(true);
  text->set_ellipsize(Pango::ELLIPSIZE_END);
  row->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  reload_ = Gtk::make_managed<Gtk::Button>("Recarregar");
  reload_->get_style_context()->add_class("pdv-text");
  // A click handler cannot wait for a coroutine, so the reload is detached. The click itself does
  // not close the banner; that happens when the watched flag turns false and update() runs.
  reload_->signal_clicked().connect([this] {
    container_.read(orderChangedRemotelyProvider(tabId_).notifier()).reload().detach();
  });
  row->pack_start(*reload_, Gtk::PACK_SHRINK);
  dismiss_ = editorIconButton("window-close-symbolic", "Dispensar", 16);
  dismiss_->signal_clicked().connect(
      [this] { container_.read(orderChangedRemotelyProvider(tabId_).notifier()).dismiss(); });
  row->pack_start(*dismiss_, Gtk::PACK_SHRINK);
  add(*row);
  row->show_all();
  // Makes the first watch; until this call the banner is subscribed to nothing.
  update();
}

void RemoteChangeBanner::update() {
  // Starting from false means a failed watch closes the banner and leaves only a debug line in the
  // log.
  bool changed = false;
  try {
    changed = watches_.watch(orderChangedRemotelyProvider(tabId_));
  } catch (const std::exception& e) {
    createLogger("OrderEditor")->debug("Remote change watch unavailable: {}", e.what());
  }
  set_reveal_child(changed);
}

InboxReturnChip::InboxReturnChip(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0),
      container_(container),
      watches_(container, [this] { update(); }) {
  ensureEditorStyle(container);
  chip_.set_name("inbox-return-chip");
  chip_.get_style_context()->add_class("pdv-inbox-chip");
  label_.set_ellipsize(Pango::ELLIPSIZE_END);
  label_.set_max_width_chars(48);
  chip_.add(label_);
  chip_.set_halign(Gtk::ALIGN_START);
  chip_.set_margin_start(16);
  chip_.set_margin_top(8);
  // Keeps a show_all() on a parent from revealing the chip after update() has hidden it. Such a
  // call then skips the chip's contents too, which is why the label is shown by hand.
  chip_.set_no_show_all(true);
  label_.show();
  chip_.signal_clicked().connect([this] {
    if (conversationId_) {
      goToLocation(container_, PdvRoutes::inboxConversation(*conversationId_));
    }
  });
  pack_start(chip_, Gtk::PACK_SHRINK);
  // The scope is found once the chip is placed inside its tab.
  signal_hierarchy_changed().connect([this](Gtk::Widget*) { update(); });
  update();
}

void InboxReturnChip::update() {
  const OrderTabScope* scope = OrderTabScope::maybeOf(*this);
  // Both providers are watched before the early return below, so the chip stays subscribed while
  // it is hidden and can appear later, for example when the inbox is switched on.
  const OpenOrdersState& open = watches_.watch(openOrdersProvider);
  const bool enabled = inboxEnabled(watches_);
  std::optional<InboxLink> link;
  if (scope != nullptr) {
    for (const OrderTab& tab : open.tabs) {
      if (tab.id == scope->tabId()) {
        link = tab.inboxLink;
      }
    }
  }
  if (!link || !enabled) {
    // The id is dropped together with the chip, so the click handler never holds a conversation
    // the tab no longer links to.
    conversationId_.reset();
    chip_.hide();
    return;
  }
  conversationId_ = link->conversationId;
  label_.set_text("\u21A9 Conversa com " + link->title);
  chip_.show();
}

CurrentOrderItems::CurrentOrderItems(const std::vector<OrderItem>& items)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6) {
  const std::vector<CurrentOrderItemRow> rows = currentOrderItemRows(items);
  if (rows.empty()) {
    // Without rows the box hides and opts out of show_all(), so a parent showing its children
    // brings up neither heading nor frame.
    set_no_show_all(true);
    hide();
    return;
  }
  get_style_context()->add_class("pdv-current-items");
  pack_start(*editorLabel("Pedido atual", {"title-small", "bold"}), Gtk::PACK_SHRINK);
  for (const CurrentOrderItemRow& row : rows) {
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    auto* text = editorLabel(row.text, {"body-medium"});
    text->set_ellipsize(Pango::ELLIPSIZE_END);
    line->pack_start(*text, Gtk::PACK_SHRINK);
    if (row.isNew) {
      auto* badge = editorLabel("novo", {"pdv-discount-badge"});
      line->pack_start(*badge, Gtk::PACK_SHRINK);
    }
    pack_start(*line, Gtk::PACK_SHRINK);
    // Kept without the badge: a new line and an old one with the same text look alike in
    // rowTexts().
    rows_.push_back(row.text);
  }
}

namespace {

// The inbox's dialog, giving the started conversation in its stored form.
Task<std::optional<boost::json::object>> launchInboxNewConversation(
    Gtk::Widget& context, ProviderContainer& container, std::optional<std::string> initialPhone) {
  Task<std::optional<InboxConversation>> shown =
      showNewConversationDialog(context, container, std::move(initialPhone));
  const std::optional<InboxConversation> started = co_await std::move(shown);
  if (!started) {
    co_return std::nullopt;
  }
  co_return started->toJson();
}

}  // namespace

const Provider<NewConversationLauncher> newConversationLauncherProvider{
    "newConversationLauncherProvider", [](Ref& ref) -> NewConversationLauncher {
      // The launcher outlives this call and holds only a plain pointer, so the container must
      // still exist whenever the launcher runs.
      ProviderContainer* container = &ref.container();
      return [container](Gtk::Widget& context, std::optional<std::string> initialPhone)
                 -> Task<std::optional<boost::json::object>> {
        return launchInboxNewConversation(context, *container, std::move(initialPhone));
      };
    }};

bool canOpenOrderConversation(ProviderContainer& container, const OrderModel& order) {
  // Not recursion: the bool argument selects the overload that decides from plain values.
  return canOpenOrderConversation(readInboxEnabled(container), order);
}

bool orderConversationUsesInbox(ProviderContainer& container, const OrderModel& order) {
  return orderConversationUsesInbox(readInboxEnabled(container), order);
}

Task<void> openOrderConversation(Gtk::Widget& context, ProviderContainer& container,
                                 OrderModel order) {
  // This function is no coroutine: it prepares everything at once and returns the task of the
  // overload taking the steps. After this point the widget is reached only through the shared
  // `screen`, since it may be gone by the time a step runs.
  std::shared_ptr<WidgetContext> screen = WidgetContext::of(context);
  NewConversationLauncher launcher = container.read(newConversationLauncherProvider);
  ProviderContainer* app = &container;
  OrderConversationScreen steps{
      .mounted = [screen] { return screen->mounted(); },
      .go = [app](const std::string& location) { goToLocation(*app, location); },
      .newConversation =
          [screen, launcher](std::optional<std::string> phone) {
            Gtk::Widget* widget = screen->widget();
            // A widget that is gone or out of its window gives an already finished task with no
            // conversation, the same answer as a dialog closed without starting one.
            if (widget == nullptr || !screen->mounted()) {
              return ready(std::optional<boost::json::object>());
            }
            return launcher(*widget, std::move(phone));
          },
      .showError =
          [app](const std::string& message) {
            app->read(toastProvider.notifier()).error(message);
          }};
  return openOrderConversation(container, std::move(order), std::move(steps));
}

}  // namespace pdv
