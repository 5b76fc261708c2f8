#pragma once
// The side panel in which the operator answers a 99Food customer's request
// to cancel: the reason, the time left, "Recusar" or "Aceitar cancelamento".
// It changes no order itself; the server's change comes back through sync.

#include <gtkmm.h>

#include <optional>
#include <string>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/order/order_model.h"

namespace pdv {

class Food99CancelApplyDrawer : public Gtk::Overlay {
 public:
  static constexpr int kWidth = 440;
  static constexpr const char* kExpiredText =
      "O prazo de resposta acabou: a 99 recusou automaticamente";

  // True after the server took the answer; nothing otherwise.
  static Task<std::optional<bool>> show(Gtk::Widget& context, ProviderContainer& container,
                                        OrderModel order, std::optional<std::string> tabId);

  Food99CancelApplyDrawer(ProviderContainer& container, OrderModel order,
                          std::optional<std::string> tabId);

  bool expired() const;
  bool canAct() const { return !expired() && !busy_; }
  void answer(bool agree);
  void expire();

  Gtk::Button& refuseButton() { return refuse_; }
  Gtk::Button& acceptButton() { return accept_; }
  Gtk::Widget& busyLayer() { return busyLayer_; }
  std::string bodyText() const { return body_.get_text(); }
  bool hasCountdown() const { return hasCountdown_; }

 private:
  void refresh();
  static Task<void> answerRun(Food99CancelApplyDrawer* self, AliveToken::Guard guard, bool agree);

  ProviderContainer& container_;
  OrderModel order_;
  std::optional<std::string> tabId_;
  bool expiredFlag_ = false;
  bool busy_ = false;
  bool hasCountdown_ = false;
  Gtk::Box root_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label body_;
  Gtk::Button refuse_{"Recusar"};
  Gtk::Button accept_{"Aceitar cancelamento"};
  Gtk::EventBox busyLayer_;
  AliveToken alive_;
};

}  // namespace pdv
