#pragma once
// The card of one order on the board, and the row of quick-action buttons
// under it. A card is built once per order and then updated in place: a
// new copy of the order, a tick of the store clock or a change of route
// selection redraws its content; its pulse and shake keep running.

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <optional>

#include "base/async/subscription.h"
#include "base/providers/providers.h"
#include "core/models/order/order_model.h"
#include "core/theme/app_palette.h"
#include "pdv/board/order_card_rules.h"
#include "pdv/workflow/order_quick_actions.h"
#include "ui/dialog/dialog_button_row.h"

namespace pdv {

using QuickActionCallback = std::function<void(const OrderModel&, OrderQuickAction)>;

// The buttons of an order's quick actions, the primary one at the right end;
// on a narrow card they wrap onto further lines, each pushed to the right.
// Empty during route assembly or when the order offers none.
class OrderQuickActionsRow : public DialogButtonRow {
 public:
  OrderQuickActionsRow(ProviderContainer& container, OrderModel order,
                       QuickActionCallback onAction);
  void setOrder(OrderModel order);
  // The buttons shown, left to right.
  std::vector<Gtk::Button*> buttons() const;

 private:
  void rebuild();
  void rebuildButtons();
  // The buttons shown stay while only the order's running action comes or
  // goes: they turn insensitive and the main one shows a spinner.
  void showBusy(bool busy);

  ProviderContainer& container_;
  OrderModel order_;
  QuickActionCallback onAction_;
  ProviderSubscriptionSet watches_;
  // What the buttons shown were made for (the actions, the payment switch),
  // and whether they show the order's action running.
  std::vector<int> shownActions_;
  bool shownBusy_ = false;
  Gtk::Box* primaryRow_ = nullptr;
  Gtk::Widget* primaryIcon_ = nullptr;
  OrderQuickAction primaryAction_{};
};

struct OrderCardOptions {
  std::function<void()> onTap{};
  bool showStatusStripe = false;
  bool fillHeight = false;
  bool showCompletedDate = false;
  // The quick-action row under the content; none without a callback.
  QuickActionCallback onQuickAction{};
};

class OrderCard : public Gtk::EventBox {
 public:
  static constexpr int kPulseMs = 650;
  static constexpr int kShakeMs = 320;

  OrderCard(ProviderContainer& container, OrderModel order, OrderCardOptions options);
  ~OrderCard() override;

  // The same card showing a new copy of its order.
  void setOrder(OrderModel order);
  const OrderModel& order() const { return order_; }

  // What the card shows, for tests.
  std::string displayText() const;
  bool selected() const { return selected_; }
  bool hovered() const { return hovered_; }
  double pulseValue() const { return pulse_; }
  double shakeValue() const { return shake_; }
  OrderQuickActionsRow* quickActions() { return actions_; }
  // Starts the animations as the notification service would.
  void runPulse();
  void runShake();

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void refresh();
  void rebuildContent();
  void buildActive(Gtk::Box& column, UtcTime now);
  void buildCompleted(Gtk::Box& column, UtcTime now);
  Gtk::Widget* channelBadge();
  void makeRoomForCheck();
  void subscribeToNotifications();
  bool onFrame(const Glib::RefPtr<Gdk::FrameClock>& clock);
  Argb statusColour() const;

  ProviderContainer& container_;
  OrderModel order_;
  OrderCardOptions options_;
  ProviderSubscriptionSet watches_;
  Gtk::Box frame_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Overlay overlay_;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::Image check_;
  OrderQuickActionsRow* actions_ = nullptr;
  bool hovered_ = false;
  bool selected_ = false;
  bool lowEnd_ = false;
  // What the content was built from; a tick that changes none of it only
  // redraws nothing.
  std::string shownKey_;
  Gtk::Label* timeLabel_ = nullptr;
  // The active layout's first row, which ends in the channel badge.
  Gtk::Box* header_ = nullptr;
  double pulse_ = 0;
  double shake_ = 0;
  std::int64_t pulseStart_ = -1;
  std::int64_t shakeStart_ = -1;
  guint tickId_ = 0;
  Subscription statusChanges_;
  Subscription alertPulses_;
  sigc::connection firstFrame_;
};

}  // namespace pdv
