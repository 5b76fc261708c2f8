/*
 * Runs the form for one customer address: it fills the fields, looks up postal codes, offers the
 * store's delivery neighborhoods and settles the address's map pin before handing the result to
 * the save callback. Changes to a field that locates the address schedule a preview geocode, and a
 * save for the same pin key waits on that lookup instead of starting another. filling_ marks text
 * set by the code that handlers must not take for typing; saving_ holds off edits and previews
 * while a save waits. Lookups are detached coroutines: they check an alive guard after the wait,
 * and postal-code and preview answers are dropped when the form has moved on to another code or
 * key.
 */
#include "pdv/widgets/forms/address_dialog.h"

#include <algorithm>

#include "base/crypto/uuid.h"
#include "core/logging/logger.h"
#include "core/models/store/store_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/freight_repository.h"
#include "core/utils/text_utils.h"
#include "pdv/input/input_masks.h"
#include "pdv/location/geocoding_service.h"
#include "pdv/location/via_cep_service.h"
#include "pdv/widgets/forms/form_support.h"
#include "ui/app/ui_providers.h"
#include "ui/overlay/overlay_host.h"
#include "ui/widgets/drawn_area.h"
#include "ui/widgets/flow_focus.h"

namespace pdv {

namespace {

constexpr const char* kAddressDialogLogger = "AddressDialog";
// In pixels; the spinner's size request and the position handler must agree on it, or the spinner
// is not centred on the icon.
constexpr int kLookupSpinnerSize = 20;

// A null name removes the icon. The C function is called because a Glib::ustring cannot carry a
// null.
void clearIcon(Gtk::Entry& entry) {
  gtk_entry_set_icon_from_icon_name(entry.gobj(), GTK_ENTRY_ICON_PRIMARY, nullptr);
}

// get_children() returns a separate list, so destroying children inside the loop does not disturb
// it. Pointers kept to a child, such as removePin_, dangle afterwards and are the caller's to
// clear.
void removeChildren(Gtk::Box& box) {
  // Every child is managed: destroying it removes it and frees it.
  for (Gtk::Widget* child : box.get_children()) {
    gtk_widget_destroy(child->gobj());
  }
}

// The location notice: found, with its "Remover" button, or not found. The
// form's slot for the notice is sized with rows made here too, so the room
// it keeps is the room a notice takes.
Gtk::Box* makePinNoticeRow(bool found, Gtk::Button** remove = nullptr) {
  // `remove` is left untouched in this case, so the caller's pointer has to be null beforehand.
  if (!found) {
    auto* row = makeNotice("dialog-information-symbolic", kPinMissingText, AppPalette::warning);
    row->set_name("pin-missing");
    return row;
  }
  auto* row = makeNotice("emblem-ok-symbolic", kPinFoundText, AppPalette::success);
  row->set_name("pin-found");
  auto* button = Gtk::manage(new Gtk::Button("Remover"));
  button->get_style_context()->add_class("pdv-text");
  row->pack_end(*button, false, false);
  // The button is taller than the text: icon and text stand on its middle.
  for (Gtk::Widget* child : row->get_children()) {
    child->set_valign(Gtk::ALIGN_CENTER);
  }
  if (remove != nullptr) {
    *remove = button;
  }
  return row;
}

// Uppercases by Unicode rules, so " são " becomes "SÃO". The length is passed because a
// string_view need not end in a null byte, and the buffer GLib returns is ours to free once
// copied.
std::string upperTrimmed(std::string_view text) {
  const std::string_view t = trimUnicodeSpace(text);
  gchar* up = g_utf8_strup(t.data(), static_cast<gssize>(t.size()));
  std::string out(up);
  g_free(up);
  return out;
}

}  // namespace

// One geocode call that the preview and a save can both wait for. The running call and its waiters
// share it by pointer, so it may outlive the dialog. Once `done` is set, either `error` is set or
// `hit` holds the answer; an empty hit without an error means the service answered but found no
// place.
struct AddressDialog::PendingGeocode {
  bool done = false;
  std::exception_ptr error;
  std::optional<GeocodeHit> hit;
  std::vector<Completer<std::optional<GeocodeHit>>> waiters;

  // After finish() the stored outcome is returned at once; before it, each caller gets a completer
  // of its own.
  Task<std::optional<GeocodeHit>> wait() {
    if (done) {
      if (error) {
        return failed<std::optional<GeocodeHit>>(error);
      }
      return ready(hit);
    }
    waiters.emplace_back();
    return waiters.back().task();
  }

