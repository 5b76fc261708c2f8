#pragma once
// The side panel in which the operator picks the freight of a delivery
// order, sees its price and delivery time for the order's address (the
// local price first, then the server's road quote), types a value by hand,
// and fixes the neighbourhood of the customer's address when it matches
// none of the freight's places.

#include <gtkmm.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/catalog/freight_model.h"
#include "core/models/customer/customer_address.h"
#include "core/models/customer/customer_model.h"
#include "core/models/order/order_freight.h"
#include "pdv/editor/freight_price.h"
#include "pdv/pages/order_editor/selection/pick_panel.h"

namespace pdv {

class AddressDialog;
class CurrencyTextField;
class FreightInfoHeader;
class FreightListTile;
class FreightPricePanel;
class FreightQuoteService;
class SelectionPanelHeader;

struct FreightSelectionResult {
  FreightModel freight;
  std::int64_t priceCents = 0;
  std::optional<FreightTime> time;
  // The order freight's own name when it was kept.
  std::optional<std::string> name;
  // The address as edited in the panel, when it was.
  std::optional<CustomerAddress> address;
};

enum class FreightSelectionStep { list, details, editAddress };

class FreightSelectionPanel : public Gtk::Box {
 public:
  struct Options {
    // Only for orders of external sales channels.
    std::optional<OrderFreight> orderFreight{};
    std::optional<CustomerModel> customer{};
    std::optional<CustomerAddress> address{};
    std::optional<std::string> currentFreightId{};
  };

  static Task<std::optional<FreightSelectionResult>> show(Gtk::Widget& context,
                                                          ProviderContainer& container,
                                                          Options options);

  FreightSelectionPanel(ProviderContainer& container, Options options,
                        SelectionPanelHeader& header);
  ~FreightSelectionPanel() override;

  FreightSelectionStep step() const { return step_; }
  const std::optional<FreightModel>& selectedFreight() const { return selected_; }
  const std::optional<FreightPriceCalculation>& calculation() const { return calculation_; }
  const std::optional<CustomerAddress>& workingAddress() const { return working_; }
  const std::optional<CustomerModel>& customer() const { return customer_; }
  std::uint64_t quoteSequence() const { return quoteSequence_; }
  bool quotePending() const { return pendingQuotes_ > 0; }

  std::vector<FreightListTile*> freightTiles();
  std::vector<std::string> listStateTexts() const { return listStateTexts_; }
  FreightInfoHeader* infoHeader() { return infoHeader_; }
  FreightPricePanel* pricePanel() { return pricePanel_; }
  Gtk::Button* changeValueButton() { return changeValue_; }
  CurrencyTextField* manualField() { return manualField_; }
  Gtk::Button* applyButton() { return apply_; }
  Gtk::Button* manualCancelButton() { return manualCancel_; }
  Gtk::Entry* neighborhoodEntry() { return neighborhood_; }
  Gtk::Button* editAddressButton() { return editAddress_; }
  std::string timeText() const { return timeText_; }
  AddressDialog* addressDialog() { return addressDialog_; }
  Gtk::Button& confirmButton() { return bar_.confirmButton(); }
  Gtk::Button& cancelButton() { return bar_.cancelButton(); }

  // A tap on a freight of the list.
  void selectFreight(const FreightModel& freight);
  // A place name chosen in the neighbourhood fix.
  void chooseNeighborhood(const std::string& placeName);
  // The place names the fix suggests for a typed text.
  std::vector<std::string> neighborhoodSuggestions(const std::string& typed) const;
  bool handleBack();

 private:
  void setStep(FreightSelectionStep step);
  void showStep();
  void refreshList();
  void refreshActions();
  void adoptCurrentFreight(const FreightModel& freight);
  void requestQuote(const FreightModel& freight);
  void clearSelection();
  void applyManualValue();
  void confirm();
  void attachBackKey();
  Gtk::Widget* buildDetails();
  Gtk::Widget* buildManualInput();
  Gtk::Widget* buildNeighborhoodFix();
  Gtk::Widget* buildAddressEdit();
  std::optional<GeoPoint> storePoint();
  std::shared_ptr<FreightQuoteService> quoteService();
  bool isKept(const FreightModel& freight) const;

  static Task<void> awaitQuote(FreightSelectionPanel* self, AliveToken::Guard alive,
                               std::uint64_t sequence, std::string freightId,
                               Task<FreightPriceCalculation> asked);
  static Task<void> persistAddressEdit(FreightSelectionPanel* self, AliveToken::Guard alive,
                                       CustomerAddress address);

  ProviderContainer& container_;
  SelectionPanelHeader& header_;
  std::optional<OrderFreight> orderFreight_;
  std::optional<CustomerModel> customer_;
  std::optional<CustomerAddress> working_;
  FreightSelectionStep step_ = FreightSelectionStep::list;
  std::optional<FreightModel> selected_;
  std::optional<FreightPriceCalculation> calculation_;
  bool addressChanged_ = false;
  bool manualOpen_ = false;
  std::string manualText_;
  std::uint64_t quoteSequence_ = 0;
  int pendingQuotes_ = 0;
  bool savingAddress_ = false;

  ProviderSubscriptionSet watches_;
  ProviderSubscription currentFreight_;
  Gtk::Stack stack_;
  Gtk::Box listPage_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Widget* stepPage_ = nullptr;
  std::vector<std::string> listStateTexts_;
  PickActionBar bar_{[this] { confirm(); }};

  FreightInfoHeader* infoHeader_ = nullptr;
  FreightPricePanel* pricePanel_ = nullptr;
  Gtk::Button* changeValue_ = nullptr;
  CurrencyTextField* manualField_ = nullptr;
  Gtk::Button* apply_ = nullptr;
  Gtk::Button* manualCancel_ = nullptr;
  Gtk::Entry* neighborhood_ = nullptr;
  Gtk::Button* editAddress_ = nullptr;
  std::string timeText_;
  AddressDialog* addressDialog_ = nullptr;
  sigc::connection backKey_;
  AliveToken alive_;
};

}  // namespace pdv
