// The order history page in a real window over the real order store: the
// range it opens with, the typed range and search, the paging row and a
// second visit that shows what was applied.
#include "pdv/pages/history/order_history_page.h"

#include <gtest/gtest.h>

#include "core/models/json/utc_date_time_converter.h"
#include "pdv/history/order_history.h"
#include "tests/gui/pages/order_editor/editor_fixture.h"
#include "tests/gui/support/typed_keys.h"

namespace pdv {
namespace order_history_page_test {
namespace {

class OrderHistoryPageTest : public test::EditorFixture {
 protected:
  OrderHistoryPageTest() {
    time_.setLocalZone(date::locate_zone("America/Sao_Paulo"));
    time_.setNowUtc(UtcDateTimeConverter::fromJson("2025-03-12T15:00:00Z"));
  }

  void seed(int count) {
    for (int i = 0; i < count; ++i) {
      OrderModel order;
      order.id = "h" + std::to_string(i);
      order.tenantId = test::kTenant;
      order.storeId = test::kStore;
      order.type = "balcony";
      order.saleschannel = "pdv";
      order.statusCurrent = i % 5 == 0 ? "canceled" : "finished";
      order.control = std::to_string(100 + i);
      order.customerName = i == 3 ? std::optional<std::string>("Maria Souza") : std::nullopt;
      order.totalPriceCents = 1000 + i;
      order.createdAt = UtcDateTimeConverter::fromJson("2025-03-10T12:00:00Z") +
                        std::chrono::minutes(i);
      order.updatedAt = order.createdAt;
      registry_->orders.upsert(order);
    }
    container_.read(dataChangeNotifierProvider)->notify(ResourceType::orders);
    settle();
  }

  OrderHistoryPage& show() {
    page_ = Gtk::make_managed<OrderHistoryPage>(container_);
    host_->setPages(*page_);
    showInWindow(*host_, 1100, 800);
    // The first page is read right after the list's state is made.
    advance(std::chrono::milliseconds(0));
    for (int i = 0; i < 3; ++i) {
      settle();
    }
    return *page_;
  }

  OrderHistoryPage* page_ = nullptr;
};

TEST_F(OrderHistoryPageTest, RangeSearchPagingAndTheStateKeptForTheNextVisit) {
  seed(55);
  show();
  EXPECT_EQ(page_->fromEntry().get_text(), "06/03/2025");
  EXPECT_EQ(page_->toEntry().get_text(), "12/03/2025");
  ASSERT_EQ(page_->listedOrders().size(), 50u);
  EXPECT_EQ(page_->listedOrders().front(), "h54");
  EXPECT_TRUE(page_->showsMoreRow());
  screenshot("order_history_page");
  page_->scrollToEnd();
  settle();
  EXPECT_EQ(page_->listedOrders().size(), 55u);
  EXPECT_FALSE(page_->showsMoreRow());

  // An impossible or reversed range cannot be applied.
  page_->fromEntry().set_text("31/04/2025");
  EXPECT_FALSE(page_->searchButton().get_sensitive());
  page_->fromEntry().set_text("13/03/2025");
  EXPECT_FALSE(page_->searchButton().get_sensitive());
  // Digits typed key by key take the mask, also over a digit in the middle.
  test::typeKeysInto(page_->fromEntry(), "Ⓐ10032025");
  EXPECT_EQ(page_->fromEntry().get_text().raw(), "10/03/2025");
  EXPECT_TRUE(page_->searchButton().get_sensitive());
  test::typeKeysInto(page_->toEntry(), "⇱→→→→→⌫4");
  EXPECT_EQ(page_->toEntry().get_text().raw(), "12/04/2025");
  EXPECT_EQ(page_->toEntry().get_position(), 5);

  page_->searchEntry().set_text("  maria ");
  page_->searchButton().clicked();
  settle();
  EXPECT_EQ(page_->listedOrders(), std::vector<std::string>{"h3"});
  page_->searchEntry().set_text("nobody");
  page_->applyFilters();
  settle();
  EXPECT_EQ(page_->bodyState(), "Nenhum pedido encontrado");
  page_->fromEntry().set_text("01/01/2025");
  page_->toEntry().set_text("02/01/2025");
  page_->searchEntry().set_text("");
  page_->applyFilters();
  settle();
  EXPECT_EQ(page_->bodyState(), "Nenhum pedido no período selecionado");

  // Leaving and coming back shows what was applied, without reading again.
  page_->searchEntry().set_text("maria");
  page_->fromEntry().set_text("10/03/2025");
  page_->toEntry().set_text("12/03/2025");
  page_->applyFilters();
  settle();
  show();
  EXPECT_EQ(page_->fromEntry().get_text(), "10/03/2025");
  EXPECT_EQ(page_->searchEntry().get_text(), "maria");
  EXPECT_EQ(page_->listedOrders(), std::vector<std::string>{"h3"});
}

}  // namespace
}  // namespace order_history_page_test
}  // namespace pdv
