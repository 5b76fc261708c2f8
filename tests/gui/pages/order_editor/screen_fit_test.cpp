// The sections an operator opens most, each beside the navigation rail in a
// window of the default size (1280 × 800), of the narrowest size that keeps
// the wide arrangements (900 × 600) and of the smallest size the application
// allows (800 × 600): nothing may be wider than the window, cut at its edge
// or hidden in an area that does not scroll sideways; the labels the
// operator decides by (payment methods, the main button) are whole; short
// lists stand at the top of their area.
#include "tests/gui/support/screen_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "core/app/asset_directory.h"
#include "core/models/order/status_history_factory.h"
#include "core/sync/sync_providers.h"
#include "pdv/couriers/courier_board.h"
#include "pdv/editor/order_tab_step.h"
#include "pdv/board/orders_filters.h"
#include "pdv/pages/board/dashboard_page.h"
#include "pdv/pages/board/orders_list_views.h"
#include "pdv/pages/customers/customers_page.h"
#include "pdv/pages/history/order_history_page.h"
#include "pdv/pages/order_editor/checkout/checkout_layouts.h"
#include "pdv/pages/order_editor/checkout/checkout_payment_section.h"
#include "pdv/pages/order_editor/checkout/mobile_submit_button.h"
#include "pdv/pages/order_editor/checkout/payment_pieces.h"
#include "pdv/pages/order_editor/checkout_screen.h"
#include "pdv/pages/order_editor/order_catalog_view.h"
#include "pdv/pages/order_editor/order_tab_editor.h"
#include "pdv/pages/order_editor/order_type/order_type_panel.h"
#include "pdv/pages/order_editor/products/product_card.h"
#include "pdv/pages/order_editor/products_page.h"
#include "pdv/pages/order_editor/widgets/cart_cards.h"
#include "pdv/pages/order_editor/widgets/products_search_field.h"
#include "pdv/pages/tables/tables_page.h"
#include "pdv/session/session_providers.h"
#include "pdv/widgets/kit/sales_channel_badge.h"
#include "tests/gui/pages/order_editor/editor_fixture.h"
#include "tests/gui/support/keyboard.h"
#include "tests/support/build_paths.h"
#include "tests/support/xtest_pointer.h"
#include "tests/pdv/couriers/silent_courier_feeds.h"
#include "tests/pdv/workflow/support/recording_ports.h"

namespace pdv {
namespace screen_fit_test {
namespace {

using namespace std::chrono_literals;

struct WindowSize {
  int width;
  int height;
  const char* name;
};

constexpr WindowSize kSizes[] = {
    {1280, 800, "1280x800"},
    {900, 600, "900x600"},
    {test::kMinimumWindowWidth, test::kMinimumWindowHeight, "800x600"},
    {1024, 768, "1024x768"},
};

void PrintTo(const WindowSize& size, std::ostream* out) {
  *out << size.name;
}

PaymentModel fitMethod(const std::string& id, const std::string& name, const std::string& kind) {
  PaymentModel m;
  m.id = id;
  m.tenantId = test::kTenant;
  m.name = name;
  m.kind = kind;
  m.isActive = true;
  m.storeIds = {test::kStore};
  PaymentAvailability a;
  a.id = "av-" + id;
  a.storeId = test::kStore;
  a.isActive = true;
  a.salesChannels = {"pdv"};
  m.availabilities = {a};
  return m;
}

OrderItem fitLine(const std::string& id, const std::string& name, std::int64_t cents,
                  std::int64_t quantity) {
  OrderItem line;
  line.id = "line-" + id;
  line.product.id = id;
  line.product.name = name;
  line.product.categoryId = "cat-lanches";
  line.product.priceCents = cents;
  line.product.un = "UN";
  line.quantity = quantity;
  line.subTotalCents = cents * quantity;
  line.totalPriceCents = line.subTotalCents;
  return line;
}

// The board's ports and a quiet courier service, built before the fixture.
struct FitPorts {
  pdv::testing::RecordingPorts ports_;