  // Expects `error` or `hit` to be set already. `done` is set and the list moved out before anyone
  // is woken, because a waiter that resumes inside complete() may call wait() again and must not
  // append to the list being walked.
  void finish() {
    done = true;
    auto pending = std::move(waiters);
    for (auto& waiter : pending) {
      if (error) {
        waiter.fail(error);
      } else {
        waiter.complete(hit);
      }
    }
  }
};

namespace {

Task<void> runGeocode(std::shared_ptr<GeocodingService> service, GeocodeRequest request,
                      std::shared_ptr<AddressDialog::PendingGeocode> pending);

}  // namespace

// initial_ is taken from the member address_, as the parameter has been moved from by then; it
// stays the address as opened, against which pin decisions are made. The fields and handlers must
// exist before values are filled in, and the places arrive later from the main loop.
AddressDialog::AddressDialog(ProviderContainer& container, std::optional<CustomerAddress> address,
                             SaveCallback onSave, std::function<void()> onCancel)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      address_(std::move(address)),
      onSave_(std::move(onSave)),
      onCancel_(std::move(onCancel)),
      initial_(snapshotAddress(address_)) {
  set_name("address-dialog");
  buildForm();
  fillInitialValues();
  startLoadingPlaces();
  focusWhenShown(*this, zipCode_.entry());
}

AddressDialog::~AddressDialog() {
  // Stops a preview that is still waiting for its delay. Lookups already under way learn of the
  // end through their alive guard.
  previewTimer_.cancel();
}

void AddressDialog::buildForm() {
  form_.set_margin_start(16);
  form_.set_margin_end(16);
  form_.set_margin_top(8);
  form_.set_margin_bottom(16);

  // The postal code: the spinner stands over the leading icon's place while
  // a lookup runs. The lookup starts as the last digit is typed, so nothing
  // of the field may move then: the icon keeps its room, blank.
  auto& zip = zipCode_.entry();
  zip.set_placeholder_text("00000-000");
  zip.set_input_purpose(Gtk::INPUT_PURPOSE_DIGITS);
  // The entry moves from the form field into an overlay, so that the spinner can lie on top of it.
  // The overlay then goes back to position 1, as pack_start() alone would leave it last.
  zipCode_.remove(zip);
  zipOverlay_.add(zip);
  lookupSpinner_.set_size_request(kLookupSpinnerSize, kLookupSpinnerSize);
  lookupSpinner_.set_no_show_all(true);
  addDecoration(zipOverlay_, lookupSpinner_);
  zipOverlay_.signal_get_child_position().connect(
      [this](Gtk::Widget* child, Gdk::Rectangle& where) {
        if (child != &lookupSpinner_) {
          return false;
        }
        // Centres the spinner on the icon and lets it overhang a smaller one: an icon 16 wide at x
        // 8 gives 8 + (16 - 20) / 2 = 6, two pixels over on each side.
        const Gdk::Rectangle icon = zipCode_.entry().get_icon_area(Gtk::ENTRY_ICON_PRIMARY);
        where = Gdk::Rectangle(icon.get_x() + (icon.get_width() - kLookupSpinnerSize) / 2,
                               icon.get_y() + (icon.get_height() - kLookupSpinnerSize) / 2,
                               kLookupSpinnerSize, kLookupSpinnerSize);
        return true;
      },
      false);
  zipCode_.pack_start(zipOverlay_, false, false);
  zipCode_.reorder_child(zipOverlay_, 1);
  std::shared_ptr<const TextInputFormatter> zipMask = InputMasks::zipCode();
  attachFormatter(zip, zipMask, [this] {
    // Opening a saved address sets this text too, and must not start a lookup that would overwrite
    // its street and city.
    if (filling_) {
      return;
    }
    onCepChanged();
    onLocatingFieldChanged();
  });
  form_.pack_start(zipCode_, false, false);

  street_.entry().set_max_length(200);
  street_.entry().set_input_hints(Gtk::INPUT_HINT_UPPERCASE_WORDS);
  street_.entry().signal_changed().connect([this] { onLocatingFieldChanged(); });
  form_.pack_start(street_, false, false);

  clearIcon(number_.entry());
  number_.entry().set_max_length(30);
  number_.set_size_request(100, -1);
  number_.entry().set_width_chars(6);
  number_.entry().signal_changed().connect([this] { onLocatingFieldChanged(); });
  // Leaving the number field previews at once and accepts an empty number, while the timed preview
  // waits for one. Returning false lets the entry finish its own focus handling.
  number_.entry().signal_focus_out_event().connect([this](GdkEventFocus*) {
    previewPin(false);
    return false;
  });
  clearIcon(complement_.entry());
  complement_.entry().set_max_length(200);
  complement_.entry().set_placeholder_text("Apto, Bloco...");
  numberRow_.pack_start(number_, false, false);
  numberRow_.pack_start(complement_, true, true);
  form_.pack_start(numberRow_, false, false);

  clearIcon(reference_.entry());
  reference_.entry().set_max_length(200);
  reference_.entry().set_placeholder_text("Ex.: portão azul, perto do posto");
  form_.pack_start(reference_, false, false);

  // The location notice comes and goes while the operator types street,
  // number or city. Its room is kept from the start (the slot is as tall as
  // the taller notice), so the fields under it never move under the
  // pointer or the caret.
  pinNotice_.set_name("address-pin-notice");
  // With equal heights the stack asks for the height of its tallest page, so the two sample rows
  // added below reserve the room without being the page on view.
  pinSlot_.set_vhomogeneous(true);
  pinSlot_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  pinSlot_.add(pinNotice_, "notice");
  pinSlot_.add(*makePinNoticeRow(true), "room-found");
  pinSlot_.add(*makePinNoticeRow(false), "room-missing");
  form_.pack_start(pinSlot_, false, false);

  neighborhood_.entry().set_max_length(100);
  neighborhood_.entry().set_input_hints(Gtk::INPUT_HINT_UPPERCASE_WORDS);
  neighborhood_.entry().signal_changed().connect([this] { onNeighborhoodTyped(); });
  form_.pack_start(neighborhood_, false, false);
  suggestions_.set_name("address-suggestions");
  // The suggestions, the outside-area notice and the box around them opt out of show_all(), so the
  // form opens without them; redrawNeighborhoodExtras() shows them when there is something to say.
  suggestions_.set_no_show_all(true);
  neighborhoodExtras_.pack_start(suggestions_, false, false);
  outsideArea_.set_name("address-outside-area");
  outsideArea_.set_no_show_all(true);
  outsideArea_.pack_start(
      *makeNotice("dialog-information-symbolic", kOutsideAreaText, AppPalette::warning), false,
      false);
  neighborhoodExtras_.pack_start(outsideArea_, false, false);
  neighborhoodExtras_.set_no_show_all(true);
  form_.pack_start(neighborhoodExtras_, false, false);

  clearIcon(city_.entry());
  city_.entry().set_max_length(100);
  city_.entry().set_input_hints(Gtk::INPUT_HINT_UPPERCASE_WORDS);
  city_.entry().signal_changed().connect([this] { onLocatingFieldChanged(); });
  clearIcon(state_.entry());
  state_.entry().set_max_length(2);
  state_.entry().set_width_chars(2);
  state_.entry().set_input_hints(Gtk::INPUT_HINT_UPPERCASE_CHARS);
  state_.set_size_request(80, -1);
  cityRow_.pack_start(city_, true, true);
  cityRow_.pack_start(state_, false, false);
  form_.pack_start(cityRow_, false, false);

  DialogActionButtons::Options options;
  options.confirmLabel = isEditing() ? "Salvar" : "Adicionar";
  options.onCancel = [this] {
    if (onCancel_) {
      onCancel_();
    }
  };
  options.onConfirm = [this] { save(); };
  actions_ = Gtk::manage(new DialogActionButtons(std::move(options)));
  AppDialogOptions frame;
  frame.content = &form_;
  frame.actions = actions_;
  frame.asDialog = false;
  frame_ = Gtk::manage(new AppDialog(std::move(frame)));
  pack_start(*frame_, true, true);
  show_all();
  // Comes after show_all(), because a stack switches only to a child that is already visible.
  pinSlot_.set_visible_child(pinNotice_);
}

// Sets the texts with filling_ on, so no lookup or preview starts for values nobody typed. A new
// address begins with the store's city and state if they can be read; a failure is logged and the
// form still opens.
void AddressDialog::fillInitialValues() {
  filling_ = true;
  if (address_) {
    zipCode_.entry().set_text(address_->zipcode.value_or(""));
    street_.entry().set_text(address_->street);
    number_.entry().set_text(address_->number.value_or(""));
    complement_.entry().set_text(address_->complement.value_or(""));
    reference_.entry().set_text(address_->reference.value_or(""));
    // Kept beside the entry's text, because fields() reads this copy once a place list is loaded.
    neighborhoodText_ = address_->neighborhood.value_or("");
    neighborhood_.entry().set_text(neighborhoodText_);
    city_.entry().set_text(address_->city);
    state_.entry().set_text(address_->state);
  } else {
    try {
      const auto store = container_.read(activeStoreConfigProvider).valueIfAny();
      if (store && *store && (*store)->address) {
        city_.entry().set_text((*store)->address->city);
        state_.entry().set_text((*store)->address->state);
      }
    } catch (const std::exception& e) {
      createLogger(kAddressDialogLogger)->warn("Store address unavailable: {}", e.what());
    }
  }
  filling_ = false;
}

std::optional<GeoPoint> AddressDialog::storeLocation() const {
  try {
    const auto store = container_.read(activeStoreConfigProvider).valueIfAny();
    if (store && *store) {
      return (*store)->point();
    }
  } catch (const std::exception&) {
    // No store configuration: the pin rules work without a store point.
  }
  return std::nullopt;
}

// Reads the freights from an idle callback, after the constructor has returned. The callback is
// not tied to the dialog's life, hence the guard. If the read fails, places_ stays empty and the
// neighborhood remains a free-text field.
void AddressDialog::startLoadingPlaces() {
  auto alive = alive_.guard();
  Glib::signal_idle().connect_once([this, alive] {
    if (!alive) {
      return;
    }
    try {
      const std::string tenantId = container_.read(authenticatedTenantIdProvider);
      const std::string storeId = container_.read(authenticatedStoreIdProvider);
      applyPlaces(AvailablePlaces::fromFreights(
          container_.read(freightRepositoryProvider)->getByStore(tenantId, storeId)));
    } catch (const std::exception& e) {
      createLogger(kAddressDialogLogger)->warn("Delivery places could not be read: {}", e.what());
    }
  });
}

// Turns the neighborhood from free text into a field backed by a list of known places. Without
// places everything stays as buildForm() left it, and completion_ stays null, which
// openPlaceList() tests.
void AddressDialog::applyPlaces(AvailablePlaces places) {
  if (places.empty()) {
    return;
  }
  places_ = std::move(places);
  const InitialPlace initial = initialPlace(places_, address_);
  selectedPlace_ = initial.selected;
  if (initial.neighborhoodFromPlace && initial.selected) {
    neighborhoodText_ = *initial.selected;
  }

  // The column must be in the record before the store is created from it, since the store's
  // columns are fixed at creation.
  placeColumns_.add(placeName_);
  placeStore_ = Gtk::ListStore::create(placeColumns_);
  for (const auto& name : places_.names) {
    (*placeStore_->append())[placeName_] = name;
  }
  completion_ = Gtk::EntryCompletion::create();
  completion_->set_model(placeStore_);
  completion_->set_text_column(placeName_);
  // Zero lets the list open on an empty field, as openPlaceList() needs.
  completion_->set_minimum_key_length(0);
  completion_->set_popup_completion(true);
  completion_->set_match_func(
      [this](const Glib::ustring& key, const Gtk::TreeModel::const_iterator& it) {
        // A row is offered when neighborhoodOptions() lists its name for the typed key, so that
        // one function decides the choice. It runs again for each row.
        const std::string name = Glib::ustring((*it)[placeName_]);
        const auto options = neighborhoodOptions(places_, std::string(key));
        return std::find(options.begin(), options.end(), name) != options.end();
      });
  completion_->signal_match_selected().connect(
      [this](const Gtk::TreeModel::iterator& it) {
        pickPlace(Glib::ustring((*it)[placeName_]));
        // True keeps GTK from writing the row's text into the entry itself; pickPlace() has done
        // so with filling_ on.
        return true;
      },
      false);
  auto& entry = neighborhood_.entry();
  // Zero lifts the 100-character limit set in buildForm(), so a long place name is not cut short.
  entry.set_max_length(0);
  entry.set_completion(completion_);
  entry.set_icon_from_icon_name("pan-down-symbolic", Gtk::ENTRY_ICON_SECONDARY);
  entry.signal_icon_release().connect(
      [this](Gtk::EntryIconPosition position, const GdkEventButton*) {
        if (position == Gtk::ENTRY_ICON_SECONDARY) {
          openPlaceList();
        }
      });
  filling_ = true;
  entry.set_text(neighborhoodText_);
  filling_ = false;
  redrawNeighborhoodExtras();
}

void AddressDialog::openPlaceList() {
  if (!completion_ || saving_) {
    return;
  }
  auto& entry = neighborhood_.entry();
  // Selecting the text would let the next key typed replace it.
  entry.grab_focus_without_selecting();
  // GTK opens the type-ahead list only from the entry's "changed" signal
  // (complete() filters the list without showing it). The text stays as it
  // is, so the form's own handler must not take this for typing.
  filling_ = true;
  g_signal_emit_by_name(entry.gobj(), "changed");
  filling_ = false;
}

// Selected place, stored text and entry change together, or a save could pair one place with
// another's name. A picked name comes from the known places, so old suggestions and the
// outside-area notice no longer apply.
void AddressDialog::pickPlace(const std::string& name) {
  selectedPlace_ = name;
  neighborhoodText_ = name;
  suggestionNames_.clear();
  outside_ = false;
  filling_ = true;
  neighborhood_.entry().set_text(name);
  neighborhood_.entry().set_position(-1);
  filling_ = false;
  redrawNeighborhoodExtras();
}

// Validates again so that the field's error reflects the new choice.
void AddressDialog::chooseSuggestedPlace(const std::string& name) {
  pickPlace(name);
  validate();
}

// Without places the entry itself holds the value and there is nothing to track. Otherwise typing
// undoes the selection, even if it spells a known name, until a place is picked or looked up
// again.
void AddressDialog::onNeighborhoodTyped() {
  if (filling_ || places_.empty()) {
    return;
  }
  neighborhoodText_ = neighborhood_.entry().get_text();
  selectedPlace_.reset();
  outside_ = false;
  // The notices under the field go, but their room stays while the
  // operator types, so city and UF do not jump up under the pointer.
  if (neighborhoodExtras_.get_visible() && neighborhoodExtras_.get_allocated_height() > 1) {
    // Reserves the larger of the present and the already reserved height, so the room only grows
    // during typing. With nothing reserved the property is -1, and an allocated 48 reserves 48. A
    // height of 1 means the box has not been laid out yet.
    neighborhoodExtras_.set_size_request(
        -1, std::max(neighborhoodExtras_.get_allocated_height(),
                     neighborhoodExtras_.property_height_request().get_value()));
  }
  redrawNeighborhoodExtras(true);
}

// Rebuilds the area from suggestionNames_ and outside_, so callers set those first. Without
// keepRoom, the height reserved during typing is given back.
void AddressDialog::redrawNeighborhoodExtras(bool keepRoom) {
  if (!keepRoom) {
    neighborhoodExtras_.set_size_request(-1, -1);
  }
  removeChildren(suggestions_);
  if (!suggestionNames_.empty()) {
    auto* heading = Gtk::manage(new Gtk::Label(suggestionHeading(suggestionNames_.size())));
    heading->set_xalign(0);
    heading->get_style_context()->add_class("body-small");
    suggestions_.pack_start(*heading, false, false);
    auto* chips = Gtk::manage(new Gtk::FlowBox());
    chips->set_selection_mode(Gtk::SELECTION_NONE);
    focusControlsOnly(*chips);
    chips->set_column_spacing(8);
    chips->set_row_spacing(8);
    for (const auto& name : suggestionNames_) {
      auto* chip = Gtk::manage(new Gtk::Button(name));
      chip->set_name("suggestion-chip");
      chip->get_style_context()->add_class("pdv-chip");
      chip->signal_clicked().connect([this, name] {
        if (!saving_) {
          chooseSuggestedPlace(name);
        }
      });
      chips->add(*chip);
    }
    suggestions_.pack_start(*chips, false, false);
    // The box itself is kept out of show_all; its children are shown here.
    heading->show();
    chips->show_all();
  }
  suggestions_.set_visible(!suggestionNames_.empty());
  // show_all() on the form stopped at this box, so its children were never shown; making only the
  // box visible would leave it blank.
  for (Gtk::Widget* child : outsideArea_.get_children()) {
    child->show_all();
  }
  outsideArea_.set_visible(outside_);
  // A reserved height keeps the box visible even when it is empty, since a hidden widget takes no
  // room.
  neighborhoodExtras_.set_visible(!suggestionNames_.empty() || outside_ ||
                                  neighborhoodExtras_.property_height_request().get_value() > 0);
}

// Puts a fully transparent square of the current icon's size in its place, so the text beside it
// does not shift. The side is at least 1 because a pixbuf cannot have zero size.
void AddressDialog::showBlankZipIcon() {
  auto& entry = zipCode_.entry();
  const Gdk::Rectangle icon = entry.get_icon_area(Gtk::ENTRY_ICON_PRIMARY);
  const int side = std::max({icon.get_width(), icon.get_height(), 1});
  auto blank = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, true, 8, side, side);
  blank->fill(0x00000000);
  entry.set_icon_from_pixbuf(blank, Gtk::ENTRY_ICON_PRIMARY);
}

