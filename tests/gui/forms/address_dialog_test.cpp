#include "pdv/widgets/forms/address_dialog.h"

#include "tests/gui/forms/forms_fixture.h"
#include "tests/gui/support/typed_keys.h"
#include "tests/support/xtest_pointer.h"

namespace pdv {
namespace address_dialog_test {
namespace {

using namespace std::chrono_literals;
using standin::FormCalls;

class AddressDialogTest : public test::FormsFixture {
 protected:
  // Returns the form's unfinished task, which the test keeps for finish(), and points dialog_ at
  // the form just opened. Without an address the form is for a new one. The check is an EXPECT
  // because an ASSERT cannot be used in a function that returns a value.
  Task<std::optional<CustomerAddress>> open(std::optional<CustomerAddress> address = std::nullopt) {
    auto task = AddressDialog::show(page_, container_, std::move(address));
    settle();
    dialog_ = dynamic_cast<AddressDialog*>(find<AddressDialog>(*host_, "address-dialog"));
    EXPECT_NE(dialog_, nullptr);
    return task;
  }

  // Sets the answer for one postal code, with the town fixed to Campinas, SP. With a delay the
  // answer is held until serverTime_ has moved that far, which lets a test look at the form while
  // the lookup is still running.
  void serveCep(const std::string& cep, const std::string& street, const std::string& district,
                std::chrono::milliseconds delay = 0ms) {
    FormCalls::servePostalCode(
        *server_, cep,
        boost::json::object{
            {"logradouro", street}, {"bairro", district}, {"localidade", "Campinas"}, {"uf", "SP"}},
        200, delay);
  }

  // Types over the postal code key by key, as the operator does.
  void typeCep(const std::string& text) {
    test::typeKeysInto(dialog_->zipCodeField().entry(), "Ⓐ⌫" + text);
    settle();
  }

  // Where `widget` stands in the form, below the postal code (the topmost
  // field). Typing in a field the form has scrolled half out of sight
  // scrolls the whole form; only what moves within the form counts here.
  int topOf(Gtk::Widget& widget) {
    int x = 0;
    int y = 0;
    // The position is relative to the postal code's entry, and both move together when the form
    // scrolls: a scroll of 40 pixels leaves y as it was.
    EXPECT_TRUE(widget.translate_coordinates(dialog_->zipCodeField().entry(), 0, 0, x, y));
    return y;
  }

  // Gives the window the X server's input focus, as a desktop's window
  // manager does for the window the operator clicked. A pop-up list grabs
  // the pointer; without a focus of its own the window would lose the
  // keyboard to that grab and GTK would close the list at once.
  void focusLikeAWindowManager() {
    // xdotool finds the window by its title, so the title is set and settled before the search.
    window_->set_title("address-dialog-test");
    settle();
    test::xdotool({"search", "--sync", "--name", "^address-dialog-test$", "windowfocus", "--sync"});
    test::giveKeyboardFocus(*window_);
    settle();
  }

  // The names in the type-ahead list on screen, if one is open.
  static std::vector<std::string> placeListShown() {
    std::vector<std::string> names;
    for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
      // Only a mapped pop-up counts, so a list that is closed but still has its window reads as no
      // list.
      if (window->get_window_type() != Gtk::WINDOW_POPUP || !window->get_mapped()) {
        continue;
      }
      for (auto* view : findAllTrees(*window)) {
        // The rows are read from the model and not from the drawing, so names scrolled out of
        // sight are included. A view without a model adds nothing.
        GtkTreeModel* model = gtk_tree_view_get_model(view->gobj());
        GtkTreeIter it;
        for (gboolean more = model != nullptr && gtk_tree_model_get_iter_first(model, &it); more;
             more = gtk_tree_model_iter_next(model, &it)) {
          gchar* name = nullptr;
          // The model hands out a copy of the string, which is freed once it is in the vector.
          gtk_tree_model_get(model, &it, 0, &name, -1);
          names.emplace_back(name != nullptr ? name : "");
          g_free(name);
        }
      }
    }
    return names;
  }
  // Collects the mapped tree views at or below root, depth first; the list's view sits somewhere
  // inside the pop-up's containers.
  static std::vector<Gtk::TreeView*> findAllTrees(Gtk::Widget& root) {
    std::vector<Gtk::TreeView*> out;
    if (auto* view = dynamic_cast<Gtk::TreeView*>(&root); view && view->get_mapped()) {
      out.push_back(view);
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
      for (Gtk::Widget* child : container->get_children()) {
        auto more = findAllTrees(*child);
        out.insert(out.end(), more.begin(), more.end());
      }
    }
    return out;
  }

