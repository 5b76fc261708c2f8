// The customers page in a real window over the real customer store: the
// count line, paging by scrolling, the debounced search, and a customer
// created and edited in the side panel and queued for the server.
#include "pdv/pages/customers/customers_page.h"

#include <gtest/gtest.h>

#include "pdv/pages/order_editor/selection/selection_cards.h"
#include "pdv/session/session_providers.h"
#include "pdv/widgets/forms/customer_dialog.h"
#include "tests/gui/pages/order_editor/editor_fixture.h"
#include "tests/gui/support/accessible_reading.h"
#include "tests/gui/support/keyboard.h"
#include "tests/support/framework_log_watch.h"

namespace pdv {
namespace customers_page_test {
namespace {

using namespace std::chrono_literals;

class CustomersPageTest : public test::EditorFixture {
 protected:
  CustomersPageTest()
      : EditorFixture({overrideWith(currentTenantIdProvider, [](Ref&) {
          return std::optional<std::string>(test::kTenant);
        })}) {}

  void seed(int count) {
    for (int i = 0; i < count; ++i) {
      CustomerModel customer;
      char name[32];
      std::snprintf(name, sizeof name, "Cliente %02d", i);
      customer.id = "c" + std::to_string(i);
      customer.tenantId = test::kTenant;
      customer.storeId = test::kStore;
      customer.name = name;
      customer.phone = "(11) 9" + std::to_string(1000 + i) + "-0000";
      customer.isActive = true;
      registry_->customers.upsert(customer);
    }
    container_.read(dataChangeNotifierProvider)->notify(ResourceType::customers);
    settle();
  }

  CustomersPage& show() {
    page_ = Gtk::make_managed<CustomersPage>(container_);
    host_->setPages(*page_);
    showInWindow(*host_, 1100, 800);
    // The first page is read right after the list's state is made.
    advance(std::chrono::milliseconds(0));
    for (int i = 0; i < 3; ++i) {
      settle();
    }
    return *page_;
  }

  CustomersPage* page_ = nullptr;
};

TEST_F(CustomersPageTest, EmptyRegisterOffersTheFirstCustomer) {
  show();
  EXPECT_EQ(page_->countLine().get_text(), "0 clientes");
  EXPECT_EQ(page_->bodyState(), "Nenhum cliente cadastrado");
  page_->searchEntry().set_text("ana");
  advance(400ms);
  EXPECT_EQ(page_->countLine().get_text(), "0 clientes encontrados");
  EXPECT_EQ(page_->bodyState(), "Nenhum cliente encontrado");
}

TEST_F(CustomersPageTest, PagesSearchesAndSavesThroughTheSidePanel) {
  seed(31);
  show();
  EXPECT_EQ(page_->countLine().get_text(), "31 clientes");
  ASSERT_EQ(page_->listedCustomers().size(), 30u);
  EXPECT_TRUE(page_->showsMoreRow());
  screenshot("customers_page");
  page_->scrollToEnd();
  settle();
  EXPECT_EQ(page_->listedCustomers().size(), 31u);
  EXPECT_FALSE(page_->showsMoreRow());

  // Typed and deleted within 400 ms: no search at all.
  page_->searchEntry().set_text("x");
  advance(200ms);
  page_->searchEntry().set_text("");
  advance(400ms);
  EXPECT_EQ(page_->listedCustomers().size(), 31u);
  page_->searchEntry().set_text("CLIENTE 07");
  advance(400ms);
  EXPECT_EQ(page_->countLine().get_text(), "1 cliente encontrado");
  EXPECT_EQ(page_->listedCustomers(), std::vector<std::string>{"c7"});
  // Phones match as stored: digits across the punctuation do not.
  page_->searchEntry().set_text("119");
  advance(400ms);
  EXPECT_EQ(page_->bodyState(), "Nenhum cliente encontrado");
  page_->searchEntry().set_text("(11) 91007");
  advance(400ms);
  EXPECT_EQ(page_->listedCustomers(), std::vector<std::string>{"c7"});

  // Editing the listed customer saves, queues and searches again.
  page_->showCustomerDialog(*registry_->customers.getById("c7"));
  settle();
  auto* form = findLast<CustomerDialog>(*host_);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->nameField().entry().get_text(), "Cliente 07");
  screenshot("customers_page_edit");
  form->nameField().entry().set_text("Cliente 07 Silva");
  form->save();
  for (int i = 0; i < 6; ++i) {
    settle();
  }
  EXPECT_EQ(registry_->customers.getById("c7")->name, "Cliente 07 Silva");
  EXPECT_EQ(findLast<CustomerDialog>(*host_), nullptr);
  EXPECT_FALSE(queue_->itemsOf(ResourceType::customers).empty());