// Looks up a full code of eight digits once. lastCep_ survives deletions: typing 12345678,
// removing the 8 and typing it again starts no second lookup. It also tells a running lookup
// whether its answer is still wanted.
void AddressDialog::onCepChanged() {
  const std::string digits = InputMasks::digitsOnly(zipCode_.text()).value_or("");
  if (digits.size() != 8 || digits == lastCep_) {
    return;
  }
  lastCep_ = digits;
  lookupRunning_ = true;
  showBlankZipIcon();
  lookupSpinner_.show();
  lookupSpinner_.start();
  performCepLookup(this, alive_.guard(), digits).detach();
}

Task<void> AddressDialog::performCepLookup(AddressDialog* self, AliveToken::Guard alive,
                                           std::string digits) {
  std::optional<ViaCepResult> answer;
  try {
    std::shared_ptr<ViaCepService> service = self->container_.read(viaCepServiceProvider);
    Task<std::optional<ViaCepResult>> lookup = service->lookup(digits);
    answer = co_await std::move(lookup);
  } catch (const std::exception& e) {
    if (!alive) {
      co_return;
    }
    createLogger(kAddressDialogLogger)->warn("Postal-code lookup unavailable: {}", e.what());
  }
  // If another code was completed during the wait, lastCep_ is that one; this answer is dropped
  // and the spinner keeps running for the newer lookup. A failed lookup passes through here with
  // no answer.
  if (!alive || digits != self->lastCep_) {
    co_return;
  }
  // The spinner belongs to this code's lookup; it stops even when a save
  // keeps the answer from being applied.
  self->lookupRunning_ = false;
  self->lookupSpinner_.stop();
  self->lookupSpinner_.hide();
  self->zipCode_.entry().set_icon_from_icon_name("mark-location-symbolic", Gtk::ENTRY_ICON_PRIMARY);
  if (self->saving_ || !answer) {
    co_return;
  }
  // Street and city are set with filling_ off, so their handlers schedule a pin preview for the
  // address found. The neighborhood below is set with it on, or onNeighborhoodTyped() would clear
  // the match just made.
  self->street_.entry().set_text(answer->street);
  self->city_.entry().set_text(answer->city);
  self->state_.entry().set_text(answer->state);
  self->filling_ = true;
  if (!self->places_.empty()) {
    const NeighborhoodMatch match = matchLookedUpNeighborhood(answer->district, self->places_);
    self->selectedPlace_ = match.selected;
    self->neighborhoodText_ = match.neighborhood;
    self->suggestionNames_ = match.suggestions;
    self->outside_ = match.outsideArea;
    // Shows the matched place's name, or the district as looked up when none was selected.
    self->neighborhood_.entry().set_text(match.selected.value_or(answer->district));
  } else {
    self->neighborhood_.entry().set_text(answer->district);
  }
  self->filling_ = false;
  self->redrawNeighborhoodExtras();
}

