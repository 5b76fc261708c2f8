// The board's quick-action row and switch payment dialog, and the two
// marketplace drawers opened through the ports the editor's banners call,
// under Xvfb: the iFood dispute with its evidence pictures handed over by
// the stand-in server over loopback, answered with an alternative; the
// 99Food cancellation request answered.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/sync/server_clock.h"
#include "core/sync/sync_providers.h"
#include "core/utils/currency_utils.h"
#include "pdv/dispute/dispute_drawer_ui.h"
#include "pdv/dispute/dispute_image_rules.h"
#include "pdv/pages/board/board_drawer_bindings.h"
#include "pdv/pages/board/food99_cancel_apply_drawer.h"
#include "pdv/pages/board/handshake_dispute_drawer.h"
#include "pdv/pages/board/order_card.h"
#include "pdv/pages/board/switch_payment_dialog.h"
#include "pdv/pages/order_editor/checkout/payment_pieces.h"
#include "pdv/pages/order_editor/details/marketplace_ports.h"
#include "pdv/widgets/dispute/dispute_evidence_images.h"
#include "pdv/widgets/dispute/dispute_evidence_viewer.h"
#include "pdv/workflow/ifood_dispute_service.h"
#include "tests/gui/pages/order_editor/editor_fixture.h"
#include "tests/gui/support/standin_client_backend.h"
#include "tests/pdv/workflow/support/order_store_fixture.h"
#include "tests/support/build_paths.h"
#include "tests/support/gtk_settle.h"
#include "tests/support/xtest_pointer.h"
#include "tools/standin-server/marketplace_calls.h"
#include "tools/standin-server/standin_server.h"
#include "ui/toast/toast_notifier.h"

namespace pdv {
namespace marketplace_drawers_test {
namespace {

using std::chrono::minutes;

// Construction follows an order: the marketplace calls are installed on the base's server_, the
// evidence folder is set, and then the client connects, so the handlers and pictures are in place
// before the client can ask for them.
struct DrawersBackend : test::StandinClientBackend {
  DrawersBackend() : marketplace_(standin::MarketplaceCalls::install(*server_)) {
    marketplace_->setEvidenceFolder(pdv::test::sourceDir() / "tools/standin-server/demo/images");
    connectClient();
  }

  std::shared_ptr<standin::MarketplaceCalls> marketplace_;
};

// The order of the bases matters. C++ constructs them as listed, so the server and client_ exist
// by the time EditorFixture receives the overrides that hold client_. Destruction runs the other
// way: the fixture goes first, the backend after it. Swapping the two would hand the fixture a
// client that has not been built.
class MarketplaceDrawersTest : protected DrawersBackend, public test::EditorFixture {
 protected:
  MarketplaceDrawersTest() : EditorFixture(backendOverrides()) {
    // page_ is a member, so it can be handed to the host in the constructor body but not to a base
    // constructor. Every drawer and dialog in these tests is opened from this page, and find()
    // looks for them in the window shown here.
    host_->setPages(page_);
    showInWindow(*host_, 1280, 800);
  }

  // The client's disposal is started without waiting for its result. The destructor body runs
  // before the members and bases are destroyed, so server_ and the fixture are still there at this
  // point.
  ~MarketplaceDrawersTest() override { client_->dispose().detach(); }

  std::vector<Override> backendOverrides() {
    std::vector<Override> list = boardDrawerOverrides();
    list.push_back(overrideWithValue(syncClientProvider, client_));
    return list;
  }

  // Order ages, dispute deadlines and serverClock_ are taken from this one reading of the
  // fixture's clock, so a deadline set nine minutes ahead is also nine minutes ahead for code
  // asking for server time. The value is cut to whole microseconds.
  UtcTime now() { return std::chrono::floor<std::chrono::microseconds>(time_.nowUtc()); }