  std::vector<Override> fitOverrides() const {
    std::vector<Override> list = ports_.overrides();
    list.push_back(overrideWith(currentTenantIdProvider,
                                [](Ref&) { return std::optional<std::string>(test::kTenant); }));
    list.push_back(overrideWithValue(courierRoutesOnBoardProvider, CourierRoutesById{}));
    // The files delivered with the program, as the application has them (the
    // channels' logos among them).
    list.push_back(
        overrideWithValue(assetDirectoryProvider, pdv::test::binaryDir() / "bin" / "assets"));
    for (Override& silent : test::silentCourierFeedOverrides()) {
      list.push_back(std::move(silent));
    }
    list.push_back(overrideWith(connectionStateStreamProvider, [](Ref&) {
      return StreamSource<ConnectionStatus>(std::make_shared<Signal<ConnectionStatus>>());
    }));
    return list;
  }
};

class ScreenFitTest : protected FitPorts,
                      public test::EditorFixture,
                      public ::testing::WithParamInterface<WindowSize> {
 protected:
  ScreenFitTest() : EditorFixture(fitOverrides()) {}

  // A store that serves tables and command tabs: the order type row has its
  // four chips.
  void seedStoreWithEveryType() {
    StoreModel store;
    store.id = test::kStore;
    store.tenantId = test::kTenant;
    store.name = "Loja";
    store.config.table.enable = true;
    store.config.command.enable = true;
    registry_->stores.upsert(store);
    container_.read(dataChangeNotifierProvider)->notify(ResourceType::stores);
    settle();
  }

  void seedMethods() {
    registry_->payments.upsert(fitMethod("cash", "Dinheiro", "money"));
    registry_->payments.upsert(fitMethod("credit", "Cartão de Crédito", "credit_card"));
    registry_->payments.upsert(fitMethod("debit", "Cartão de Débito", "debit_card"));
    registry_->payments.upsert(fitMethod("pix", "Pix", "pix"));
    container_.read(dataChangeNotifierProvider)->notify(ResourceType::payments);
    settle();
  }

  UtcTime now() { return std::chrono::floor<std::chrono::microseconds>(time_.nowUtc()); }

  OrderModel savedOrder(const std::string& id, const std::string& type, const std::string& status) {
    OrderModel stored;
    stored.id = id;
    stored.tenantId = test::kTenant;
    stored.storeId = test::kStore;
    stored.control = "1";
    stored.type = type;
    stored.saleschannel = SalesChannel(SalesChannel::pdv).wire();
    stored.statusCurrent = status;
    stored.statusHistory =
        std::vector<StatusHistory>{StatusHistoryFactory::create(status, now() - 3h)};
    stored.items = {fitLine("burger", "X-Burguer", 2490, 1),
                    fitLine("refri", "Refrigerante", 650, 1)};
    stored.subTotalCents = 3140;
    stored.totalPriceCents = 3140;
    stored.createdAt = now() - 3h;
    stored.updatedAt = stored.createdAt;
    return stored;
  }

  // A counter sale finished this morning, paid in cash with change.
  OrderModel finishedCashSale() {
    OrderModel stored = savedOrder("ord-1", "balcony", "finished");
    OrderPayment cash;
    cash.paymentId = "cash";
    cash.paymentKind = "money";
    cash.paymentName = "Dinheiro";
    cash.amountRequestCents = 3140;
    cash.amountPaidCents = 4000;
    stored.payments = std::vector<OrderPayment>{cash};
    return stored;
  }

  CheckoutScreen& openOrder(const OrderModel& order) {
    seedCatalog();
    seedMethods();
    registry_->orders.upsert(order);
    container_.read(dataChangeNotifierProvider)->notify(ResourceType::orders);
    return atCheckout(openBesideRail("/orders/" + order.id, GetParam().width, GetParam().height));
  }

  CheckoutScreen& atCheckout(OrderEditorHost& host) {
    CheckoutScreen* checkout = host.activeEditor()->checkoutScreen();
    EXPECT_NE(checkout, nullptr);
    const bool wide = GetParam().width >= 900;
    test::pumpUntil([&] { return checkout->wide() == wide; });
    return *checkout;
  }

  // The payments and the main button of whichever arrangement is shown.
  Gtk::Widget& paymentArea(CheckoutScreen& checkout) {
    if (checkout.desktop() != nullptr) {
      return checkout.desktop()->paymentPanel();
    }
    return *checkout.mobile();
  }

  void expectFits(const std::string& what) {
    // A row that lays itself out again for the width it got (the payment
    // chips) does so after the frame that gave it that width: its new
    // children get theirs in the next one.
    settle();
    for (const std::string& fault : test::horizontalOverflow(*window_, GetParam().width)) {
      ADD_FAILURE() << what << " at " << GetParam().name << ": " << fault;
    }
    for (const std::string& fault : test::ignoredInsets(*window_)) {
      ADD_FAILURE() << what << " at " << GetParam().name << ": " << fault;
    }
    screenshot("fit_" + what + "_" + GetParam().name);
  }

  // Shows a section page beside the rail.
  void showPage(Gtk::Widget& page) {
    if (Gtk::Container* frame = host_->get_parent()) {
      frame->remove(*host_);
    }
    host_->setPages(page);
    showInWindow(*test::besideRail(*host_), GetParam().width, GetParam().height);
    advance(0ms);
    settle();
  }

  template <class W>
  static std::vector<W*> allOf(Gtk::Widget& root) {
    std::vector<W*> found;
    visit(root, [&found](Gtk::Widget& widget) {
      if (auto* match = dynamic_cast<W*>(&widget); match && widget.get_mapped()) {
        found.push_back(match);
      }
    });
    return found;
  }

  // Where `widget` stands in `reference`.
  static std::pair<int, int> placeIn(Gtk::Widget& widget, Gtk::Widget& reference) {
    int x = 0;
    int y = 0;
    EXPECT_TRUE(widget.translate_coordinates(reference, 0, 0, x, y));
    return {x, y};
  }
};

TEST_P(ScreenFitTest, AFinishedSaleWithChangeShowsItsWholePaymentColumn) {
  CheckoutScreen& checkout = openOrder(finishedCashSale());
  expectFits("finished_sale");
  const std::vector<std::string> shown = texts(paymentArea(checkout));
  EXPECT_TRUE(contains(shown, "Recebido: R$\u00A040,00 \u00B7 Troco: R$\u00A08,60"));
  if (checkout.desktop() != nullptr) {
    // The summary under the payments is in the window too.
    EXPECT_TRUE(contains(shown, "Subtotal"));
    EXPECT_TRUE(contains(shown, "Troco"));
  }
}

// A finished sale paid half by credit and half by debit card: the two
// names differ only in their last word, so neither may be cut; a narrow
// column breaks them between words.
TEST_P(ScreenFitTest, AFinishedCardSaleNamesItsPaymentsWhole) {
  OrderModel order = savedOrder("ord-4", "balcony", "finished");
  std::vector<OrderPayment> payments;
  for (const auto& [id, kind, name] : {std::tuple{"credit", "credit_card", "Cartão de Crédito"},
                                       std::tuple{"debit", "debit_card", "Cartão de Débito"}}) {
    OrderPayment card;
    card.paymentId = id;
    card.paymentKind = kind;
    card.paymentName = name;
    card.amountRequestCents = 1570;
    card.amountPaidCents = 1570;
    payments.push_back(card);
  }
  order.payments = payments;
  CheckoutScreen& checkout = openOrder(order);
  expectFits("finished_card_sale");
  Gtk::Widget& area = paymentArea(checkout);
  const std::vector<ReadOnlyPaymentItem*> rows = allOf<ReadOnlyPaymentItem>(area);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->labelText(), "Cartão de Crédito");
  EXPECT_EQ(rows[1]->labelText(), "Cartão de Débito");
  EXPECT_EQ(test::ellipsizedLabels(area), std::vector<std::string>{});
  EXPECT_EQ(test::wordsBrokenInside(area), std::vector<std::string>{});
}

TEST_P(ScreenFitTest, ANewSaleShowsEveryPaymentMethodAndItsMainButtonWhole) {
  seedCatalog();
  seedMethods();
  seedStoreWithEveryType();
  OrderEditorHost& host = openBesideRail("/orders/new/tab-n", GetParam().width, GetParam().height);
  draft("tab-n").addCustomizedItem(fitLine("burger", "X-Burguer", 2490, 1));
  container_.read(orderTabStepProvider("tab-n").notifier()).set(OrderTabStep::checkout);
  settle();
  CheckoutScreen& checkout = atCheckout(host);
  settle();
  expectFits("new_sale");
  Gtk::Widget& payments = paymentArea(checkout);
  const std::vector<std::string> shown = texts(payments);
  EXPECT_TRUE(contains(shown, "Criar"));
  // Every order type whole at every width of the wide arrangement: at
  // 900 px "Comanda" was cut in half by the end of its column.
  if (checkout.desktop() != nullptr) {
    OrderTypePanel& types = checkout.desktop()->orderTypePanel();
    for (const char* type : {"Retirada", "Entrega", "Mesa", "Comanda"}) {
      EXPECT_TRUE(contains(texts(types), type)) << type;
    }
    EXPECT_EQ(test::ellipsizedLabels(types), std::vector<std::string>{});
    EXPECT_EQ(test::labelsCutByTheirBox(checkout), std::vector<std::string>{});
  }
  if (GetParam().width != 1280) {
    return;
  }
  EXPECT_EQ(test::ellipsizedLabels(payments), std::vector<std::string>{});
  OrderTypePanel& types = checkout.desktop()->orderTypePanel();

  // Part in cash, the rest by credit card, on a command tab: the payment
  // lines name their methods whole and the chosen type (in bold) too.
  PaymentMethodChips* chips = checkout.desktop()->paymentPanel().payments().card().chips();
  ASSERT_NE(chips, nullptr);
  auto chipFor = [chips](const std::string& name) -> Gtk::Button* {
    const std::vector<std::string> labels = chips->chipLabels();
    for (std::size_t i = 0; i < labels.size(); ++i) {
      if (labels[i] == name) {
        return chips->chipButtons().at(i);
      }
    }
    return nullptr;
  };
  ASSERT_NE(chipFor("Dinheiro"), nullptr);
  chipFor("Dinheiro")->clicked();
  settle();
  InlinePaymentCard* cash = checkout.desktop()->paymentPanel().payments().card().inlineCard(0);
  ASSERT_NE(cash, nullptr);
  test::giveKeyboardFocus(*window_);
  cash->amountField().entry().grab_focus();
  cash->amountField().entry().select_region(0, -1);
  test::typeText(*window_, "1000");
  settle();
  ASSERT_NE(chipFor("Cartão de Crédito"), nullptr);
  chipFor("Cartão de Crédito")->clicked();
  settle();
  Gtk::Widget* command = findByName(types, "order-type-command");
  ASSERT_NE(command, nullptr);
  dynamic_cast<Gtk::Button*>(command)->clicked();
  settle();
  EXPECT_EQ(test::horizontalOverflow(*window_, GetParam().width), std::vector<std::string>{});
  EXPECT_TRUE(contains(texts(payments), "Cartão de Crédito"));
  EXPECT_EQ(test::ellipsizedLabels(payments), std::vector<std::string>{});
  EXPECT_EQ(test::ellipsizedLabels(checkout.desktop()->orderTypePanel()),
            std::vector<std::string>{});
  EXPECT_EQ(test::wordsBrokenInside(*window_), std::vector<std::string>{});
  screenshot("fit_new_sale_paid_1280x800");
}

TEST_P(ScreenFitTest, APendingDeliveryShowsSaveAndReadyWhole) {
  OrderModel order = savedOrder("ord-2", "delivery", "pending");
  order.customer = OrderCustomer{};
  order.customer->id = "c-1";
  order.customer->name = "Maria Souza";
  order.customer->phone = "11912345678";
  CheckoutScreen& checkout = openOrder(order);
  expectFits("pending_delivery");
  Gtk::Widget& payments = paymentArea(checkout);
  const std::vector<std::string> shown = texts(payments);
  EXPECT_TRUE(contains(shown, "Salvar"));
  EXPECT_TRUE(contains(shown, "Pronto"));
  // The main button reads whole at every size.
  const std::vector<MobileSubmitButton*> submit = allOf<MobileSubmitButton>(payments);
  ASSERT_EQ(submit.size(), 1u);
  EXPECT_EQ(test::ellipsizedLabels(*submit[0]), std::vector<std::string>{});
  if (GetParam().width == 1280) {
    EXPECT_EQ(test::ellipsizedLabels(payments), std::vector<std::string>{});
    EXPECT_EQ(test::ellipsizedLabels(checkout.desktop()->orderTypePanel()),
              std::vector<std::string>{});
  }
}

// An iFood delivery brings the longest header: channel and type badges and
// every order action beside the number.
TEST_P(ScreenFitTest, AMarketplaceDeliveryFitsWithItsWholeHeader) {
  OrderModel order = savedOrder("ord-3", "delivery", "pending");
  order.saleschannel = SalesChannel(SalesChannel::ifood).wire();
  order.customer = OrderCustomer{};
  order.customer->id = "c-2";
  order.customer->name = "Ana Beatriz Souza";
  order.customer->phone = "11987654321";
  openOrder(order);
  expectFits("marketplace_delivery");
}

TEST_P(ScreenFitTest, TheCatalogKeepsOneLineAndOneResultAtTheTop) {
  seedCatalog();
  OrderEditorHost& host = openBesideRail("/orders/new/tab-c", GetParam().width, GetParam().height);
  draft("tab-c").addCustomizedItem(fitLine("burger", "X-Burguer", 2490, 1));
  settle();
  expectFits("catalog");
  OrderCatalogView* catalog = host.activeEditor()->catalogView();
  ASSERT_NE(catalog, nullptr);

  if (catalog->wide()) {
    // The one line of the cart stands at the top of the cart, its name
    // beside its picture.
    Gtk::Widget* list = findByName(*window_, "cart-list");
    ASSERT_NE(list, nullptr);
    const std::vector<CartItemCard*> cards = allOf<CartItemCard>(*list);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_LE(placeIn(*cards[0], *list).second, 8) << "the card floats down the cart";
    const std::vector<CartLinePicture*> pictures = allOf<CartLinePicture>(*cards[0]);
    Gtk::Widget* name = findByName(*cards[0], "cart-line-name");
    ASSERT_EQ(pictures.size(), 1u);
    ASSERT_NE(name, nullptr);
    const int gap = placeIn(*name, *cards[0]).first -
                    (placeIn(*pictures[0], *cards[0]).first + pictures[0]->get_allocated_width());
    EXPECT_LE(gap, 16) << "the name stands away from its picture";
    EXPECT_LE(pictures[0]->get_allocated_height(), 56) << "the picture grew with its card";
  }

  // One result of a search sits right under its heading.
  ProductsPage& products = *catalog->productsPage();
  test::giveKeyboardFocus(*window_);
  products.searchField().grab_focus();
  test::typeText(*window_, "refri");
  advance(ProductsSearchField::kDebounce + 100ms);
  ASSERT_EQ(products.sectionTitles(), std::vector<std::string>{"Bebidas"});
  ProductCard* card = products.productCard("refri");
  ASSERT_NE(card, nullptr);
  Gtk::Widget* heading = nullptr;
  visit(products, [&heading](Gtk::Widget& widget) {
    auto* label = dynamic_cast<Gtk::Label*>(&widget);
    if (heading == nullptr && label != nullptr && label->get_mapped() &&
        label->get_text() == "Bebidas" &&
        label->get_style_context()->has_class("pdv-section-title")) {
      heading = label;
    }
  });
  ASSERT_NE(heading, nullptr);
  const int headingBottom = placeIn(*heading, products).second + heading->get_allocated_height();
  EXPECT_LE(placeIn(*card, products).second - headingBottom, 24)
      << "the result floats away from its heading";
  // Its picture fills the card's top, inside the border.
  const std::vector<ProductCardImage*> cardPictures = allOf<ProductCardImage>(*card);
  ASSERT_EQ(cardPictures.size(), 1u);
  EXPECT_LE(placeIn(*cardPictures[0], *card).second, 2) << "the picture stands below the top";
  screenshot(std::string("fit_catalog_search_") + GetParam().name);
}

TEST_P(ScreenFitTest, TheBoardHistoryCustomersAndTablesFit) {
  seedCatalog();
  seedMethods();
  registry_->orders.upsert(finishedCashSale());
  OrderModel pending = savedOrder("ord-2", "delivery", "pending");
  pending.control = "2";
  pending.customer = OrderCustomer{};
  pending.customer->name = "Maria Souza";
  registry_->orders.upsert(pending);
  CustomerModel customer;
  customer.id = "c-1";
  customer.tenantId = test::kTenant;
  customer.storeId = test::kStore;
  customer.name = "Maria Souza";
  customer.phone = "11912345678";
  customer.isActive = true;
  registry_->customers.upsert(customer);
  for (ResourceType resource : {ResourceType::orders, ResourceType::customers}) {
    container_.read(dataChangeNotifierProvider)->notify(resource);
  }
  settle();

  showPage(*Gtk::make_managed<DashboardPage>(container_));
  expectFits("board");
  showPage(*Gtk::make_managed<OrderHistoryPage>(container_));
  expectFits("history");
  showPage(*Gtk::make_managed<CustomersPage>(container_));
  expectFits("customers");
  showPage(*Gtk::make_managed<TablesPage>(container_));
  expectFits("tables");
}

// The board's list with one order of every type and channel, the longest
// type badges ("Para viagem", "Comanda 1234") and channel names among them:
// its columns keep their shares of the window, what does not fit its share
// is cut with an ellipsis, and going back to the cards finds the window as
// it was.
TEST_P(ScreenFitTest, TheBoardListHoldsEveryOrderTypeAndTheCardsComeBackAsWide) {
  seedCatalog();
  seedMethods();
  struct Row {
    const char* id;
    const char* type;
    const char* status;
    SalesChannel::Value channel;
    const char* customer;
  };
  const Row rows[] = {
      {"ord-l1", "balcony", "pending", SalesChannel::pdv, nullptr},
      {"ord-l2", "takeout", "processing", SalesChannel::pdv, "Maria Santos"},
      {"ord-l3", "delivery", "ready", SalesChannel::site, "Ana Beatriz Souza"},
      {"ord-l4", "table", "processing", SalesChannel::pdv, nullptr},
      {"ord-l5", "command", "open", SalesChannel::pdv, nullptr},
      {"ord-l6", "delivery", "delivery", SalesChannel::ifood, "Paula Reis"},
      {"ord-l7", "takeout", "ready", SalesChannel::food99, "João Pereira"},
      {"ord-l8", "delivery", "pending", SalesChannel::queranafood, "Carlos Mendes"},
  };
  int control = 1;
  for (const Row& row : rows) {
    OrderModel order = savedOrder(row.id, row.type, row.status);
    order.control = std::to_string(control++);
    order.saleschannel = SalesChannel(row.channel).wire();
    if (row.customer != nullptr) {
      order.customer = OrderCustomer{};
      order.customer->name = row.customer;
    }
    if (std::string(row.type) == "table") {
      order.table = OrderTable{};
      order.table->id = "table-12";
      order.table->number = 12;
    }
    if (std::string(row.type) == "command") {
      order.command = OrderCommand{};
      order.command->code = "1234";
    }
    order.totalPriceCents = 123456;
    registry_->orders.upsert(order);
  }
  container_.read(dataChangeNotifierProvider)->notify(ResourceType::orders);
  settle();

  auto* board = Gtk::make_managed<DashboardPage>(container_);
  showPage(*board);
  auto press = [&](OrdersViewMode mode) {
    Gtk::Button& button = board->toolbar().viewModes().button(mode);
    test::clickAt(button, button.get_allocated_width() / 2, button.get_allocated_height() / 2);
    test::pumpUntil([&] { return container_.read(ordersViewModeProvider) == mode; });
    advance(0ms);
    settle();
  };
  press(OrdersViewMode::list);
  auto* table = dynamic_cast<OrdersTableView*>(board->currentView());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(window_->get_allocated_width(), GetParam().width);
  expectFits("board_list");
  ASSERT_EQ(table->rows().size(), std::size(rows));
  std::vector<std::string> shown;
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const std::vector<std::string> row = table->rowTexts(static_cast<int>(i));
    shown.insert(shown.end(), row.begin(), row.end());
  }
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_TRUE(contains(shown, "#" + std::to_string(i + 1))) << rows[i].id;
  }
  // A total reads whole at every size: the names and badges give way first.
  for (const std::string& cut : test::ellipsizedLabels(*table)) {
    EXPECT_NE(cut.rfind("R$", 0), 0u) << "a total is cut: " << cut;
  }
  EXPECT_TRUE(contains(shown, "R$\u00A01.234,56"));
  if (GetParam().width == 1280) {
    // At the default size the type badges read whole.
    for (const char* type : {"Para viagem", "Mesa 12", "Comanda 1234"}) {
      EXPECT_TRUE(contains(shown, type)) << type;
    }
    EXPECT_EQ(test::ellipsizedLabels(*table), std::vector<std::string>{});
  }