void AddressDialog::onLocatingFieldChanged() {
  if (filling_) {
    return;
  }
  schedulePreview();
  // Redrawn at once and not after the delay, so a notice for the previous address disappears with
  // the first changed letter.
  redrawPinNotice();
}

// Without a scheduler there is no timed preview; a save still does its own geocode.
void AddressDialog::schedulePreview() {
  Scheduler* scheduler = nullptr;
  try {
    scheduler = container_.read(uiSchedulerProvider);
  } catch (const std::exception&) {
    return;
  }
  auto alive = alive_.guard();
  previewTimer_ = scheduler->after(kPreviewDelay, [this, alive] {
    if (alive) {
      previewPin(true);
    }
  });
}

AddressFormFields AddressDialog::fields() const {
  AddressFormFields fields;
  fields.zipCode = zipCode_.text();
  fields.street = street_.text();
  fields.number = number_.text();
  fields.complement = complement_.text();
  fields.reference = reference_.text();
  // With a place list the value is neighborhoodText_, which typing, picking and lookups maintain
  // and which can differ from what the entry shows.
  fields.neighborhood = places_.empty() ? neighborhood_.text() : neighborhoodText_;
  fields.city = city_.text();
  fields.state = state_.text();
  return fields;
}

// Starts a geocode and returns its shared state without waiting. If a provider cannot be read, the
// state comes back finished with the error, so callers handle every failure in one place, when
// they await wait().
std::shared_ptr<AddressDialog::PendingGeocode> AddressDialog::lookup(const CustomerAddress& typed) {
  auto pending = std::make_shared<PendingGeocode>();
  GeocodeRequest request;
  request.street = typed.street;
  request.number = typed.number;
  request.city = typed.city;
  const std::string neighborhood = std::string(trimUnicodeSpace(fields().neighborhood));
  if (!neighborhood.empty()) {
    request.neighborhood = neighborhood;
  }
  // Taken from the field and uppercased, so "sp" and "SP" make the same request.
  request.state = upperTrimmed(state_.text());
  request.zipcode = typed.zipcode;
  try {
    request.storeId = container_.read(activeStoreIdProvider);
    runGeocode(container_.read(geocodingServiceProvider), std::move(request), pending).detach();
  } catch (const std::exception& e) {
    // current_exception() is valid only inside the handler. Nobody waits yet, so finish() just
    // marks the state as done.
    pending->error = std::current_exception();
    pending->finish();
    createLogger(kAddressDialogLogger)->warn("Geocoding unavailable: {}", e.what());
  }
  return pending;
}