  // Pumps until the condition holds, then settles once more whatever the outcome, so work queued
  // by the last change is handled before the caller looks at the widgets. The result reports
  // whether the condition was met, so callers wrap it in an assertion before using what it found.
  bool waitFor(const std::function<bool()>& done) {
    const bool ok = test::pumpUntil(done);
    settle();
    return ok;
  }

  std::vector<std::string> toastTexts() {
    std::vector<std::string> out;
    for (const ToastData& toast : container_.read(toastProvider)) {
      out.push_back(toast.message);
    }
    return out;
  }

  // An order with one 32,00 line and an open dispute with nine minutes left. Two amounts are kept
  // apart on purpose of checking: the disputed item is worth 3200 cents, while the alternative
  // allows 2500 at most, so a text showing 25,00 must have taken it from the alternative.
  OrderModel ifoodOrder() {
    OrderModel order;
    order.id = "ord-if";
    order.tenantId = test::kTenant;
    order.storeId = test::kStore;
    order.control = "57";
    order.type = "delivery";
    order.saleschannel = "ifood";
    order.statusCurrent = "processing";
    order.createdAt = now() - minutes(40);
    order.updatedAt = order.createdAt;
    OrderProduct product;
    product.id = "p1";
    product.name = "X-Burguer";
    product.externalCode = "ext-1";
    product.un = "UN";
    product.priceCents = 3200;
    order.items.emplace_back("line-1", product, 1, 3200, 3200, order.createdAt, order.createdAt);
    OrderCustomer customer;
    customer.name = "Paula Reis";
    order.customer = customer;
    OrderHandshake dispute;
    dispute.disputeId = "disp-57";
    dispute.type = "AFTER_DELIVERY_PARTIALLY";
    dispute.message = "O lanche chegou frio e amassado.";
    dispute.expiresAt = now() + minutes(9);
    HandshakeAlternative alt;
    alt.alternativeId = "alt-57";
    alt.type = "REFUND";
    alt.maxAmountCents = 2500;
    dispute.alternatives = std::vector<HandshakeAlternative>{alt};
    // Four entries, of which the second is the broken one. The dispute test relies on these
    // positions: tiles 0 and 2 must show pictures, and tile 1 the placeholder.
    std::vector<HandshakeEvidence> evidences(4);
    evidences[0].url = "https://cdn.example/evidence/burger.png";
    evidences[1].url = "https://cdn.example/evidence/corrupt.jpg";
    evidences[2].url = "https://cdn.example/evidence/fries.png";
    evidences[3].url = "https://cdn.example/evidence/juice.png";
    dispute.evidences = evidences;
    HandshakeItem item;
    // Matches the product's externalCode, not the line id "line-1" or the product id "p1".
    item.uniqueId = "ext-1";
    item.quantity = 1;
    item.amountCents = 3200;
    item.reason = "DAMAGED_ITEM";
    dispute.items = std::vector<HandshakeItem>{item};
    // The marketplace part has to be created before the next line can write the dispute through
    // it.
    order.ifood.emplace();
    order.ifood->handshake = dispute;
    return order;
  }

  // A click of the X server's pointer on the middle of `tile`, handled.
  void pressTile(DisputeEvidenceThumbnail& tile, int x = -1, int y = -1) {
    // A negative coordinate means the middle of that axis, and each axis is decided separately. On
    // a tile 100 wide, x = -1 presses at 50, while x = 6 presses six pixels from the left edge.
    test::clickAt(tile, x < 0 ? tile.get_allocated_width() / 2 : x,
                  y < 0 ? tile.get_allocated_height() / 2 : y);
    // The click travels through the X server and comes back as an event, so the window is settled
    // before the fixture's own pending work is.
    test::settleGtk(GTK_WIDGET(window_->gobj()));
    settle();
  }