  // The columns stand where the captions say, row after row.
  std::vector<int> captionStarts;
  std::vector<std::vector<int>> cellStarts;
  visit(*table, [&](Gtk::Widget& widget) {
    auto* row = dynamic_cast<Gtk::Container*>(&widget);
    if (row == nullptr || widget.get_name() != "orders-table-row-cells") {
      return;
    }
    std::vector<int> starts;
    for (Gtk::Widget* cell : row->get_children()) {
      starts.push_back(placeIn(*cell, *table).first);
    }
    std::sort(starts.begin(), starts.end());
    cellStarts.push_back(starts);
  });
  ASSERT_EQ(cellStarts.size(), std::size(rows) + 1) << "the captions and one row per order";
  for (std::size_t i = 1; i < cellStarts.size(); ++i) {
    EXPECT_EQ(cellStarts[i], cellStarts[0]) << "row " << i;
  }

  // Every row names its channel: the marketplaces by their drawn logo, the
  // own channels by their pill.
  int logos = 0;
  int pills = 0;
  std::vector<std::string> blank;
  visit(*table, [&](Gtk::Widget& widget) {
    auto* badge = dynamic_cast<SalesChannelBadge*>(&widget);
    if (badge == nullptr) {
      return;
    }
    if (Gtk::Image* logo = badge->logo();
        logo != nullptr && logo->get_pixbuf() && logo->get_mapped() &&
        logo->get_allocated_width() >= logo->get_pixbuf()->get_width()) {
      ++logos;
    } else if (Gtk::Label* label = badge->label();
               label != nullptr && label->get_mapped() && !label->get_text().empty()) {
      ++pills;
    } else {
      blank.push_back(badge->logo() != nullptr ? badge->logo()->get_tooltip_text() : "?");
    }
  });
  EXPECT_EQ(blank, std::vector<std::string>{}) << "channels drawn as nothing";
  EXPECT_EQ(logos, 3) << "iFood, 99Food and Querana Food";
  EXPECT_EQ(pills, static_cast<int>(std::size(rows)) - 3);

  press(OrdersViewMode::cards);
  ASSERT_NE(dynamic_cast<OrdersCardsView*>(board->currentView()), nullptr);
  EXPECT_EQ(window_->get_allocated_width(), GetParam().width);
  expectFits("board_cards_after_list");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenFitTest, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<WindowSize>& info) {
                           return "W" + std::string(info.param.name);
                         });

}  // namespace
}  // namespace screen_fit_test
}  // namespace pdv