namespace {

// Holds the service and the shared state but nothing of the dialog, so it can end after the dialog
// is gone. finish() has to follow success and failure alike, or waiters would never resume.
Task<void> runGeocode(std::shared_ptr<GeocodingService> service, GeocodeRequest request,
                      std::shared_ptr<AddressDialog::PendingGeocode> pending) {
  try {
    Task<std::optional<GeocodeHit>> call = service->geocode(std::move(request));
    pending->hit = co_await std::move(call);
  } catch (const std::exception&) {
    pending->error = std::current_exception();
  }
  pending->finish();
}

}  // namespace

void AddressDialog::previewPin(bool requireNumber) {
  if (saving_) {
    return;
  }
  const CustomerAddress typed = typedAddress(fields());
  if (typed.street.empty() || typed.city.empty() || (requireNumber && !typed.number)) {
    return;
  }
  const std::string key = addressPinKey(typed);
  // This address is already being looked up or has its answer. Starting over would also reset
  // pinRemoved_ and bring back a pin the operator has just removed.
  if (previewKey_ == key) {
    return;
  }
  // Asked without a hit: when the stored pin stays valid for the typed address, there is nothing
  // to look up.
  if (decidePin(initial_, typed, std::nullopt, storeLocation()) == PinDecision::keep) {
    return;
  }
  auto pending = lookup(typed);
  previewKey_ = key;
  pending_ = pending;
  hit_.reset();
  previewReady_ = false;
  pinRemoved_ = false;
  redrawPinNotice();
  // Comes last: if the lookup has already finished, the coroutine may run to its end right here,
  // and the resets above would then wipe out its answer.
  awaitPreview(this, alive_.guard(), key, pending).detach();
}