  // Opens the drawer through the port, as the editor's banners do, without waiting for the port's
  // task. The drawer is looked up in the window afterwards and the result is null if none opened.
  // The pointer is good only while that drawer is open, so look it up again after reopening.
  HandshakeDisputeDrawer* openDispute(const OrderModel& order) {
    container_.read(handshakeDisputeDrawerProvider)(page_, order.copy()).detach();
    settle();
    return find<HandshakeDisputeDrawer>(*window_);
  }

  Gtk::Box page_{Gtk::ORIENTATION_VERTICAL, 0};
  // The callback uses this, so the member is declared last: it is destroyed before page_ and
  // before the fixture whose clock now() reads.
  ScopedServerClockSource serverClock_{[this] { return now(); }};
};

// Builds a method sold in the fixture's store through the "pdv" channel; an id of "pm-card" gives
// the availability "av-pm-card". The active flag touches the method alone and the availability
// stays active, so a row made with false tests the method's own switch.
PaymentModel methodRow(const std::string& id, const std::string& name, const std::string& kind,
                       bool active = true, bool online = false) {
  PaymentModel method;
  method.id = id;
  method.tenantId = test::kTenant;
  method.name = name;
  method.kind = kind;
  method.isActive = active;
  method.storeIds = {test::kStore};
  PaymentAvailability availability;
  availability.id = "av-" + id;
  availability.storeId = test::kStore;
  availability.isActive = true;
  availability.online = online;
  availability.salesChannels = {"pdv"};
  method.availabilities = {availability};
  return method;
}

// Real encoded pictures through the evidence decoder: a picture too wide is
// refused from its header, a format the image library could read but the
// marketplace never sends is never tried, a bare signature gives nothing, a
// small photo is scaled down.
Bytes drawersTestEncoded(int width, int height, const char* type) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  // A new pixbuf's memory is not initialised, so it is filled to give the same picture on each
  // run.
  gdk_pixbuf_fill(pixbuf, 0x3366ccffU);
  gchar* buffer = nullptr;
  gsize size = 0;
  // On failure the buffer is null and the size 0, so the function reports the failure and returns
  // empty bytes.
  const gboolean saved = gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, type, nullptr, nullptr);
  g_object_unref(pixbuf);
  EXPECT_TRUE(saved) << type;
  // The bytes are copied out before g_free, because the encoder's buffer belongs to the caller and
  // is released here.
  Bytes out(reinterpret_cast<const std::uint8_t*>(buffer),
            reinterpret_cast<const std::uint8_t*>(buffer) + size);
  g_free(buffer);
  return out;
}

// The second argument bounds the width of the result: 400x200 with 240 becomes 240x120, keeping
// the proportions. With no bound, the 300 wide JPEG keeps its width.
TEST(DisputeEvidenceDecodeTest, OnlyPhotosWithinThePixelCapsAreDecoded) {
  std::shared_ptr<GdkPixbuf> photo = decodeDisputeImage(drawersTestEncoded(400, 200, "png"), 240);
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(photo.get()), 240);
  EXPECT_EQ(gdk_pixbuf_get_height(photo.get()), 120);
  std::shared_ptr<GdkPixbuf> full = decodeDisputeImage(drawersTestEncoded(300, 100, "jpeg"), {});
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(full.get()), 300);

  // One pixel beyond the side limit, but one pixel high, so the picture is tiny in total and in an
  // accepted format. The width is what gets it refused.
  EXPECT_EQ(decodeDisputeImage(drawersTestEncoded(kDisputeImageMaxSide + 1, 1, "png"), 240),
            nullptr)
      << "too wide, refused from the header";
  // Small enough to pass the size limits, so the format is the reason for the null result.
  EXPECT_EQ(decodeDisputeImage(drawersTestEncoded(16, 16, "bmp"), 240), nullptr)
      << "a format the marketplace never sends";
  EXPECT_EQ(decodeDisputeImage(Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10}, 240), nullptr)
      << "a JPEG signature with nothing behind it";
}

