#pragma once
// The marketplace sections of a saved order's checkout: the iFood dispute
// banner, scheduling and delivery cards, the 99Food banner and the 99Food
// card with the customer's delivery-code check, and the column that places
// them for the tab's draft. They only read the order they are given.

#include <gtkmm.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "base/time/timer.h"
#include "core/models/order/order_model.h"

namespace pdv {

class Food99OrderService;

// A small muted label, the value semi-bold and a compact copy button.
class InfoRow : public Gtk::Box {
 public:
  InfoRow(const std::string& label, const std::string& value, std::function<void()> onCopy);
  std::string labelText() const { return label_->get_text(); }
  std::string valueText() const { return value_->get_text(); }
  Gtk::Button& copyButton() { return *copy_; }

 private:
  Gtk::Label* label_;
  Gtk::Label* value_;
  Gtk::Button* copy_;
};

// The text filling the width and a compact copy button.
class CopyRow : public Gtk::Box {
 public:
  CopyRow(const std::string& text, bool emphasised, std::function<void()> onCopy);
  std::string text() const { return text_->get_text(); }
  Gtk::Button& copyButton() { return *copy_; }

 private:
  Gtk::Label* text_;
  Gtk::Button* copy_;
};

// Base of the read-only sections: rebuilt whole on every update.
class MarketplaceSection : public Gtk::Box {
 public:
  explicit MarketplaceSection(ProviderContainer& container);
  virtual void update(const OrderModel& order) = 0;
  bool shown() const { return get_visible(); }
  // The mapped labels' texts, top to bottom.
  std::vector<std::string> texts() const;

 protected:
  void clear();
  // Puts `value` on the clipboard and then shows `toast`.
  std::function<void()> copyAction(std::string value, std::string toast);

  ProviderContainer& container_;
  AliveToken alive_;
};

class IFoodDeliverySection : public MarketplaceSection {
 public:
  explicit IFoodDeliverySection(ProviderContainer& container);
  void update(const OrderModel& order) override;
  const std::vector<InfoRow*>& rows() const { return rows_; }
  // The courier's fee as shown; empty when none is shown.
  std::string feeText() const { return fee_ != nullptr ? fee_->get_text() : ""; }

 private:
  std::vector<InfoRow*> rows_;
  Gtk::Label* fee_ = nullptr;
};

class IFoodSchedulingSection : public MarketplaceSection {
 public:
  explicit IFoodSchedulingSection(ProviderContainer& container);
  void update(const OrderModel& order) override;
};

class DisputeBanner : public MarketplaceSection {
 public:
  explicit DisputeBanner(ProviderContainer& container);
  void update(const OrderModel& order) override;
  Gtk::Button* viewButton() { return view_; }
  bool openLook() const { return open_; }

 private:
  OrderModel order_;
  Gtk::Button* view_ = nullptr;
  bool open_ = false;
};

class Food99OrderSection : public MarketplaceSection {
 public:
  explicit Food99OrderSection(ProviderContainer& container);
  void update(const OrderModel& order) override;

  const std::vector<CopyRow*>& copyRows() const { return copyRows_; }
  bool codeRowShown() const { return codeRow_.get_visible(); }
  Gtk::Entry& codeEntry() { return entry_; }
  Gtk::Button& verifyButton() { return verify_; }
  bool verifying() const { return verifying_; }
  std::string hintText() const { return hint_.get_visible() ? hint_.get_text() : ""; }
  std::string errorText() const { return error_.get_visible() ? error_.get_text() : ""; }
  // Runs the check of the typed code (what Enter and the button do).
  void verify();

 private:
  void refreshCodeRow();
  static Task<void> runVerify(Food99OrderSection* self, AliveToken::Guard guard,
                              std::shared_ptr<Food99OrderService> service,
                              ProviderContainer* container, std::string code, std::string orderId,
                              std::optional<std::string> tabId);

  OrderModel order_;
  Gtk::Box rows_{Gtk::ORIENTATION_VERTICAL, 6};
  std::vector<CopyRow*> copyRows_;
  Gtk::Box codeRow_{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::Separator divider_;
  Gtk::Entry entry_;
  Gtk::Button verify_;
  Gtk::Stack verifyFace_;
  Gtk::Spinner spinner_;
  Gtk::Label hint_;
  Gtk::Label error_;
  bool verifying_ = false;
  std::optional<std::string> codeError_;
};

class Food99Banner : public MarketplaceSection {
 public:
  explicit Food99Banner(ProviderContainer& container);
  ~Food99Banner() override;
  void update(const OrderModel& order) override;
  // The texts of the strips shown, top to bottom (the request's first).
  std::vector<std::string> stripTexts() const { return strips_; }
  Gtk::Button* answerButton() { return answer_; }
  bool expiryArmed() const { return expiry_.active(); }

 private:
  void rebuild();
  void scheduleExpiry();
  static Task<void> openDrawer(Food99Banner* self, AliveToken::Guard guard);

  OrderModel order_;
  std::vector<std::string> strips_;
  Gtk::Button* answer_ = nullptr;
  Timer expiry_;
  Timer periodic_;
};

// The column above the order type panel: each section under its condition,
// for the tab's draft; hidden for a new order or one without marketplace
// information.
class MarketplaceSections : public Gtk::Box {
 public:
  MarketplaceSections(ProviderContainer& container, std::string tabId);

  DisputeBanner& dispute() { return *dispute_; }
  IFoodSchedulingSection& scheduling() { return *scheduling_; }
  IFoodDeliverySection& ifoodDelivery() { return *delivery_; }
  Food99Banner& food99Banner() { return *food99Banner_; }
  Food99OrderSection& food99Section() { return *food99_; }

 private:
  void update();

  ProviderContainer& container_;
  std::string tabId_;
  ProviderSubscriptionSet watches_;
  DisputeBanner* dispute_;
  IFoodSchedulingSection* scheduling_;
  IFoodDeliverySection* delivery_;
  Food99Banner* food99Banner_;
  Food99OrderSection* food99_;
};

}  // namespace pdv
