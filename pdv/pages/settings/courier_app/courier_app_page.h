#pragma once
// The courier app in the settings: the card that leads to it, and the page
// "Motoboys do app" that lists the store's couriers, marks those linked to
// an app account, unlinks one and opens the QR pairing.

#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/courier/courier_model.h"

namespace pdv {

inline constexpr const char* kCourierAppRoute = "/settings/courier-app";

// "Motoboys do app": takes no space while the store has no courier app.
class CourierAppCard : public Gtk::Box {
 public:
  explicit CourierAppCard(ProviderContainer& container);
  Gtk::Button* button() { return button_; }

 private:
  void rebuild();

  ProviderContainer& container_;
  ProviderSubscriptionSet watches_;
  Gtk::Button* button_ = nullptr;
  std::optional<bool> enabled_;
};

class CourierAppSettingsPage : public Gtk::Box {
 public:
  explicit CourierAppSettingsPage(ProviderContainer& container);

  // The names of the listed couriers, in order.
  std::vector<std::string> listedNames() const { return listed_; }
  Gtk::Box& list() { return list_; }
  // As "Desligar do app" on the courier's tile; finishes with the flow.
  Task<void> unlink(std::shared_ptr<const CourierModel> courier);
  Task<void> addCourier();

 private:
  static Task<void> runUnlink(CourierAppSettingsPage* self, AliveToken::Guard alive,
                              std::shared_ptr<const CourierModel> courier);
  void rebuild();
  Gtk::Widget* courierTile(const std::shared_ptr<const CourierModel>& courier);

  ProviderContainer& container_;
  ProviderSubscriptionSet watches_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box list_{Gtk::ORIENTATION_VERTICAL, 8};
  std::vector<std::string> listed_;
  std::optional<std::string> shownKey_;
  AliveToken alive_;
};

}  // namespace pdv