  // The whole screen, pop-ups included, under build/artifacts.
  void screenshotOfScreen(const std::string& name) {
    settle();
    auto root = Gdk::Window::get_default_root_window();
    auto image = Gdk::Pixbuf::create(root, 0, 0, root->get_width(), root->get_height());
    ASSERT_TRUE(image);
    image->save((artifactsDir() / (name + ".png")).string(), "png");
  }

  // True as soon as no lookup is running, which is also the case when none was started. It
  // therefore tells something only after a complete code has been typed.
  bool lookupDone() {
    return waitFor([&] { return !dialog_->lookupRunning(); });
  }

  static boost::json::object pinnableHit(double lat, double lng) {
    return {{"lat", lat}, {"lng", lng}, {"precision", "rooftop"}, {"pinnable", true}};
  }

  // An address already on file with a point. Its place id is none of the ids the tests seed by
  // hand, so finding "p-old" in a saved address shows that it was carried over.
  CustomerAddress pinnedAddress() {
    CustomerAddress address;
    address.id = "addr-1";
    address.name = "Casa";
    address.zipcode = "13010000";
    address.street = "Rua Barão de Jaguara";
    address.number = "100";
    address.neighborhood = "Centro";
    address.city = "Campinas";
    address.state = "SP";
    address.placeId = "p-old";
    address.latitude = -22.9;
    address.longitude = -47.05;
    // GeoJSON puts the longitude first, the reverse of the two fields above.
    address.location =
        boost::json::object{{"type", "Point"}, {"coordinates", boost::json::array{-47.05, -22.9}}};
    return address;
  }