// Of the four methods stored, the dialog must offer just the card: "pm-off" is inactive, "pm-web"
// is online, and cash carries the discount already in the order. The order costs 5000 less 500, so
// 4500; the card has no discount, which brings the total back to 5000.
TEST_F(MarketplaceDrawersTest, TheRowOffersTheSwitchAndTheDialogShowsTheNewTotal) {
  PaymentModel cash = methodRow("pm-cash", "Dinheiro", "money");
  PaymentDiscount tenPercent;
  // 1000 basis points are 10%, and 10% of the 5000 subtotal is the 500 set on the order below.
  tenPercent.percentBps = 1000;
  cash.availabilities.front().discount = tenPercent;
  registry_->payments.upsert(cash);
  registry_->payments.upsert(methodRow("pm-card", "Cartão de crédito", "credit_card"));
  registry_->payments.upsert(methodRow("pm-off", "Vale", "voucher", false));
  registry_->payments.upsert(methodRow("pm-web", "Pix online", "pix", true, true));
  // The rows were written straight into the registry, so the change is announced by hand for
  // whoever listens to payments.
  container_.read(dataChangeNotifierProvider)->notify(ResourceType::payments);

  OrderModel order = test::deliveredOrder("o-sw", "88", 4500);
  order.storeId = test::kStore;
  order.tenantId = test::kTenant;
  order.subTotalCents = 5000;
  order.paymentDiscountCents = 500;
  order.discountCents = 500;
  order.createdAt = now() - minutes(30);
  order.updatedAt = order.createdAt;

  std::vector<OrderQuickAction> pressed;
  // The callback just records the action, which shows that the row reports a press and leaves
  // opening the dialog to its owner.
  auto* row = Gtk::make_managed<OrderQuickActionsRow>(
      container_, order, [&](const OrderModel&, OrderQuickAction a) { pressed.push_back(a); });
  page_.pack_start(*row, false, false);
  page_.show_all();
  settle();
  std::vector<std::string> labels;
  for (Gtk::Button* button : row->buttons()) {
    labels.push_back(test::EditorFixture::texts(*button).front());
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"Trocou a forma na entrega", "Entregue"}));
  EXPECT_EQ(row->buttons().front()->get_tooltip_text(), "Cliente pagou com outra forma");
  row->buttons().front()->clicked();
  EXPECT_EQ(pressed, std::vector<OrderQuickAction>{OrderQuickAction::switchPayment});

  // The task stays pending while the dialog is open and finishes with the chosen method, or with
  // nothing when the dialog is closed without one.
  Task<std::optional<PaymentModel>> choosing = SwitchPaymentDialog::show(page_, container_, order);
  SwitchPaymentDialog* dialog = nullptr;
  ASSERT_TRUE(waitFor([&] {
    dialog = find<SwitchPaymentDialog>(*window_);
    // The dialog can be found before its chips exist, so both are awaited; chips() is null until
    // then.
    return dialog != nullptr && dialog->chips() != nullptr;
  })) << "the dialog opens with its chips";
  EXPECT_EQ(dialog->chips()->chipLabels(), std::vector<std::string>{"Cartão de crédito"});
  EXPECT_EQ(dialog->totalText(), "Era " + CurrencyUtils::format(4500));
  EXPECT_FALSE(dialog->confirmButton().get_sensitive());
  dialog->chips()->chipButtons().front()->clicked();
  settle();
  // Choosing the card drops the 500 payment discount: 4500 + 500 = 5000. Before a choice, the text
  // held the old total alone.
  EXPECT_EQ(dialog->totalText(),
            "Era " + CurrencyUtils::format(4500) + " → Novo total " + CurrencyUtils::format(5000));
  EXPECT_TRUE(dialog->confirmButton().get_sensitive());
  EXPECT_TRUE(dialog->chips()->chipButtons().front()->get_style_context()->has_class("selected"))
      << "the chosen chip is marked";
  screenshot("board_switch_payment_dialog");
  dialog->confirmButton().clicked();
  ASSERT_TRUE(waitFor([&] { return choosing.isReady(); }));
  ASSERT_TRUE(choosing.get().has_value());
  EXPECT_EQ(choosing.get()->id, "pm-card");

  // Every other method excluded: the text, and nothing to confirm.
  registry_->payments.upsert(methodRow("pm-card", "Cartão de crédito", "credit_card", false));
  // The row above reuses the id "pm-card", so it replaces the active card with an inactive one
  // instead of adding a fifth method.
  container_.read(dataChangeNotifierProvider)->notify(ResourceType::payments);
  Task<std::optional<PaymentModel>> again = SwitchPaymentDialog::show(page_, container_, order);
  ASSERT_TRUE(waitFor([&] {
    dialog = find<SwitchPaymentDialog>(*window_);
    return dialog != nullptr && dialog->stateText().has_value();
  }));
  EXPECT_EQ(dialog->stateText(), "Nenhuma outra forma de pagamento ativa");
  EXPECT_FALSE(dialog->confirmButton().get_sensitive());
  // Closing without a value must still finish the task, or the caller awaiting a choice would
  // hang.
  dialog->closeWith();
  ASSERT_TRUE(waitFor([&] { return again.isReady(); }));
  EXPECT_FALSE(again.get().has_value());
}