Task<void> AddressDialog::awaitPreview(AddressDialog* self, AliveToken::Guard alive,
                                       std::string key, std::shared_ptr<PendingGeocode> pending) {
  std::optional<GeocodeHit> hit;
  try {
    Task<std::optional<GeocodeHit>> waiting = pending->wait();
    hit = co_await std::move(waiting);
  } catch (const std::exception&) {
    // A failed preview looks the same as one without a hit: the notice says the location was not
    // found.
    hit.reset();
  }
  // A newer preview has replaced the key, and this answer belongs to an address no longer in the
  // form.
  if (!alive || self->previewKey_ != key) {
    co_return;
  }
  self->hit_ = hit;
  self->previewReady_ = true;
  self->redrawPinNotice();
}

void AddressDialog::redrawPinNotice() {
  // Frees the old "Remover" button, so removePin_ is cleared with it; setBusy() relies on that
  // pointer being null or live.
  removeChildren(pinNotice_);
  removePin_ = nullptr;
  // The answer counts only for the address now in the fields. Changing the number from 10 to 12
  // hides the notice, and going back to 10 shows it again if no other preview has started.
  const bool current =
      previewReady_ && previewKey_ && *previewKey_ == addressPinKey(typedAddress(fields()));
  if (!current) {
    return;
  }
  // A hit that is not pinnable, or a pin the operator removed, is shown as not found.
  if (hit_ && hit_->pinnable && !pinRemoved_) {
    pinNotice_.pack_start(*makePinNoticeRow(true, &removePin_), false, false);
    removePin_->set_sensitive(!saving_);
    removePin_->signal_clicked().connect([this] {
      pinRemoved_ = true;
      redrawPinNotice();
    });
  } else {
    pinNotice_.pack_start(*makePinNoticeRow(false), false, false);
  }
  for (Gtk::Widget* child : pinNotice_.get_children()) {
    child->show_all();
  }
}