  // The form of the last open(), not owned here. A test that opens several forms sees only the
  // newest through it.
  AddressDialog* dialog_ = nullptr;
};

// Follows a new address from the first digit to the save. Along the way it counts requests: one
// lookup for the postal code and one geocode request, whose answer serves both the preview and the
// save.
TEST_F(AddressDialogTest, NewAddressLooksTheCodeUpOnceMatchesThePlaceAndReusesThePreview) {
  seedStore({{"p1", "Centro"}, {"p2", "Jardim Flores"}, {"p3", "Cambuí"}});
  auto saved = open();
  EXPECT_FALSE(dialog_->isEditing());
  EXPECT_TRUE(shows(*host_, "Novo Endereço"));
  EXPECT_TRUE(shows(dialog_->actions().confirmButton(), "Adicionar"));
  EXPECT_EQ(dialog_->cityField().text(), "Campinas") << "a new address starts in the store's city";
  EXPECT_EQ(dialog_->stateField().text(), "SP");
  // The places arrive after the form opens. The looked-up district is matched against them, so the
  // test waits for them before typing a code.
  ASSERT_TRUE(waitFor([&] { return dialog_->hasAvailablePlaces(); }));
  EXPECT_TRUE(unresolvedIcons(*host_).empty());

  serveCep("13010000", "Rua Barão de Jaguara", "Jd. das Flores");
  typeCep("1301000");
  EXPECT_FALSE(dialog_->lookupRunning()) << "seven digits never look up";
  typeCep("13010000");
  EXPECT_EQ(dialog_->zipCodeField().text(), "13010-000") << "the mask applies as typed";
  ASSERT_TRUE(lookupDone());
  EXPECT_EQ(dialog_->streetField().text(), "Rua Barão de Jaguara");
  // The service answered "Jd. das Flores"; the form recognises the store's "Jardim Flores" in
  // spite of the abbreviation and the extra "das", and shows the store's spelling.
  EXPECT_EQ(dialog_->selectedPlace(), "Jardim Flores");
  EXPECT_EQ(dialog_->neighborhoodField().text(), "Jardim Flores");
  EXPECT_FALSE(dialog_->outsideAreaNotice().get_visible());
  // Going down to seven digits and back to the same eight completes the code a second time, yet
  // the count below stays at 1.
  typeCep("13010-00");
  typeCep("13010-000");
  settle();
  EXPECT_EQ(restCount("/ws/13010000/json/"), 1u) << "retyping the last digit asks nothing";

  // The hit is set before the number is typed, because that change is what starts the preview.
  calls_->setGeocodeHit("Rua Barão de Jaguara", "Campinas", pinnableHit(-22.91, -47.06));
  dialog_->numberField().entry().set_text("250");
  // The delay is tested from both sides: one millisecond short of it nothing has been sent, and
  // the last millisecond sends the request.
  advance(AddressDialog::kPreviewDelay - 1ms);
  EXPECT_EQ(rpcCount("geocode-address"), 0u) << "the preview waits for typing to pause";
  advance(1ms);
  ASSERT_TRUE(waitFor([&] { return find<Gtk::Widget>(dialog_->pinNotice(), "pin-found"); }));
  EXPECT_TRUE(shows(dialog_->pinNotice(), "Localização encontrada pelo endereço (IBGE)"));
  const auto& params = lastRpc("geocode-address");
  EXPECT_EQ(params.at("street"), "Rua Barão de Jaguara");
  EXPECT_EQ(params.at("number"), "250");
  EXPECT_EQ(params.at("neighborhood"), "Jardim Flores");
  EXPECT_EQ(params.at("state"), "SP");
  // The request carries the bare digits although the field shows "13010-000".
  EXPECT_EQ(params.at("zipcode"), "13010000");
  EXPECT_EQ(params.at("storeId"), "store-1");
  screenshot("address_dialog_new");

  dialog_->referenceField().entry().set_text("  portão azul ");
  dialog_->actions().confirmButton().clicked();
  const auto address = finish(saved);
  ASSERT_TRUE(address);
  EXPECT_EQ(rpcCount("geocode-address"), 1u) << "the save took the preview's answer";
  EXPECT_FALSE(address->id.empty());
  // No name was given, so the form supplies this one. The reference is trimmed at both ends, and
  // the untouched complement is saved as absent, not as an empty text.
  EXPECT_EQ(address->name, "Endereço");
  EXPECT_EQ(address->zipcode, "13010000");
  EXPECT_EQ(address->number, "250");
  EXPECT_EQ(address->reference, "portão azul");
  EXPECT_EQ(address->complement, std::nullopt);
  EXPECT_EQ(address->neighborhood, "Jardim Flores");
  // "p2" is the id seeded for "Jardim Flores", the place the lookup chose.
  EXPECT_EQ(address->placeId, "p2");
  EXPECT_EQ(address->latitude, -22.91);
  EXPECT_EQ(address->longitude, -47.06);
  EXPECT_EQ(host_->openCount(), 0u);
}

TEST_F(AddressDialogTest, LookedUpDistrictOutsideTheAreaOrAmbiguousAsksTheOperator) {
  seedStore({{"p1", "Jardim Flores"}, {"p2", "Jardim Floresta"}, {"p3", "Centro"}});
  auto saved = open();
  ASSERT_TRUE(waitFor([&] { return dialog_->hasAvailablePlaces(); }));

  // "Barão Geraldo" resembles none of the three places: the name stays in the field as plain text,
  // no place is chosen and the notice comes up.
  serveCep("13100000", "Rua Um", "Barão Geraldo");
  typeCep("13100-000");
  ASSERT_TRUE(lookupDone());
  EXPECT_EQ(dialog_->selectedPlace(), std::nullopt);
  EXPECT_EQ(dialog_->neighborhoodText(), "Barão Geraldo");
  EXPECT_TRUE(dialog_->outsideAreaNotice().get_visible());
  EXPECT_TRUE(shows(dialog_->outsideAreaNotice(),
                    "Bairro fora da área de entrega cadastrada. O pedido usará a taxa padrão."));

  // "Jardim Florest" is close to both "Jardim Flores" and "Jardim Floresta", so the form offers
  // these two and leaves "Centro" out. The outside-area notice of the lookup before has to go.
  serveCep("13200000", "Rua Dois", "Jardim Florest");
  typeCep("13200-000");
  ASSERT_TRUE(lookupDone());
  EXPECT_FALSE(dialog_->outsideAreaNotice().get_visible());
  EXPECT_TRUE(
      shows(dialog_->suggestionsBox(), "Mais de um bairro cadastrado combina. Escolha um:"));
  const auto chips = findAll<Gtk::Button>(dialog_->suggestionsBox(), "suggestion-chip");
  ASSERT_EQ(chips.size(), 2u);
  screenshot("address_dialog_suggestions");
  chips[1]->clicked();
  settle();
  EXPECT_EQ(dialog_->selectedPlace(), "Jardim Floresta");
  EXPECT_EQ(dialog_->neighborhoodField().text(), "Jardim Floresta");
  EXPECT_FALSE(dialog_->suggestionsBox().get_visible());

  // Typing over a chosen place drops the place.
  dialog_->neighborhoodField().entry().set_text("Jardim");
  settle();
  EXPECT_EQ(dialog_->selectedPlace(), std::nullopt);
  // Choosing a place again restores what the typing dropped, so the save carries the id of
  // "Centro", "p3".
  dialog_->pickPlace("Centro");
  dialog_->numberField().entry().set_text("5");
  dialog_->actions().confirmButton().clicked();
  const auto address = finish(saved);
  ASSERT_TRUE(address);
  EXPECT_EQ(address->placeId, "p3");
  EXPECT_EQ(address->latitude, std::nullopt) << "the server knew no point for it";
}

TEST_F(AddressDialogTest, AnswerForAnEarlierCodeIsIgnored) {
  seedStore();
  auto saved = open();
  serveCep("13010000", "Rua Antiga", "Centro", 1000ms);
  serveCep("13020000", "Rua Nova", "Botafogo");
  // The first code's answer is held for 1000 ms of server time and the second's is not, so the
  // answers arrive in the opposite order to the requests.
  typeCep("13010-000");
  typeCep("13020-000");
  ASSERT_TRUE(waitFor([&] { return dialog_->streetField().text() == "Rua Nova"; }));
  // Releases the held answer. Had the form accepted it, the street would now read "Rua Antiga" and
  // the neighbourhood "Centro".
  serverTime_.advance(1000ms);
  waitFor([&] { return restCount("/ws/13010000/json/") == 1; });
  settle();
  EXPECT_EQ(dialog_->streetField().text(), "Rua Nova");
  EXPECT_EQ(dialog_->neighborhoodField().text(), "Botafogo");

  // A code that covers a whole town empties the street.
  FormCalls::servePostalCode(
      *server_, "13030000",
      boost::json::object{
          {"logradouro", ""}, {"bairro", ""}, {"localidade", "Valinhos"}, {"uf", "SP"}});
  // The empty street is part of a real answer, so it replaces "Rua Nova" from the lookup before. A
  // code the service does not know leaves the fields alone.
  typeCep("13030-000");
  ASSERT_TRUE(lookupDone());
  EXPECT_EQ(dialog_->streetField().text(), "");
  EXPECT_EQ(dialog_->cityField().text(), "Valinhos");
  dialog_->actions().cancelButton().clicked();
  EXPECT_EQ(finish(saved), std::nullopt);
}

// The form in a side panel of its own, for a new address and for one on
// file: a postal code typed at once, key by key and with no click on a
// field, lands in "CEP" (over the code on file). Seven digits: the eighth
// would look the code up.
TEST_F(AddressDialogTest, OnItsOwnTheFormOpensOnThePostalCode) {
  seedStore();
  struct Opening {
    const char* what;
    std::optional<CustomerAddress> address;
    const char* street;  // the street the form shows, untouched by the typing
  };
  const std::vector<Opening> openings{
      {"new_address", std::nullopt, ""},
      {"address_on_file", pinnedAddress(), "Rua Barão de Jaguara"},
  };
  for (const Opening& opening : openings) {
    SCOPED_TRACE(opening.what);
    auto saved = open(opening.address);
    ASSERT_NE(dialog_, nullptr);
    test::giveKeyboardFocus(*window_);
    // The keys go to the window and not to a chosen entry, so the digits end up in whichever field
    // the form itself gave the focus.
    test::typeKeys(*window_, "1301000");
    settle();
    // The mask shows seven digits as "13010-00". For the address on file this also shows that the
    // old "13010-000" was replaced.
    EXPECT_EQ(dialog_->zipCodeField().text(), "13010-00");
    EXPECT_EQ(dialog_->streetField().text(), opening.street);
    screenshot(std::string("address_dialog_typed_at_once_") + opening.what);
    // Each round closes its form before the next one opens, because open() looks the form up by
    // name in the same host.
    Gtk::Button& cancel = dialog_->actions().cancelButton();
    pointAt(cancel, cancel.get_allocated_width() / 2, cancel.get_allocated_height() / 2, true);
    EXPECT_EQ(finish(saved), std::nullopt);
  }
}

// The drop-down arrow of the neighbourhood field opens the list of the
// store's places, and a place is picked from it with the keyboard.
TEST_F(AddressDialogTest, TheNeighbourhoodArrowOpensThePlaceList) {
  seedStore({{"p1", "Centro"}, {"p2", "Jardim Flores"}, {"p3", "Cambuí"}});
  auto saved = open();
  ASSERT_TRUE(waitFor([&] { return dialog_->hasAvailablePlaces(); }));
  focusLikeAWindowManager();
  auto& entry = dialog_->neighborhoodField().entry();
  const Gdk::Rectangle arrow = entry.get_icon_area(Gtk::ENTRY_ICON_SECONDARY);
  // An icon that has not been laid out has no width, and the click below would then miss the
  // arrow.
  ASSERT_GT(arrow.get_width(), 0);
  // Aims at the middle of the arrow, in the entry's own coordinates: an icon at x 200 and 16 wide
  // is clicked at 208.
  pointAt(entry, arrow.get_x() + arrow.get_width() / 2, arrow.get_y() + arrow.get_height() / 2,
          true);
  std::vector<std::string> listed;
  ASSERT_TRUE(test::pumpUntil(
      [&] {
        listed = placeListShown();
        return !listed.empty();
      }))
      << "a list opens under the field";
  // The list is in alphabetical order, not in the order seeded, which began with "Centro".
  EXPECT_EQ(listed, (std::vector<std::string>{"Cambuí", "Centro", "Jardim Flores"}));
  EXPECT_EQ(dialog_->neighborhoodField().text(), "") << "opening the list types nothing";
  screenshotOfScreen("address_dialog_place_list");

  // With nothing marked at first, the first Down reaches "Cambuí" and the second "Centro", which
  // Return then picks.
  test::pressKey(*window_, GDK_KEY_Down);
  test::pressKey(*window_, GDK_KEY_Down);
  test::pressKey(*window_, GDK_KEY_Return);
  settle();
  EXPECT_EQ(dialog_->selectedPlace(), "Centro");
  EXPECT_EQ(dialog_->neighborhoodField().text(), "Centro");
  EXPECT_TRUE(placeListShown().empty());

  // Typing opens the list of the places that contain the text; Escape
  // closes it and the arrow opens the same list again.
  test::typeKeysInto(entry, "Ⓐ⌫jard");
  ASSERT_TRUE(test::pumpUntil([&] { return !placeListShown().empty(); }));
  test::pressKey(*window_, GDK_KEY_Escape);
  settle();
  ASSERT_TRUE(placeListShown().empty());
  pointAt(entry, arrow.get_x() + arrow.get_width() / 2, arrow.get_y() + arrow.get_height() / 2,
          true, false);
  ASSERT_TRUE(test::pumpUntil(
      [&] {
        listed = placeListShown();
        return !listed.empty();
      }));
  // Only one of the three places contains "jard", whatever the case of the letters. The arrow
  // opens the narrowed list and not the full one it showed for the empty field.
  EXPECT_EQ(listed, (std::vector<std::string>{"Jardim Flores"}));
  EXPECT_EQ(dialog_->neighborhoodField().text(), "jard");
  // "Centro" was picked earlier in this test; typing over it dropped the choice.
  EXPECT_EQ(dialog_->selectedPlace(), std::nullopt);
  test::pressKey(*window_, GDK_KEY_Escape);
  dialog_->actions().cancelButton().clicked();
  EXPECT_EQ(finish(saved), std::nullopt);
}

// Notices that come while the operator types (the location found or not
// found, the lookup's spinner, the neighbourhood notices going as the
// operator types over them) take no room from the fields: nothing below
// them moves under the pointer.
TEST_F(AddressDialogTest, NoticesComingAndGoingWhileTypingMoveNoField) {
  seedStore({{"p1", "Jardim Flores"}, {"p2", "Centro"}});
  auto saved = open();
  ASSERT_TRUE(waitFor([&] { return dialog_->hasAvailablePlaces(); }));
  Gtk::Entry& zip = dialog_->zipCodeField().entry();
  Gtk::Entry& neighbourhood = dialog_->neighborhoodField().entry();
  Gtk::Entry& city = dialog_->cityField().entry();
  // Both positions are taken before any notice has been shown, as the reference for what follows.
  const int neighbourhoodTop = topOf(neighbourhood);
  const int cityTop = topOf(city);

  // The lookup's spinner takes the icon's place: the field and its text
  // stay where they are.
  int textX = 0;
  int textY = 0;
  zip.get_layout_offsets(textX, textY);
  const Gtk::Allocation zipBox = zip.get_allocation();
  // Holding the answer back keeps the spinner on screen while the field is measured.
  serveCep("13100000", "Rua Um", "Barão Geraldo", 1000ms);
  typeCep("13100000");
  ASSERT_TRUE(dialog_->lookupRunning());
  ASSERT_TRUE(dialog_->lookupSpinner().get_mapped());
  int runningX = 0;
  // textY is only a place to put the second value; the comparison is about the horizontal start of
  // the text.
  zip.get_layout_offsets(runningX, textY);
  EXPECT_EQ(runningX, textX);
  EXPECT_EQ(zip.get_allocation().get_x(), zipBox.get_x());
  EXPECT_EQ(zip.get_allocation().get_width(), zipBox.get_width());
  EXPECT_EQ(topOf(city), cityTop);
  screenshot("address_dialog_lookup_running");
  serverTime_.advance(1000ms);
  ASSERT_TRUE(lookupDone());
  ASSERT_TRUE(dialog_->outsideAreaNotice().get_visible());
  // A new reference for the city: the notice that comes with the lookup's answer is allowed to
  // move it, but from here on it has to stay where it is.
  const int cityWithNotice = topOf(city);

  // Typing over the neighbourhood drops the outside-area notice, not its
  // room.
  test::typeKeysInto(neighbourhood, "⇲⌫");
  settle();
  EXPECT_FALSE(dialog_->outsideAreaNotice().get_visible());
  EXPECT_EQ(topOf(city), cityWithNotice);

  // The location notice comes above the neighbourhood while the operator
  // types the number and the city.
  calls_->setGeocodeHit("Rua Um", "Campinas", pinnableHit(-22.91, -47.06));
  test::typeKeysInto(dialog_->numberField().entry(), "250");
  advance(AddressDialog::kPreviewDelay);
  ASSERT_TRUE(waitFor([&] { return find<Gtk::Widget>(dialog_->pinNotice(), "pin-found"); }));
  // This is still the position from before any notice, so the room for the location notice has to
  // be there from the start.
  EXPECT_EQ(topOf(neighbourhood), neighbourhoodTop);
  EXPECT_EQ(topOf(city), cityWithNotice);
  screenshot("address_dialog_pin_found");
  // Changing the city makes the found point out of date: its notice goes at once, before any new
  // request. After the delay the preview asks for the new text, for which no hit is set, and
  // reports the location as missing.
  test::typeKeysInto(city, "⇲s");
  settle();
  EXPECT_EQ(find<Gtk::Widget>(dialog_->pinNotice(), "pin-found"), nullptr)
      << "the notice is for the address typed before";
  EXPECT_EQ(topOf(neighbourhood), neighbourhoodTop);
  EXPECT_EQ(topOf(city), cityWithNotice);
  advance(AddressDialog::kPreviewDelay);
  ASSERT_TRUE(waitFor([&] { return find<Gtk::Widget>(dialog_->pinNotice(), "pin-missing"); }));
  EXPECT_EQ(topOf(neighbourhood), neighbourhoodTop);
  EXPECT_EQ(topOf(city), cityWithNotice);
  dialog_->actions().cancelButton().clicked();
  EXPECT_EQ(finish(saved), std::nullopt);
}

// A postal code the service does not know leaves the form as it was and
// says nothing; the spinner stops.
TEST_F(AddressDialogTest, UnknownPostalCodeChangesNothing) {
  seedStore();
  auto saved = open();
  // A street of the operator's own goes in first, so a lookup that emptied or replaced it would
  // show.
  test::typeKeysInto(dialog_->streetField().entry(), "Rua Sete");
  // No answer was set for this code, which is what makes it unknown to the service.
  typeCep("05422012");
  EXPECT_EQ(dialog_->zipCodeField().text(), "05422-012");
  ASSERT_TRUE(lookupDone());
  // The request did go out, so the unchanged form is the result of the answer and not of a lookup
  // that never ran.
  EXPECT_EQ(restCount("/ws/05422012/json/"), 1u);
  EXPECT_FALSE(dialog_->lookupSpinner().get_visible());
  EXPECT_EQ(dialog_->streetField().text(), "Rua Sete");
  EXPECT_EQ(dialog_->cityField().text(), "Campinas");
  EXPECT_FALSE(dialog_->zipCodeField().errorLabel().get_visible());
  EXPECT_TRUE(toastTexts().empty());
  dialog_->actions().cancelButton().clicked();
  EXPECT_EQ(finish(saved), std::nullopt);
}

TEST_F(AddressDialogTest, FieldsAreCheckedOnlyOnSaveEachUnderItsOwnField) {
  seedStore();
  auto saved = open();
  // Four digits and a single letter are both incomplete, while street and neighbourhood stay
  // empty: four faults for one save to report together.
  dialog_->zipCodeField().entry().set_text("1301");
  dialog_->stateField().entry().set_text("S");
  settle();
  EXPECT_FALSE(dialog_->zipCodeField().errorLabel().get_visible()) << "nothing before saving";
  dialog_->actions().confirmButton().clicked();
  settle();
  EXPECT_EQ(dialog_->zipCodeField().errorLabel().get_text(), "CEP inválido");
  EXPECT_EQ(dialog_->streetField().errorLabel().get_text(), "Rua é obrigatória");
  EXPECT_EQ(dialog_->neighborhoodField().errorLabel().get_text(), "Bairro é obrigatório");
  EXPECT_EQ(dialog_->stateField().errorLabel().get_text(), "UF inválida");
  // The city was filled in from the store when the form opened, so it has nothing to report.
  EXPECT_FALSE(dialog_->cityField().errorLabel().get_visible());
  screenshot("address_dialog_errors");
  // A refused save leaves the task pending and the form open, so the same form is corrected and
  // saved below.
  EXPECT_FALSE(saved.isReady());

  // The postal code is optional: part of one is refused, but an empty field passes and is saved as
  // absent.
  dialog_->zipCodeField().entry().set_text("");
  dialog_->streetField().entry().set_text("Rua A");
  dialog_->neighborhoodField().entry().set_text("Centro");
  // Lower case is accepted here and saved as "SP".
  dialog_->stateField().entry().set_text("sp");
  dialog_->actions().confirmButton().clicked();
  const auto address = finish(saved);
  ASSERT_TRUE(address);
  EXPECT_EQ(address->state, "SP");
  EXPECT_EQ(address->zipcode, std::nullopt);
  EXPECT_EQ(address->reference, std::nullopt);
}

TEST_F(AddressDialogTest, PinnedAddressKeepsItsPointUnlessTheLocatingFieldsChange) {
  seedStore();
  {
    auto saved = open(pinnedAddress());
    EXPECT_TRUE(shows(*host_, "Editar Endereço"));
    EXPECT_TRUE(shows(dialog_->actions().confirmButton(), "Salvar"));
    EXPECT_EQ(dialog_->zipCodeField().text(), "13010-000");
    // Complement and reference do not help to locate an address, so neither the pause after
    // editing them nor the save sends a geocode request.
    dialog_->complementField().entry().set_text("fundos");
    dialog_->referenceField().entry().set_text("");
    advance(1s);
    dialog_->actions().confirmButton().clicked();
    const auto address = finish(saved);
    ASSERT_TRUE(address);
    EXPECT_EQ(rpcCount("geocode-address"), 0u) << "an unchanged pin is not geocoded";
    EXPECT_EQ(address->id, "addr-1");
    EXPECT_EQ(address->name, "Casa");
    EXPECT_EQ(address->complement, "fundos");
    EXPECT_EQ(address->latitude, -22.9);
    EXPECT_EQ(address->placeId, "p-old") << "without places the place id stays";
  }
  {
    // The street moved while the server cannot locate anything.
    calls_->failGeocoding("not_connected");
    // The count of geocode requests runs on from the block above, where it stayed at 0.
    auto saved = open(pinnedAddress());
    dialog_->streetField().entry().set_text("Rua Nova");
    // No time is advanced after the street changes, so the one request comes from the save itself.
    // Its failure does not stop the save, but the old point belongs to the old street: latitude,
    // longitude and location are dropped together.
    dialog_->actions().confirmButton().clicked();
    const auto address = finish(saved);
    ASSERT_TRUE(address);
    EXPECT_EQ(rpcCount("geocode-address"), 1u);
    EXPECT_EQ(address->latitude, std::nullopt);
    EXPECT_EQ(address->longitude, std::nullopt);
    EXPECT_TRUE(address->location.is_null());
    // A missing location is left out of the JSON altogether, not written as null.
    EXPECT_FALSE(address->toJson().contains("location"));
  }
}

TEST_F(AddressDialogTest, AddressOnTheStoresPointIsPreviewedAndRemovingThePinSavesNone) {
  seedStore();
  // The coordinates are the store's own, which the form takes to mean that the address was never
  // located.
  CustomerAddress onStore = pinnedAddress();
  onStore.latitude = kStoreLat;
  onStore.longitude = kStoreLng;
  onStore.location = nullptr;
  calls_->setGeocodeHit("Rua Barão de Jaguara", "Campinas", pinnableHit(-22.91, -47.06));
  auto saved = open(onStore);
  dialog_->numberField().entry().set_text("101");
  advance(AddressDialog::kPreviewDelay);
  ASSERT_TRUE(waitFor([&] { return dialog_->removePinButton() != nullptr; }));
  EXPECT_EQ(rpcCount("geocode-address"), 1u) << "a pin on the store counts as none";
  screenshot("address_dialog_pin");
  // The removal has to last through the save: if the found point came back the latitude would be
  // -22.91, and if the save asked again the count would be 2.
  dialog_->removePinButton()->clicked();
  settle();
  EXPECT_TRUE(
      shows(dialog_->pinNotice(), "Sem localização: o frete usa o bairro ou a taxa padrão"));
  dialog_->actions().confirmButton().clicked();
  const auto address = finish(saved);
  ASSERT_TRUE(address);
  EXPECT_EQ(address->latitude, kStoreLat) << "not pinned before, none after: nothing changes";
  EXPECT_EQ(rpcCount("geocode-address"), 1u);
}

}  // namespace
}  // namespace address_dialog_test
}  // namespace pdv