  // A new one gets the tenant, store and channel of this terminal.
  page_->searchEntry().set_text("");
  advance(400ms);
  page_->newButton().clicked();
  settle();
  form = findLast<CustomerDialog>(*host_);
  ASSERT_NE(form, nullptr);
  form->nameField().entry().set_text("Zuleica Nova");
  form->phoneField().entry().set_text("11988887777");
  form->save();
  for (int i = 0; i < 6; ++i) {
    settle();
  }
  EXPECT_EQ(page_->countLine().get_text(), "32 clientes");
  const auto created =
      registry_->customers.where([](const CustomerModel& c) { return c.name == "Zuleica Nova"; });
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0]->tenantId, test::kTenant);
  EXPECT_EQ(created[0]->storeId, test::kStore);
  EXPECT_EQ(created[0]->salesChannel, "pdv");
  EXPECT_TRUE(created[0]->isActive);
}

// The side panel draws the page behind it for its blurred backdrop the
// moment "Novo Cliente" is released. A change to the page's layout still
// waiting for the next frame then (here the count line, changed by the
// release itself, as a list refreshed under the pointer would) must not
// make that drawing the toolkit's complaint about a widget awaiting its
// size: the form opens and nothing is logged.
TEST_F(CustomersPageTest, NewCustomerOpensOverAPageWhoseLayoutIsStillPending) {
  seed(2);
  show();
  Gtk::Button& button = page_->newButton();
  // Ahead of the button's own release handler, which emits "clicked".
  button.signal_button_release_event().connect(
      [this](GdkEventButton*) {
        page_->countLine().set_text("2 clientes cadastrados no total");
        return false;
      },
      false);
  test::FrameworkLogWatch log;
  pointAt(button, button.get_allocated_width() / 2, button.get_allocated_height() / 2, true);
  settle();
  EXPECT_NE(findLast<CustomerDialog>(*host_), nullptr) << "no customer form";
  EXPECT_TRUE(log.seen().empty()) << ::testing::PrintToString(log.seen());
}

// Straight after a start nothing else has loaded the editor's look: the
// list's cards have their rounded border and their avatar circles before
// any dialog or side panel was opened.
TEST_F(CustomersPageTest, TheListHasItsLookBeforeAnyPanelOpened) {
  seed(2);
  show();
  ASSERT_EQ(page_->listedCustomers().size(), 2u);
  ASSERT_EQ(host_->openCount(), 0u);
  std::vector<CustomerListTile*> tiles;
  visit(*page_, [&tiles](Gtk::Widget& widget) {
    if (auto* tile = dynamic_cast<CustomerListTile*>(&widget); tile && widget.get_mapped()) {
      tiles.push_back(tile);
    }
  });
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(test::borderRadiusOf(*tiles[0]), 10) << "the card's rounded border";
  Gtk::Widget* avatar = nullptr;
  visit(*tiles[0], [&avatar](Gtk::Widget& widget) {
    if (avatar == nullptr && widget.get_style_context()->has_class("pdv-pick-avatar")) {
      avatar = &widget;
    }
  });
  ASSERT_NE(avatar, nullptr);
  EXPECT_EQ(test::borderRadiusOf(*avatar), 20) << "the avatar's circle";
  EXPECT_GE(avatar->get_allocated_width(), 40);
  screenshot("customers_page_first_look");
}

// A customer row reads as the customer (not as the avatar's letter) and opens
// the customer with Enter; the search reads as its hint.
TEST_F(CustomersPageTest, RowsReadAsTheirCustomersAndOpenFromTheKeyboard) {
  seed(3);
  show();
  test::giveKeyboardFocus(*window_);
  auto named = [this](const std::string& name) {
    Gtk::Widget* found = nullptr;
    visit(*page_, [&](Gtk::Widget& widget) {
      if (found == nullptr && widget.get_name() == name) {
        found = &widget;
      }
    });
    return found;
  };
  Gtk::Widget* row = named("customer-c1");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(test::accessibleName(*row).rfind("Cliente 01, ", 0), 0U) << test::accessibleName(*row);
  EXPECT_TRUE(row->get_can_focus());
  Gtk::Widget* search = named("customers-search");
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(test::accessibleName(*search), "Buscar por nome ou telefone...");
  row->grab_focus();
  test::pressKey(*window_, GDK_KEY_Down);
  settle();
  Gtk::Widget* next = named("customer-c2");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(test::focusIn(*window_), next) << "Down goes to the next row";
  test::pressKey(*window_, GDK_KEY_Return);
  settle();
  EXPECT_EQ(host_->openCount(), 1u) << "the customer opens";
}

}  // namespace
}  // namespace customers_page_test
}  // namespace pdv
