#pragma once
// The form in which an operator creates or edits a customer address. It is
// embedded by its container (the customer form, the order editor's panels),
// which draws the heading and removes it; `show` is that container as a
// side panel, for callers that only want the address back.

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "base/time/timer.h"
#include "core/models/customer/customer_address.h"
#include "core/utils/geo.h"
#include "pdv/forms/address_form_rules.h"
#include "pdv/location/geocode_hit.h"
#include "pdv/widgets/auth/form_field.h"
#include "ui/dialog/app_dialog.h"

namespace pdv {

class AddressDialog : public Gtk::Box {
 public:
  using SaveCallback = std::function<void(CustomerAddress)>;

  static constexpr std::chrono::milliseconds kPreviewDelay{600};

  AddressDialog(ProviderContainer& container, std::optional<CustomerAddress> address,
                SaveCallback onSave, std::function<void()> onCancel);
  ~AddressDialog() override;

  // The form in a side panel headed "Novo Endereço" or "Editar Endereço":
  // the saved address, or nothing when cancelled or dismissed.
  static Task<std::optional<CustomerAddress>> show(Gtk::Widget& context,
                                                   ProviderContainer& container,
                                                   std::optional<CustomerAddress> address);

  bool isEditing() const { return address_.has_value(); }
  // The confirm button's action.
  void save();

  // For tests and containers.
  FormField& zipCodeField() { return zipCode_; }
  FormField& streetField() { return street_; }
  FormField& numberField() { return number_; }
  FormField& complementField() { return complement_; }
  FormField& referenceField() { return reference_; }
  FormField& neighborhoodField() { return neighborhood_; }
  FormField& cityField() { return city_; }
  FormField& stateField() { return state_; }
  DialogActionButtons& actions() { return *actions_; }
  Gtk::Spinner& lookupSpinner() { return lookupSpinner_; }
  Gtk::Box& pinNotice() { return pinNotice_; }
  Gtk::Button* removePinButton() { return removePin_; }
  Gtk::Box& suggestionsBox() { return suggestions_; }
  Gtk::Box& outsideAreaNotice() { return outsideArea_; }
  bool lookupRunning() const { return lookupRunning_; }
  bool saving() const { return saving_; }
  bool hasAvailablePlaces() const { return !places_.empty(); }
  const std::optional<std::string>& selectedPlace() const { return selectedPlace_; }
  const std::string& neighborhoodText() const { return neighborhoodText_; }
  // Picks a type-ahead option as the operator would.
  void pickPlace(const std::string& name);
  // Presses a suggestion chip.
  void chooseSuggestedPlace(const std::string& name);

  // One geocoding shared by the preview and a save of the same address.
  struct PendingGeocode;

 private:
  void buildForm();
  void fillInitialValues();
  void startLoadingPlaces();
  void applyPlaces(AvailablePlaces places);
  void onCepChanged();
  void onNeighborhoodTyped();
  void onLocatingFieldChanged();
  void schedulePreview();
  void previewPin(bool requireNumber);
  void redrawPinNotice();
  // With `keepRoom`, the notices' place keeps its height even when they go.
  void redrawNeighborhoodExtras(bool keepRoom = false);
  // The neighbourhood's drop-down arrow: the type-ahead list for the text.
  void openPlaceList();
  // The postal code's leading icon while a lookup runs: same size, blank.
  void showBlankZipIcon();
  void setBusy(bool busy);
  bool validate();
  AddressFormFields fields() const;
  std::optional<GeoPoint> storeLocation() const;
  std::shared_ptr<PendingGeocode> lookup(const CustomerAddress& typed);
  void finishSave(CustomerAddress typed, PinDecision decision, std::optional<GeocodeHit> hit);

  static Task<void> performCepLookup(AddressDialog* self, AliveToken::Guard alive,
                                     std::string digits);
  static Task<void> awaitPreview(AddressDialog* self, AliveToken::Guard alive, std::string key,
                                 std::shared_ptr<PendingGeocode> pending);
  static Task<void> saveWithGeocode(AddressDialog* self, AliveToken::Guard alive,
                                    CustomerAddress typed, std::shared_ptr<PendingGeocode> pending);

  ProviderContainer& container_;
  std::optional<CustomerAddress> address_;
  SaveCallback onSave_;
  std::function<void()> onCancel_;
  CustomerAddress initial_;

  Gtk::Box form_{Gtk::ORIENTATION_VERTICAL, 12};
  FormField zipCode_{"CEP", "mark-location-symbolic"};
  Gtk::Overlay zipOverlay_;
  Gtk::Spinner lookupSpinner_;
  FormField street_{"Rua *", "find-location-symbolic"};
  Gtk::Box numberRow_{Gtk::ORIENTATION_HORIZONTAL, 12};
  FormField number_{"Número", ""};
  FormField complement_{"Complemento", ""};
  FormField reference_{"Ponto de referência", ""};
  Gtk::Stack pinSlot_;
  Gtk::Box pinNotice_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Button* removePin_ = nullptr;
  FormField neighborhood_{"Bairro *", "go-home-symbolic"};
  Glib::RefPtr<Gtk::EntryCompletion> completion_;
  Glib::RefPtr<Gtk::ListStore> placeStore_;
  Gtk::TreeModelColumnRecord placeColumns_;
  Gtk::TreeModelColumn<Glib::ustring> placeName_;
  Gtk::Box neighborhoodExtras_{Gtk::ORIENTATION_VERTICAL, 12};
  Gtk::Box suggestions_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Box outsideArea_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box cityRow_{Gtk::ORIENTATION_HORIZONTAL, 12};
  FormField city_{"Cidade *", ""};
  FormField state_{"UF", ""};
  DialogActionButtons* actions_ = nullptr;
  AppDialog* frame_ = nullptr;

  AvailablePlaces places_;
  std::optional<std::string> selectedPlace_;
  std::string neighborhoodText_;
  std::vector<std::string> suggestionNames_;
  bool outside_ = false;
  bool lookupRunning_ = false;
  std::string lastCep_;
  std::optional<std::string> previewKey_;
  std::shared_ptr<PendingGeocode> pending_;
  std::optional<GeocodeHit> hit_;
  bool previewReady_ = false;
  bool pinRemoved_ = false;
  Timer previewTimer_;
  bool saving_ = false;
  bool filling_ = false;
  AliveToken alive_;
};

}  // namespace pdv