// Hands each of the five checked fields its own result instead of stopping at the first error, so
// all the problems show together.
bool AddressDialog::validate() {
  const AddressFormErrors errors = validateAddressForm(fields());
  zipCode_.setError(errors.zipCode);
  street_.setError(errors.street);
  neighborhood_.setError(errors.neighborhood);
  city_.setError(errors.city);
  state_.setError(errors.state);
  return !errors.any();
}

// The entries turn read-only and not insensitive, so the focus stays where it is. saving_ covers
// what has no widget state here, such as timed previews and opening the place list.
void AddressDialog::setBusy(bool busy) {
  saving_ = busy;
  actions_->setLoading(busy);
  for (FormField* field : {&zipCode_, &street_, &number_, &complement_, &reference_, &neighborhood_,
                           &city_, &state_}) {
    field->entry().set_editable(!busy);
  }
  suggestions_.set_sensitive(!busy);
  if (removePin_ != nullptr) {
    removePin_->set_sensitive(!busy);
  }
}

// Two cases finish without a lookup: a pin removed for this very address, and a location for which
// the stored pin is kept. Otherwise the form goes busy until the geocode answers.
void AddressDialog::save() {
  if (saving_ || !validate()) {
    return;
  }
  CustomerAddress typed = typedAddress(fields());
  const std::string key = addressPinKey(typed);
  const auto store = storeLocation();
  const bool pinned = addressHasPin(initial_, store);
  // The removal counts only for the address it was made on; once the key differs, it is ignored
  // and the pin is decided afresh.
  if (pinRemoved_ && previewKey_ == key) {
    // There is something to clear only if the address had a pin when it was opened.
    finishSave(std::move(typed), pinned ? PinDecision::clear : PinDecision::none, std::nullopt);
    return;
  }
  if (decidePin(initial_, typed, std::nullopt, store) == PinDecision::keep) {
    finishSave(std::move(typed), PinDecision::keep, std::nullopt);
    return;
  }
  setBusy(true);
  // The preview's lookup serves the save when its key matches, whether it is still running or
  // already answered.
  auto pending = previewKey_ == key && pending_ ? pending_ : lookup(typed);
  saveWithGeocode(this, alive_.guard(), std::move(typed), std::move(pending)).detach();
}