TEST_F(MarketplaceDrawersTest, ADisputeIsReadWithItsEvidenceAndAnsweredWithARefund) {
  const OrderModel order = ifoodOrder();
  // The answer is later written to the stored order, so the order has to be in the registry as
  // well as in the drawer.
  registry_->orders.upsert(order);
  HandshakeDisputeDrawer* drawer = openDispute(order);
  ASSERT_NE(drawer, nullptr) << "the port opens the board's drawer";
  EXPECT_EQ(drawer->subtitleText(), "Cliente solicitou o reembolso dos itens");
  EXPECT_EQ(drawer->optionTitles(),
            (std::vector<std::string>{"Aceitar reembolso de " + CurrencyUtils::format(2500),
                                      "Enviar proposta de reembolso",
                                      "Recusar reembolso de " + CurrencyUtils::format(2500)}));
  // Waits until each tile has reached a final state, picture or placeholder. Waiting for pictures
  // alone would not end, since the second one cannot be decoded.
  ASSERT_TRUE(waitFor([&] {
    DisputeEvidenceViewer* viewer = drawer->evidenceViewer();
    if (viewer == nullptr || viewer->tiles().size() != 4) {
      return false;
    }
    for (DisputeEvidenceThumbnail* tile : viewer->tiles()) {
      if (!tile->showsPicture() && !tile->showsPlaceholder()) {
        return false;
      }
    }
    return true;
  })) << "the evidence arrives and decodes";
  const auto& tiles = drawer->evidenceViewer()->tiles();
  EXPECT_TRUE(tiles[0]->showsPicture());
  EXPECT_TRUE(tiles[1]->showsPlaceholder()) << "invalid Base64";
  EXPECT_TRUE(tiles[2]->showsPicture());
  // A single call to the server covers the four pictures.
  EXPECT_EQ(marketplace_->evidenceCalls(), 1);
  // Three pictures decode, so at least three entries are expected; the check leaves room for more.
  EXPECT_GE(disputeImageCacheSize(), 3U);
  screenshot("board_dispute_drawer_evidence");

  // Pressed with the pointer: the placeholder does not open; the third
  // picture opens on its page, pressed on its middle as near its corner.
  pressTile(*tiles[1]);
  EXPECT_EQ(find<DisputeFullscreenViewer>(*window_), nullptr);
  pressTile(*tiles[2]);
  DisputeFullscreenViewer* viewer = nullptr;
  ASSERT_TRUE(waitFor([&] {
    viewer = find<DisputeFullscreenViewer>(*window_);
    return viewer != nullptr && viewer->pageDecoded();
  }));
  EXPECT_EQ(viewer->page(), 2U);
  // A zoom beyond the limit is clamped, not refused: 9 ends at kMaxZoom. It is put back to 1
  // before the screenshot and the paging.
  viewer->setZoom(9);
  EXPECT_EQ(viewer->zoom(), DisputeFullscreenViewer::kMaxZoom);
  viewer->setZoom(1);
  screenshot("board_dispute_evidence_viewer");
  viewer->showPage(1);
  settle();
  EXPECT_TRUE(viewer->pageShowsPlaceholder()) << "paging reaches the broken one";
  test::clickAt(viewer->backButton(), viewer->backButton().get_allocated_width() / 2,
                viewer->backButton().get_allocated_height() / 2);
  ASSERT_TRUE(waitFor([&] { return find<DisputeFullscreenViewer>(*window_) == nullptr; }));
  // Six pixels in from the left and bottom edges, to show that the whole tile takes the press and
  // not just its middle.
  pressTile(*tiles[0], 6, DisputeEvidenceThumbnail::kTileSize - 6);
  ASSERT_TRUE(waitFor([&] {
    viewer = find<DisputeFullscreenViewer>(*window_);
    return viewer != nullptr && viewer->pageDecoded();
  })) << "a press near the picture's corner opens it too";
  EXPECT_EQ(viewer->page(), 0U);
  test::clickAt(viewer->backButton(), viewer->backButton().get_allocated_width() / 2,
                viewer->backButton().get_allocated_height() / 2);
  ASSERT_TRUE(waitFor([&] { return find<DisputeFullscreenViewer>(*window_) == nullptr; }));

  // Too much refund keeps "Enviar" off; a proposal within the maximum goes.
  EXPECT_FALSE(drawer->sendButton()->get_sensitive());
  drawer->choose(DisputeChoice::alternative);
  settle();
  ASSERT_NE(drawer->amountEntry(), nullptr);
  // The entry is read in cents: 2501 is one cent over the maximum of 2500, while 1250 is half of
  // it.
  drawer->amountEntry()->set_text("2501");
  settle();
  EXPECT_FALSE(drawer->sendButton()->get_sensitive());
  drawer->amountEntry()->set_text("1250");
  settle();
  EXPECT_TRUE(drawer->sendButton()->get_sensitive());
  screenshot("board_dispute_drawer_alternative");

  // Meanwhile the server changed the order: the answer keeps that change.
  OrderModel moved = order.copy();
  moved.statusCurrent = "ready";
  moved.updatedAt = now() - minutes(1);
  // The drawer still holds the order as it was opened, with status "processing". Storing a newer
  // version now means an answer that wrote the drawer's own order back would undo "ready", and the
  // checks below would catch it.
  registry_->orders.upsert(moved);
  drawer->sendButton()->clicked();
  ASSERT_TRUE(waitFor([&] { return find<HandshakeDisputeDrawer>(*window_) == nullptr; }))
      << "the drawer closes after the answer";
  // Checked first because at() throws on a missing key.
  ASSERT_EQ(marketplace_->disputeAnswers().count("disp-57"), 1U);
  const auto& [action, params] = marketplace_->disputeAnswers().at("disp-57");
  EXPECT_EQ(action, "ifood-dispute-alternative");
  // The amount travels as a string of cents, "1250", not as a number or a decimal value.
  EXPECT_EQ(boost::json::serialize(params.at("metadata")),
            R"({"amount":{"value":"1250","currency":"BRL"}})");
  std::shared_ptr<OrderModel> stored = registry_->orders.getById("ord-if");
  // The answer changes the dispute's status and leaves the order's status and updatedAt as the
  // newer version set them.
  EXPECT_EQ(stored->ifood->handshake->status, "ALTERNATIVE_REPLIED");
  EXPECT_EQ(stored->statusCurrent, "ready");
  EXPECT_EQ(stored->updatedAt, moved.updatedAt);
  EXPECT_TRUE(test::EditorFixture::contains(toastTexts(), "Alternativa enviada"));
  EXPECT_FALSE(container_.read(disputeDrawerUiProvider).submitting);
  // Awaited, not checked at once, because the cache may empty a little after the drawer has left
  // the window.
  ASSERT_TRUE(waitFor([] { return disputeImageCacheSize() == 0; }))
      << "the decoded pictures leave with the drawer";

  // Reopened: the answer is shown and nothing can be sent.
  drawer = openDispute(*stored);
  ASSERT_NE(drawer, nullptr);
  EXPECT_EQ(drawer->resolvedText(), "Alternativa enviada");
  EXPECT_EQ(drawer->sendButton(), nullptr);
  EXPECT_EQ(drawer->evidenceViewer(), nullptr);
  screenshot("board_dispute_drawer_answered");
}

