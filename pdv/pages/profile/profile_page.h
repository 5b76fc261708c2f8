#pragma once
// "Perfil" at "/profile": who is signed in, the companies this device can
// open (with a switch), the user's stores (with a switch), the access groups
// with their permissions and apps, the session's connection, and "Sair".

#include <gtkmm.h>

#include <string>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/provider_subscription_set.h"
#include "base/providers/providers.h"
#include "pdv/session/auth_status.h"

namespace pdv {

class ProfilePage : public Gtk::Box {
 public:
  static constexpr int kTwoColumnsFrom = 900;

  explicit ProfilePage(ProviderContainer& container);
  ~ProfilePage() override;


  bool twoColumns() const { return twoColumns_; }
  // The mapped labels' texts of a card: "identity", "tenants", "stores",
  // "groups" or "session".
  std::vector<std::string> cardTexts(const std::string& card) const;
  Gtk::Widget* card(const std::string& name) const;
  // The "Trocar" of the company or store with that id; none when it is the
  // active one or not listed.
  Gtk::Button* tenantSwitch(const std::string& tenantId) const;
  Gtk::Button* storeSwitch(const std::string& storeId) const;
  Gtk::Button& logoutButton() { return *logout_; }

  void switchTo(const OfflineTenant& tenant);
  void logout();

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void refresh();
  void layoutCards();
  Gtk::Widget* identityCard();
  Gtk::Widget* tenantsCard();
  Gtk::Widget* storesCard();
  Gtk::Widget* groupsCard();
  Gtk::Widget* sessionCard();
  static Task<void> runSwitch(ProfilePage* self, AliveToken::Guard alive, OfflineTenant tenant);
  static Task<void> runLogout(ProfilePage* self, AliveToken::Guard alive);

  ProviderContainer& container_;
  ProviderSubscriptionSet watches_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box columns_{Gtk::ORIENTATION_HORIZONTAL, 16};
  Gtk::Box left_{Gtk::ORIENTATION_VERTICAL, 16};
  Gtk::Box right_{Gtk::ORIENTATION_VERTICAL, 16};
  std::map<std::string, Gtk::Widget*> cards_;
  std::map<std::string, Gtk::Button*> tenantSwitches_;
  std::map<std::string, Gtk::Button*> storeSwitches_;
  Gtk::Button* logout_ = nullptr;
  std::string key_;
  bool twoColumns_ = true;
  bool busy_ = false;
  sigc::connection layoutIdle_;
  AliveToken alive_;
};

}  // namespace pdv