Task<void> AddressDialog::saveWithGeocode(AddressDialog* self, AliveToken::Guard alive,
                                          CustomerAddress typed,
                                          std::shared_ptr<PendingGeocode> pending) {
  std::optional<GeocodeHit> hit;
  bool failedLookup = false;
  try {
    Task<std::optional<GeocodeHit>> waiting = pending->wait();
    hit = co_await std::move(waiting);
  } catch (const std::exception& e) {
    failedLookup = true;
    createLogger(kAddressDialogLogger)->warn("Geocoding on save failed: {}", e.what());
  }
  // The dialog was closed during the wait: nothing is saved and no member may be touched.
  if (!alive) {
    co_return;
  }
  // Ends the busy state on both outcomes. After a failed lookup the form is editable again and
  // onSave_ is not called.
  self->setBusy(false);
  if (failedLookup) {
    co_return;
  }
  const PinDecision decision = decidePin(self->initial_, typed, hit, self->storeLocation());
  self->finishSave(std::move(typed), decision, hit);
}

// Builds the address from the fields as they stand now. They still match what was geocoded,
// because setBusy() kept the entries read-only during the wait. The pin is applied before the
// callback, which takes the address over.
void AddressDialog::finishSave(CustomerAddress, PinDecision decision,
                               std::optional<GeocodeHit> hit) {
  CustomerAddress address =
      buildSavedAddress(address_, fields(), places_, selectedPlace_, uuidV4());
  applyPinDecision(address, decision, hit);
  if (onSave_) {
    onSave_(std::move(address));
  }
}

Task<std::optional<CustomerAddress>> AddressDialog::show(Gtk::Widget& context,
                                                         ProviderContainer& container,
                                                         std::optional<CustomerAddress> address) {
  OverlayHost* host = OverlayHost::of(context);
  if (host == nullptr) {
    co_return std::nullopt;
  }
  // The callbacks need the panel, but the panel is built around the dialog that already holds
  // them. They share this cell, which is filled once the panel exists; until then they do nothing.
  auto panelRef = std::make_shared<Gtk::Widget*>(nullptr);
  // Read before `address` is moved into the dialog below.
  const bool editing = address.has_value();
  auto* dialog = Gtk::manage(new AddressDialog(
      container, std::move(address),
      [host, panelRef](CustomerAddress saved) {
        if (*panelRef != nullptr) {
          host->close(**panelRef, std::any(std::move(saved)));
        }
      },
      [host, panelRef] {
        if (*panelRef != nullptr) {
          host->close(**panelRef);
        }
      }));
  auto* panel = Gtk::manage(new FormPanel(editing ? "Editar Endereço" : "Novo Endereço", *dialog));
  *panelRef = panel;
  Task<OverlayHost::Result> shown = host->showSidePanel(panel);
  OverlayHost::Result result = co_await std::move(shown);
  // Cancelling closes the panel without a value, which gives no address. The save callback is the
  // one that supplies a value here, and it stores a CustomerAddress, the type the cast below
  // requires.
  if (!result || !result->has_value()) {
    co_return std::nullopt;
  }
  co_return std::any_cast<CustomerAddress>(*result);
}

}  // namespace pdv