// The server already holds an answer for the dispute when the drawer sends its own, which forces a
// refusal without faking a network error. The drawer must stay open with its button on, until
// expiry takes the options away.
TEST_F(MarketplaceDrawersTest, AFailedAnswerKeepsTheDrawerAndAnExpiredDisputeOffersNothing) {
  OrderModel order = ifoodOrder();
  // With no alternatives there is no refund amount to name, so the two options speak of cancelling
  // instead.
  order.ifood->handshake->evidences.reset();
  order.ifood->handshake->alternatives.reset();
  registry_->orders.upsert(order);
  // Someone answered it already, elsewhere.
  auto elsewhere = std::make_shared<IFoodDisputeService>(client_);
  // Sent through the same client but outside the drawer, so the server knows of the answer while
  // the registry's order still shows an open dispute.
  EXPECT_TRUE(test::runToCompletion(elsewhere->reject("disp-57", "Outro terminal"),
                                    test::kHangGuard, nullptr)
                  .ok);
  HandshakeDisputeDrawer* drawer = openDispute(order);
  ASSERT_NE(drawer, nullptr);
  EXPECT_EQ(drawer->optionTitles(),
            (std::vector<std::string>{"Aceitar cancelamento", "Recusar cancelamento"}));
  drawer->choose(DisputeChoice::accept);
  settle();
  // While an answer is on its way the drawer says so (the stand-in answers
  // too fast for the drawer to be seen busy during a real send).
  container_.read(disputeDrawerUiProvider.notifier()).setSubmitting(true);
  // Mapped is stricter than visible: the layer must really be on screen, not merely marked to
  // show.
  EXPECT_TRUE(waitFor([&] { return drawer->busyLayer()->get_mapped(); }))
      << "nothing shows the answer is on its way";
  // The flag is cleared by hand before the real send, since it was set by hand and the drawer
  // would otherwise still count as busy.
  container_.read(disputeDrawerUiProvider.notifier()).setSubmitting(false);
  ASSERT_TRUE(waitFor([&] { return !drawer->busyLayer()->get_visible(); }));
  drawer->sendButton()->clicked();
  ASSERT_TRUE(waitFor([&] { return contains(toastTexts(), "Disputa já respondida"); }));
  EXPECT_NE(find<HandshakeDisputeDrawer>(*window_), nullptr) << "open for another try";
  EXPECT_TRUE(drawer->sendButton()->get_sensitive());
  EXPECT_FALSE(drawer->busyLayer()->get_visible());

  // Expiry is triggered directly, so the test does not have to wait out the nine minutes.
  drawer->expire();
  settle();
  EXPECT_FALSE(drawer->sendButton()->get_visible());
  EXPECT_FALSE(drawer->canAct());
}

// Goes through three openings of the same order: without a request, with a live one that is
// accepted, and again after the server has its answer.
TEST_F(MarketplaceDrawersTest, TheFood99RequestIsAcceptedOnceAndAnEmptyOneCannotBe) {
  OrderModel order;
  order.id = "ord-99";
  order.tenantId = test::kTenant;
  order.storeId = test::kStore;
  order.control = "61";
  order.type = "delivery";
  order.saleschannel = "food99";
  order.statusCurrent = "processing";
  order.createdAt = now() - minutes(20);
  order.updatedAt = order.createdAt;
  // The 99Food part exists but holds no cancellation request, so the drawer shows the expired
  // text, no countdown and two disabled buttons.
  order.food99.emplace();
  registry_->orders.upsert(order);

  Food99CancelApplyDrawerOpener open = container_.read(food99CancelApplyDrawerProvider);
  open(page_, order.copy(), std::nullopt).detach();
  settle();
  Food99CancelApplyDrawer* drawer = find<Food99CancelApplyDrawer>(*window_);
  ASSERT_NE(drawer, nullptr);
  EXPECT_EQ(drawer->bodyText(), Food99CancelApplyDrawer::kExpiredText);
  EXPECT_FALSE(drawer->hasCountdown());
  EXPECT_FALSE(drawer->acceptButton().get_sensitive());
  EXPECT_FALSE(drawer->refuseButton().get_sensitive());
  host_->closeTop();
  // The first drawer must be gone before the next opening, or find() could return the old one.
  ASSERT_TRUE(waitFor([&] { return find<Food99CancelApplyDrawer>(*window_) == nullptr; }));

  OrderFood99CancelApply apply;
  apply.applyId = "apply-1";
  // The spaces at both ends are there to show that the drawer trims the reason before displaying
  // it.
  apply.reason = "  Pedi no endereço errado  ";
  apply.expiresAt = now() + minutes(4);
  order.food99->cancelApply = apply;
  registry_->orders.upsert(order);
  // The first drawer was given its own copy of the order, so a new one is opened to show the
  // request added since.
  open(page_, order.copy(), std::nullopt).detach();
  settle();
  drawer = find<Food99CancelApplyDrawer>(*window_);
  ASSERT_NE(drawer, nullptr);
  EXPECT_EQ(drawer->bodyText(), "Pedi no endereço errado");
  EXPECT_TRUE(drawer->hasCountdown());
  EXPECT_TRUE(drawer->acceptButton().get_sensitive());
  screenshot("board_food99_cancel_drawer");
  drawer->acceptButton().clicked();
  ASSERT_TRUE(waitFor([&] { return find<Food99CancelApplyDrawer>(*window_) == nullptr; }));
  // True stands for accepted; at() throws if the server recorded no answer for this order.
  EXPECT_EQ(marketplace_->cancelApplyAnswers().at("ord-99"), true);
  EXPECT_TRUE(contains(toastTexts(), "Cancelamento aceito na 99"));

  // A second answer: the server's refusal, buttons back on.
  open(page_, order.copy(), std::nullopt).detach();
  settle();
  // The test's own order still carries the request with time left, so the drawer opens with
  // working buttons and the refusal has to come from the server.
  drawer = find<Food99CancelApplyDrawer>(*window_);
  ASSERT_NE(drawer, nullptr);
  bool busyShown = false;
  // The busy layer may show and hide again while waitFor is still pumping, so its show signal is
  // recorded instead of looking at it afterwards. It is connected before the click for the same
  // reason.
  drawer->busyLayer().signal_show().connect([&] { busyShown = true; });
  drawer->refuseButton().clicked();
  ASSERT_TRUE(
      waitFor([&] { return contains(toastTexts(), "Pedido de cancelamento já respondido"); }));
  EXPECT_TRUE(busyShown) << "nothing showed the answer was on its way";
  EXPECT_NE(find<Food99CancelApplyDrawer>(*window_), nullptr);
  EXPECT_TRUE(drawer->refuseButton().get_sensitive());
  EXPECT_FALSE(drawer->busyLayer().get_visible());
}

}  // namespace
}  // namespace marketplace_drawers_test
}  // namespace pdv
