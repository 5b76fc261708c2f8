// The display kit under a real X server: the guard, the money field, the
// messenger button, badges and cards, the shared controls and the painters.
#include <gtest/gtest.h>

#include "pdv/display/order_badge_texts.h"
#include "pdv/input/currency_field_rules.h"
#include "pdv/widgets/kit/auto_accept_hold_tag.h"
#include "pdv/widgets/kit/currency_text_field.h"
#include "pdv/widgets/kit/local_whatsapp_button.h"
#include "pdv/widgets/kit/order_status_badge.h"
#include "pdv/widgets/kit/order_tab_scope.h"
#include "pdv/widgets/kit/order_type_badge.h"
#include "pdv/widgets/kit/sales_channel_badge.h"
#include "pdv/widgets/kit/table_card.h"
#include "pdv/workflow/local_whatsapp.h"
#include "tests/gui/kit/kit_fixture.h"
#include "tests/gui/support/gate_fixture.h"
#include "tests/gui/support/typed_keys.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_home.h"
#include "ui/theme/theme_controller.h"
#include "ui/vexi/vexi_avatar.h"
#include "ui/widgets/action_guard.h"
#include "ui/widgets/attention_pulse.h"
#include "ui/widgets/chip_group.h"
#include "ui/widgets/dashed_rounded_border_painter.h"
#include "ui/widgets/primary_segmented_button.h"
#include "ui/widgets/settings_list_tile.h"
#include "ui/widgets/split_action_button.h"
#include "ui/widgets/status_badge.h"
#include "ui/widgets/summary_row.h"
#include "ui/widgets/toggle_chip.h"
#include "ui/widgets/whatsapp_glyph.h"

namespace pdv {
namespace kit_widgets_test {
namespace {

using namespace std::chrono_literals;

// Gives each test the window, the provider container and the virtual time of the fixture. Timers
// built on time_ move with advance(), so a test can place itself at an exact moment without
// waiting for it.
class KitWidgetsTest : public test::KitFixture {};

// --- Action guard ---------------------------------------------------------

TEST_F(KitWidgetsTest, GuardRunsTheActionOnceAndDisablesTheButtonMeanwhile) {
  // The action stays pending until the test completes this, which holds the guard in its busy
  // phase for as long as the checks need.
  Completer<void> finish;
  int runs = 0;
  std::vector<std::pair<bool, bool>> builds;  // (busy, guard gave a callback)
  Gtk::Button* button = nullptr;
  // The guard calls this builder again whenever its busy state changes, and each call makes a new
  // button. The variable button therefore points at the latest one, and builds keeps what each
  // call was given.
  ActionGuard guard([&](bool busy, const ActionGuard::Guard& run) -> Gtk::Widget* {
    auto callback = run([&]() -> Task<void> {
      ++runs;
      return finish.task();
    });
    builds.emplace_back(busy, callback.has_value());
    button = Gtk::manage(new Gtk::Button("Imprimir"));
    button->set_sensitive(callback.has_value());
    if (callback) {
      button->signal_clicked().connect(*callback);
    }
    return button;
  });
  showInWindow(guard, 300, 100);

  // Kept apart from button, which a rebuild overwrites. Both clicks come before settle(), while
  // the first button still has its callback connected, so being insensitive cannot stop the second
  // click: the guard itself has to refuse it.
  Gtk::Button* first = button;
  first->clicked();
  first->clicked();  // slips in before the redraw
  settle();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(guard.busy());
  // While busy the guard hands out no callback, and that missing callback is what makes the
  // builder draw the button insensitive.
  EXPECT_EQ(builds.back(), std::make_pair(true, false));
  EXPECT_FALSE(button->get_sensitive());

  finish.complete();
  settle();
  EXPECT_FALSE(guard.busy());
  EXPECT_EQ(builds.back(), std::make_pair(false, true));
  EXPECT_TRUE(button->get_sensitive());
}

TEST_F(KitWidgetsTest, GuardReportsAFailedActionAndEnablesTheButtonAgain) {
  test::LogCapture logs;
  Gtk::Button* button = nullptr;
  ActionGuard guard([&](bool, const ActionGuard::Guard& run) -> Gtk::Widget* {
    // The error arrives inside the returned task and is not thrown by the call itself, so the
    // guard meets it when it awaits the task.
    auto callback = run([]() -> Task<void> {
      return failed<void>(std::make_exception_ptr(std::runtime_error("printer offline")));
    });
    button = Gtk::manage(new Gtk::Button("Imprimir"));
    button->set_sensitive(callback.has_value());
    if (callback) {
      button->signal_clicked().connect(*callback);
    }
    return button;
  });
  showInWindow(guard, 300, 100);
  button->clicked();
  settle();
  EXPECT_FALSE(guard.busy());
  EXPECT_TRUE(button->get_sensitive());
  EXPECT_TRUE(logs.contains(spdlog::level::err, "while running a guarded action: printer offline"));
  EXPECT_TRUE(toastTexts().empty()) << "the guard shows no toast of its own";
}

// --- Money field ----------------------------------------------------------

TEST_F(KitWidgetsTest, MoneyFieldFillsFromTheRight) {
  std::vector<std::string> changes;
  CurrencyTextFieldOptions options;
  options.label = "Valor de abertura";
  options.onChanged = [&](const std::string& text) { changes.push_back(text); };
  CurrencyTextField field(options);
  showInWindow(field, 400, 120);
  EXPECT_EQ(field.entry().get_placeholder_text(), "0,00");
  EXPECT_EQ(field.prefix().get_text(), "R$ ");

  // The digits are read as cents and push the earlier ones to the left: 1 shows 0,01, then 12
  // shows 0,12, and all seven digits make 1234567 cents.
  test::typeKeysInto(field.entry(), "1234567");
  EXPECT_EQ(field.text(), "12.345,67");
  EXPECT_EQ(field.cents(), 1234567);
  // The position counts the formatted text, nine characters with the point and the comma, and not
  // the seven keys typed.
  EXPECT_EQ(field.entry().get_position(), 9) << "the caret stays at the end";
  EXPECT_EQ(changes.back(), "12.345,67");
  screenshot("kit_money_field");

  // An emptied field stays empty and does not turn into 0,00, although its value in cents is zero
  // in both cases.
  field.entry().set_text("");
  EXPECT_EQ(field.text(), "");
  EXPECT_EQ(field.cents(), 0);
  test::typeKeysInto(field.entry(), "007");
  EXPECT_EQ(field.text(), "0,07") << "leading zeros do not show";
  // Dropping the sign, the space and the letters leaves 1, 2 and 3, which is 123 cents.
  field.entry().set_text("R$ 1a2b3");
  EXPECT_EQ(field.text(), "1,23") << "a paste keeps only its digits";
}

TEST_F(KitWidgetsTest, MoneyFieldFormVariantAndReadOnly) {
  CurrencyTextFieldOptions options;
  options.asFormField = true;
  // Returning no text means the value is accepted. The rule looks at the cents, so an empty field
  // is refused just like one that reads 0,00.
  options.validator = [](const std::string& text) -> std::optional<std::string> {
    if (CurrencyFieldRules::cents(text) == 0) {
      return "Informe o valor";
    }
    return std::nullopt;
  };
  CurrencyTextField form(options);
  CurrencyTextFieldOptions readOnly;
  readOnly.readOnly = true;
  CurrencyTextField shown(readOnly);
  Gtk::Box box(Gtk::ORIENTATION_VERTICAL, 8);
  box.pack_start(form, false, false);
  box.pack_start(shown, false, false);
  showInWindow(box, 400, 240);

  // Nothing has been typed yet, so the field holds zero cents and the message appears. The single
  // 5 typed next makes five cents, and validating again also takes the message away.
  EXPECT_FALSE(form.validate());
  EXPECT_TRUE(form.errorLabel().get_visible());
  EXPECT_EQ(form.errorLabel().get_text(), "Informe o valor");
  test::typeKeysInto(form.entry(), "5");
  EXPECT_TRUE(form.validate());
  EXPECT_FALSE(form.errorLabel().get_visible());

  // Read-only shuts out typing, while text set from code still gets in.
  shown.setText("150,00");
  EXPECT_EQ(shown.text(), "150,00");
  EXPECT_FALSE(shown.entry().get_editable());
}

// --- Messenger button -----------------------------------------------------

TEST_F(KitWidgetsTest, MessengerButtonOpensTheAppThenTheWebAndToastsWhenNeitherOpens) {
  std::vector<std::string> opened;
  // The launcher below captures this by reference, so changing it halfway through the test changes
  // how the same launcher answers.
  bool webWorks = true;
  ProviderContainer container(
      {overrideWithValue(uiSchedulerProvider, static_cast<Scheduler*>(&time_)),
       overrideWithValue(localWhatsAppLauncherProvider, LocalWhatsAppLauncher([&](std::string uri) {
                           // Each address is recorded before the answer is given, so failed
                           // attempts are listed too.
                           opened.push_back(uri);
                           return ready(uri.rfind("https://", 0) == 0 && webWorks);
                         }))});
  // The first number has 11 digits and gets 55 put in front, giving 5516999990000. The second
  // already has 13 digits with the 55 and is used as it is. The third has only 9, too few for a
  // button.
  LocalWhatsAppButton eleven(container, "(16) 99999-0000");
  LocalWhatsAppButton thirteen(container, "+55 16 99999-0000");
  LocalWhatsAppButton nine(container, "99999-0000");
  LocalWhatsAppButton none(container, std::nullopt);
  Gtk::Box row(Gtk::ORIENTATION_HORIZONTAL, 8);
  for (auto* button : {&eleven, &thirteen, &nine, &none}) {
    row.pack_start(*button, false, false);
  }
  showInWindow(row, 200, 60);
  EXPECT_TRUE(eleven.get_visible());
  EXPECT_EQ(eleven.get_tooltip_text(), "Abrir no WhatsApp deste computador");
  EXPECT_EQ(eleven.glyph().color(), 0xFF25D366u);
  EXPECT_FALSE(nine.get_visible()) << "nine digits: no button";
  EXPECT_FALSE(none.get_visible());
  EXPECT_FALSE(nine.get_mapped()) << "takes no space";

  eleven.clicked();
  settle();
  // The order matters: the app's own address is tried first, and the web address follows only
  // because that attempt failed. One success is enough, so no toast appears.
  EXPECT_EQ(opened, (std::vector<std::string>{"whatsapp://send?phone=5516999990000",
                                              "https://wa.me/5516999990000"}));
  EXPECT_TRUE(container.read(toastProvider).empty());

  opened.clear();
  webWorks = false;
  thirteen.clicked();
  settle();
  EXPECT_EQ(opened.front(), "whatsapp://send?phone=5516999990000") << "13 digits unchanged";
  // Two addresses failed, yet the user gets a single message for the one click.
  ASSERT_EQ(container.read(toastProvider).size(), 1u);
  EXPECT_EQ(container.read(toastProvider).front().message,
            "Não foi possível abrir o WhatsApp deste computador.");
  EXPECT_EQ(container.read(toastProvider).front().type, ToastType::error);
}

// Renders a widget's own drawing into an image the test can read.
Cairo::RefPtr<Cairo::ImageSurface> render(int size, const std::function<void(cairo_t*)>& paint) {
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, size, size);
  auto cr = Cairo::Context::create(surface);
  paint(cr->cobj());
  // Cairo may hold drawing back, so the surface is flushed before its bytes are read directly.
  surface->flush();
  return surface;
}

// Cuts the coordinates down to a whole pixel and does no range check, so callers must stay inside
// the image. Rows are found by the stride, which can be larger than four bytes times the width.
// ARGB32 pixels are stored in the machine's byte order, which puts alpha in the fourth byte on a
// little-endian machine.
int alphaAt(const Cairo::RefPtr<Cairo::ImageSurface>& surface, double x, double y) {
  const int px = static_cast<int>(x);
  const int py = static_cast<int>(y);
  const unsigned char* row = surface->get_data() + py * surface->get_stride();
  return row[px * 4 + 3];
}

TEST_F(KitWidgetsTest, MessengerGlyphKeepsItsOutlineAtEverySize) {
  // Design points: on the ring, inside the bubble around the handset, on the
  // handset, outside the bubble.
  struct Probe {
    double x, y;
    bool filled;
  };
  const Probe probes[] = {{12, 1.4, true},    {12, 3.6, false},    {8.6, 8.6, true},
                          {15.4, 15.4, true}, {22.8, 22.8, false}, {1.4, 22.6, true}};
  for (int size : {18, 48, 96}) {
    auto surface = render(size, [size](cairo_t* cr) {
      // The contour is drawn on a grid of 24 units, and the scale set before the path is added
      // maps it to the image. The probes are scaled the same way: at size 18 the point 12, 1.4
      // becomes 9, 1.05 and so pixel 9, 1.
      cairo_scale(cr, size / 24.0, size / 24.0);
      cairo_append_path(cr, &WhatsAppGlyph::contour());
      // Under the winding rule an enclosed area stays empty only if the contours around it run in
      // opposite directions and cancel out. The empty probe at 12, 3.6 would come out filled if
      // one of them were reversed.
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      cairo_fill(cr);
    });
    for (const Probe& p : probes) {
      const int alpha = alphaAt(surface, p.x * size / 24.0, p.y * size / 24.0);
      // Half of the full alpha is the limit, because antialiasing leaves pixels on an edge partly
      // covered, above all at size 18.
      EXPECT_EQ(alpha > 128, p.filled) << "size " << size << " at " << p.x << "," << p.y;
    }
  }
  // Compares addresses and not contents: both calls must return the same object.
  EXPECT_EQ(&WhatsAppGlyph::contour(), &WhatsAppGlyph::contour()) << "built once";
}

// --- Mascot avatar ---------------------------------------------------------

TEST_F(KitWidgetsTest, AvatarFillsTheWidthAndSharesItsShapes) {
  ASSERT_EQ(VexiAvatar::shapes().size(), 27u);
  // The pointer is noted before any avatar exists and compared after two of different sizes were
  // made, which shows that the size does not lead to new paths.
  const auto* first = VexiAvatar::shapes().front().path;
  VexiAvatar a(16);
  VexiAvatar b(14);
  EXPECT_EQ(VexiAvatar::shapes().front().path, first) << "no new paths for new avatars";

  auto surface = render(160, [](cairo_t* cr) { VexiAvatar::paint(cr, 160, 160); });
  // 160 wide: s = 160/28, the figure is 154.3 high with 2.9 free above and
  // below; the body's outline reaches the top of the design grid.
  EXPECT_EQ(alphaAt(surface, 80, 1), 0) << "free above";
  // Row 158 lies wholly in the lower margin, which begins at 160 - 2.9 = 157.1. Row 1 above is
  // likewise inside the first 2.9 rows.
  EXPECT_EQ(alphaAt(surface, 80, 158), 0) << "free below";
  EXPECT_EQ(alphaAt(surface, 80, 80), 255);
  // The eyes are dark on the light core.
  const unsigned char* eye = surface->get_data() + 62 * surface->get_stride() + 61 * 4;
  // Adds the three colour bytes, so their order does not matter. A limit of 120 out of 765 means
  // an average below 40 for each colour.
  EXPECT_LT(eye[0] + eye[1] + eye[2], 120);
  // Assistive technology is meant to pass over an object with this role, so the avatar is not
  // announced.
  EXPECT_EQ(a.get_accessible()->get_role(), Atk::ROLE_REDUNDANT_OBJECT);
}

// --- Badges, cards, controls: one gallery --------------------------------

std::shared_ptr<const OrderModel> tableOrder(std::string observation, std::string control,
                                             std::int64_t total) {
  // Builds an order for table 7 with only the fields that the table card tests read. The
  // observation belongs to the table, while control and the total belong to the order.
  auto order = std::make_shared<OrderModel>();
  order->type = "table";
  order->table = OrderTable{"t", 7, std::move(observation)};
  order->control = std::move(control);
  order->totalPriceCents = total;
  return order;
}

// Every marketplace shows its delivered logo; a folder without the logos
// (a damaged install) still names the channel instead of leaving it blank.
TEST_F(KitWidgetsTest, EveryMarketplaceShowsItsLogoOrElseItsName) {
  test::TempHome bare;
  const std::filesystem::path delivered = container_.read(assetDirectoryProvider);
  const std::filesystem::path withoutLogos = bare.path() / "bin" / "assets";
  // The folder exists but is empty, so the badge has to cope with a missing logo file and not with
  // a missing folder.
  std::filesystem::create_directories(withoutLogos);
  for (SalesChannel::Value value :
       {SalesChannel::ifood, SalesChannel::queranafood, SalesChannel::food99}) {
    const SalesChannel channel(value);
    const std::string name(salesChannelName(channel));
    SCOPED_TRACE(name);
    Gtk::Box row(Gtk::ORIENTATION_HORIZONTAL, 8);
    SalesChannelBadge logo(channel, delivered);
    SalesChannelBadge named(channel, withoutLogos);
    row.pack_start(logo, false, false);
    row.pack_start(named, false, false);
    showInWindow(row, 400, 100);

    ASSERT_NE(logo.logo(), nullptr);
    ASSERT_TRUE(static_cast<bool>(logo.logo()->get_pixbuf())) << "delivered with the program";
    EXPECT_EQ(logo.logo()->get_pixbuf()->get_height(), 16);
    EXPECT_EQ(logo.logo()->get_accessible()->get_name(), name);
    EXPECT_GE(logo.get_allocated_width(), 16);

    // A badge has either a logo or a label, and the accessor of the part it lacks returns null.
    // That is why the label is asserted before it is used.
    EXPECT_EQ(named.logo(), nullptr);
    ASSERT_NE(named.label(), nullptr) << "no logo, so its name";
    EXPECT_EQ(named.label()->get_text(), name);
    EXPECT_TRUE(named.label()->get_mapped());
    EXPECT_GT(named.get_allocated_width(), 16);
    // The row is a local of this pass, so it is taken out of the window before it is destroyed and
    // the next row is shown.
    window_->remove();
  }
}

TEST_F(KitWidgetsTest, GalleryOfBadgesCardsAndControls) {
  ThemeController theme(container_);
  const auto assets = container_.read(assetDirectoryProvider);
  Gtk::Box page(Gtk::ORIENTATION_VERTICAL, 12);
  page.get_style_context()->add_class("pdv-page");
  page.set_border_width(16);

  Gtk::Box badges(Gtk::ORIENTATION_HORIZONTAL, 8);
  OrderStatusBadge preparing(OrderStatusValue::pending);
  OrderStatusBadge ready(OrderStatusValue::ready, Brightness::light, "label-small", 18);
  OrderStatusBadge canceled(OrderStatusValue::canceled);
  OrderTypeBadge delivery(OrderType::delivery);
  OrderTypeBadge table(OrderType::table, std::string("Mesa 12"), "label-small", 18);
  SalesChannelBadge pdvChannel(SalesChannel::pdv, assets);
  SalesChannelBadge site(SalesChannel::site, assets);
  SalesChannelBadge ifood(SalesChannel::ifood, assets);
  SalesChannelBadge food99(SalesChannel::food99, assets);
  NewItemBadge newItem;
  StatusBadge required("obrigatório", StatusBadgeVariant::error);
  // The list is given its element type in full because the badges have different classes, from
  // which a braced list of their addresses could not deduce a common one.
  for (Gtk::Widget* w : std::initializer_list<Gtk::Widget*>{&preparing, &ready, &canceled,
                                                            &delivery, &table, &pdvChannel, &site,
                                                            &ifood, &food99, &newItem, &required}) {
    badges.pack_start(*w, false, false);
  }
  page.pack_start(badges, false, false);

  EXPECT_EQ(preparing.label().get_text(), "Preparando");
  EXPECT_EQ(canceled.label().get_text(), "Cancelado");
  EXPECT_EQ(delivery.label().get_text(), "Entrega");
  EXPECT_EQ(table.label().get_text(), "Mesa 12");
  // A channel with a logo has no label and, as with the site channel below, a channel without one
  // has a label, so tests must ask for the part that exists.
  EXPECT_NE(ifood.logo(), nullptr) << "marketplaces show their logo only";
  EXPECT_EQ(ifood.label(), nullptr);
  ASSERT_TRUE(static_cast<bool>(ifood.logo()->get_pixbuf()))
      << "the logo is delivered in the assets";
  EXPECT_EQ(ifood.logo()->get_pixbuf()->get_height(), 16);
  EXPECT_EQ(ifood.logo()->get_accessible()->get_name(), "iFood");
  ASSERT_NE(site.label(), nullptr);
  EXPECT_EQ(site.label()->get_text(), "Site");
  EXPECT_EQ(newItem.label().get_text(), "novo");

  Gtk::Box tables(Gtk::ORIENTATION_HORIZONTAL, 12);
  TableModel seven;
  seven.number = 7;
  TableModel twelve;
  twelve.number = 12;
  // Two orders on one table cover both ways of naming an order. The first has an observation with
  // a leading space and a double space inside, and the second has none.
  TableCard busy(seven, {tableOrder(" João  da Silva", "17", 1250), tableOrder("", "18", 4500)},
                 true, false, [] {});
  TableCard vacant(twelve, {}, false, true);
  busy.set_size_request(160, 120);
  vacant.set_size_request(160, 120);
  tables.pack_start(busy, false, false);
  tables.pack_start(vacant, false, false);
  page.pack_start(tables, false, false);
  // Table numbers are padded to two digits.
  EXPECT_EQ(busy.number().get_text(), "07");
  ASSERT_NE(busy.ordersLabel(), nullptr);
  // The first order is named by the first word of its observation, with the leading space skipped.
  // The second has no observation and falls back to its control number. The 17 does not appear,
  // because a name takes its place.
  EXPECT_EQ(busy.ordersLabel()->get_text(), "João · #18");
  // The two escaped bytes are a no-break space in UTF-8. The literal is split after them because a
  // hexadecimal escape takes in all the hex digits that follow, so 57 would become part of it. The
  // amount is 1250 + 4500 = 5750 cents.
  EXPECT_EQ(busy.total()->get_text(),
            "R$\xC2\xA0"
            "57,50");
  EXPECT_EQ(busy.status().get_text(), "OCUPADA");
  EXPECT_EQ(vacant.ordersLabel(), nullptr) << "no middle part without orders";
  EXPECT_EQ(vacant.status().get_text(), "LIVRE");

  Gtk::Box controls(Gtk::ORIENTATION_HORIZONTAL, 16);
  std::vector<bool> themeChoices;
  PrimarySegmentedButton<bool> themeSwitch(
      {PrimarySegment<bool>{false, "weather-clear-symbolic"},
       PrimarySegment<bool>{true, "weather-clear-night-symbolic"}},
      true, [&](bool dark) { themeChoices.push_back(dark); });
  int mainPresses = 0;
  int menuChoices = 0;
  SplitActionButton submit(
      "Criar", "object-select-symbolic", [&] { ++mainPresses; },
      {SplitAction{"Criar e mandar para o preparo", "go-next-symbolic", [&] { ++menuChoices; }}});
  submit.set_size_request(260, -1);
  Gtk::Label fiscal("NFC-e");
  AttentionPulse pulse(time_, true, fiscal);
  DashedRoundedBorder dashed(AppPalette::accent, 8);
  dashed.set_size_request(80, 40);
  controls.pack_start(themeSwitch, false, false);
  controls.pack_start(submit, false, false);
  controls.pack_start(pulse, false, false);
  controls.pack_start(dashed, false, false);
  page.pack_start(controls, false, false);

  // The vector holds pointers to the base class, as ChipGroup takes its chips.
  std::vector<Gtk::Widget*> chips{new ToggleChip("Delivery", true, [](bool) {}),
                                  new ToggleChip("Balcão", false, [](bool) {})};
  ChipGroup channel("CANAL", chips);
  page.pack_start(channel, false, false);
  SummaryRow discount("Desconto", "- R$ 5,00", false, AppPalette::success);
  SummaryRow total("Total", "R$ 52,50", true, AppPalette::accent);
  page.pack_start(discount, false, false);
  page.pack_start(total, false, false);
  Gtk::RadioButtonGroup group;
  page.pack_start(*SettingsListTile::checkbox("Imprimir ao criar", true, [](bool) {}), false,
                  false);
  page.pack_start(
      *SettingsListTile::radio(group, true, "Perguntar", "Pergunta a cada pedido", [] {}), false,
      false);

  CurrencyTextFieldOptions moneyOptions;
  moneyOptions.label = "Troco para";
  CurrencyTextField money(moneyOptions);
  money.setText("12.345,67");
  page.pack_start(money, false, false);

  Gtk::Box glyphs(Gtk::ORIENTATION_HORIZONTAL, 12);
  WhatsAppGlyph small(18, WhatsAppGlyph::kMessengerGreen);
  WhatsAppGlyph large(48, WhatsAppGlyph::kMessengerGreen);
  VexiAvatar avatar16(16);
  VexiAvatar avatar64(64);
  for (Gtk::Widget* w : std::initializer_list<Gtk::Widget*>{&small, &large, &avatar16, &avatar64}) {
    glyphs.pack_start(*w, false, false);
  }
  page.pack_start(glyphs, false, false);

  showInWindow(page, 1000, 720);
  screenshot("kit_gallery");
  EXPECT_TRUE(unresolvedIcons(page).empty());

  // The switch starts on true, its second segment, so the thumb is headed for offset 32 and not 0.
  EXPECT_EQ(themeSwitch.thumb().target(), 32);
  // This segment is already selected, and its click still has to report true. The next click then
  // reports false, in that order.
  themeSwitch.segmentButton(1).clicked();
  themeSwitch.segmentButton(0).clicked();
  EXPECT_EQ(themeChoices, (std::vector<bool>{true, false})) << "the selected one runs too";
  submit.mainPart().clicked();
  EXPECT_EQ(mainPresses, 1);
  // While loading, neither half reacts: the press below leaves the count at 1, and openMenu()
  // returns false. Both have to be tried before loading is switched off again.
  submit.setLoading(true);
  submit.mainPart().clicked();
  EXPECT_FALSE(submit.openMenu()) << "loading ignores the trigger";
  EXPECT_EQ(mainPresses, 1);
  submit.setLoading(false);
  EXPECT_TRUE(submit.openMenu());
  settle();
  ASSERT_NE(submit.menu(), nullptr);
  auto items = submit.menu()->get_children();
  // The count is asserted before items[0] is read, since indexing an empty vector is undefined.
  ASSERT_EQ(items.size(), 1u);
  // Emits the item's activation directly, so the test depends on no pointer position. That does
  // not close the menu, hence the popdown at the end.
  static_cast<Gtk::MenuItem*>(items[0])->activate();
  EXPECT_EQ(menuChoices, 1);
  submit.menu()->popdown();
}

// These are plain functions and values, so the test does without the fixture and its window.
TEST(SharedControlRulesTest, ThumbMenuAndDashes) {
  const std::array<PrimarySegment<int>, 2> segments{PrimarySegment<int>{1, "a"},
                                                    PrimarySegment<int>{2, "b"}};
  // The offset follows the position of the matching segment and not its value: 1 is found first
  // and gives 0, while 2 is found second and gives 32.
  EXPECT_EQ(primarySegmentThumbOffset(segments, 1), 0);
  EXPECT_EQ(primarySegmentThumbOffset(segments, 2), 32);
  EXPECT_EQ(primarySegmentThumbOffset(segments, 9), 32) << "neither: under the second";

  // Three entries: 3 × 48 + 16 high, ending 8 above the button.
  EXPECT_EQ(splitMenuAnchor(100, 500, 400, 552, 3), (SplitMenuAnchor{100, 332, 400, 492}));
  // The height starts at 52 and shrinks with negative values: -2 takes off 8. It stops at 36
  // however low the value goes, as -9 shows, and a positive value adds nothing to the 52.
  EXPECT_EQ(splitActionButtonHeight(0), 52);
  EXPECT_EQ(splitActionButtonHeight(-2), 44);
  EXPECT_EQ(splitActionButtonHeight(-9), 36);
  EXPECT_EQ(splitActionButtonHeight(3), 52);

  // Dashes of 4 with gaps of 3 start at 0, 7, 14, 21 and 28. A length of 30 leaves 2 for the last
  // one. A length of 28 ends exactly where the fifth would start, and no dash of length zero may
  // be listed.
  EXPECT_EQ(DashedRoundedBorderPainter::dashesAlong(30), (std::vector<double>{4, 4, 4, 4, 2}));
  EXPECT_EQ(DashedRoundedBorderPainter::dashesAlong(28), (std::vector<double>{4, 4, 4, 4}));
  // A painter with a different second argument must ask for a repaint, and one with equal
  // arguments must not.
  EXPECT_TRUE(DashedRoundedBorderPainter(AppPalette::accent, 8)
                  .shouldRepaint(DashedRoundedBorderPainter(AppPalette::accent, 4)));
  EXPECT_FALSE(DashedRoundedBorderPainter(AppPalette::accent, 8)
                   .shouldRepaint(DashedRoundedBorderPainter(AppPalette::accent, 8)));

  // One cycle runs from 0 to 1: fully opaque, down to 0.35 halfway, and back. Both ends are equal,
  // so the pulse can repeat without a jump.
  EXPECT_DOUBLE_EQ(attentionPulseOpacity(0), 1.0);
  EXPECT_DOUBLE_EQ(attentionPulseOpacity(0.5), 0.35);
  EXPECT_DOUBLE_EQ(attentionPulseOpacity(1), 1.0);
}

TEST_F(KitWidgetsTest, PulseStopsFullyOpaqueAndRestarts) {
  // Turns animations on for this test. Without it the pulse stays still, as the reduced motion
  // test below shows.
  test::AnimationsOn animations;
  Gtk::Label child("NFC-e");
  AttentionPulse pulse(time_, true, child);
  showInWindow(pulse, 200, 60);
  advance(550ms);  // a quarter of the way: half faded
  // With a quarter of the cycle at 550 ms, the whole takes 2.2 s. Halfway between 1.0 and 0.35 is
  // 0.675, so a limit of 0.9 does not tie the test to the exact curve.
  EXPECT_LT(child.get_opacity(), 0.9);
  // Stopping restores the opacity at once, with no time passing in between. Otherwise the child
  // could stay at whatever faded value it had.
  pulse.setActive(false);
  EXPECT_DOUBLE_EQ(child.get_opacity(), 1.0);
  EXPECT_FALSE(pulse.animating());
  // Almost a whole further cycle goes by, long enough for a timer left running to fade the child
  // again.
  advance(2s);
  EXPECT_DOUBLE_EQ(child.get_opacity(), 1.0);
  pulse.setActive(true);
  EXPECT_TRUE(pulse.animating());
}

TEST_F(KitWidgetsTest, PulseRespectsReducedMotion) {
  Gtk::Label child("NFC-e");
  // Asked to be active just like the pulse above, but with no AnimationsOn in this test, so it
  // must neither start nor change the child.
  AttentionPulse pulse(time_, true, child);
  showInWindow(pulse, 200, 60);
  advance(550ms);
  EXPECT_DOUBLE_EQ(child.get_opacity(), 1.0);
  EXPECT_FALSE(pulse.animating());
}

// --- Hold tag ----------------------------------------------------------------

TEST_F(KitWidgetsTest, HoldTagCountsDownWhileAPaymentWithExpiryIsPending) {
  OrderModel order;
  order.type = "delivery";
  order.statusCurrent = "open";
  OrderPayment pix;
  pix.paymentKind = "pix";
  pix.online = true;
  pix.status = "pending";
  // The expiry is set 4 min 50 s ahead on the virtual clock, so that the checks below fall on both
  // sides of a full minute.
  pix.expiresAt = std::chrono::floor<std::chrono::microseconds>(time_.nowUtc()) + 4min + 50s;
  order.payments = std::vector<OrderPayment>{pix};

  AutoAcceptHoldTag tag(container_, order);
  showInWindow(tag, 400, 60);
  // Minutes are rounded up: 4 min 50 s left reads as 5.
  EXPECT_EQ(tag.text().get_text(), "Aguardando pagamento · vence em 5 min");
  EXPECT_TRUE(tag.clockRunning());
  screenshot("kit_hold_tag");

  // Now 4 min 20 s are left, which still rounds up to 5. The text must not change merely because
  // time has passed.
  advance(30s);
  EXPECT_EQ(tag.text().get_text(), "Aguardando pagamento · vence em 5 min");
  // With 3 min 50 s left the text drops to 4.
  advance(30s);
  EXPECT_EQ(tag.text().get_text(), "Aguardando pagamento · vence em 4 min");
  // This goes 10 s past the expiry. The text switches to its last form and does not count zero or
  // negative minutes.
  advance(4min);
  EXPECT_EQ(tag.text().get_text(), "Aguardando pagamento · vencendo");

  order.payments->front().status = "paid";
  tag.setOrder(order);
  EXPECT_FALSE(tag.clockRunning()) << "no payment pending: no timer";
  // This test never sets settings_, so the provider still has no value, and without a pending
  // payment the tag has nothing to say.
  EXPECT_FALSE(tag.content().has_value()) << "settings still loading: nothing shown";

  // The expiry is already behind the clock here, yet the timer starts again: the pending status is
  // enough for it to run.
  order.payments->front().status = "pending";
  tag.setOrder(order);
  EXPECT_TRUE(tag.clockRunning());
  tag.hide();
  settle();
  EXPECT_FALSE(tag.clockRunning()) << "off screen: no timer";
}

TEST_F(KitWidgetsTest, HoldTagShowsTheHoldsOnceTheSettingsAreLoaded) {
  OrderModel order;
  order.type = "balcony";
  order.statusCurrent = "open";
  // This payment has no expiry, so the tag starts no countdown. Whether there is something to show
  // depends on the settings alone.
  OrderPayment cash;
  cash.paymentId = "cash";
  cash.paymentKind = "money";
  cash.paymentName = "Dinheiro";
  order.payments = std::vector<OrderPayment>{cash};
  AutoAcceptHoldTag tag(container_, order);
  showInWindow(tag, 400, 60);
  EXPECT_FALSE(tag.content().has_value());
  EXPECT_FALSE(tag.clockRunning());

  SettingsModel settings;
  settings.autoAcceptHoldPaymentIds = {"cash"};
  // The fixture's provider reads settings_ when it is computed, so assigning the member is not
  // enough. Invalidating the provider makes it compute again and brings the new value to the tag.
  settings_ = settings;
  container_.invalidate(currentSettingsProvider);
  settle();
  // The setting matches the payment by its id, while the text shows its name.
  EXPECT_EQ(tag.text().get_text(), "Confirmar: Dinheiro");
}

// --- Order tab scope -------------------------------------------------------

TEST_F(KitWidgetsTest, TabScopeIsFoundFromInsideAndRebuildsOnlyOnChange) {
  int opened = 0;
  bool withCart = false;
  // A std::function cannot be compared with another, but the shared pointer around it can. This
  // lets the scope tell whether it was handed the same callback again.
  auto openCatalog = std::make_shared<const std::function<void(bool)>>([&](bool cart) {
    ++opened;
    withCart = cart;
  });
  OrderTabScope scope("tab-1", openCatalog);
  Gtk::Box inner;
  Gtk::Label view("item");
  inner.pack_start(view);
  scope.pack_start(inner);
  Gtk::Label outside("outside");

  // The label sits two levels below the scope, so the lookup has to climb past the inner box and
  // not just ask the direct parent.
  EXPECT_EQ(OrderTabScope::of(view), "tab-1");
  EXPECT_EQ(OrderTabScope::maybeOf(outside), nullptr);
  // Outside a scope maybeOf returns null while of throws, so of suits code that cannot work
  // without one.
  EXPECT_THROW(OrderTabScope::of(outside), std::logic_error);
  OrderTabScope::maybeOf(view)->openCatalogStep(true);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(withCart);

  int rebuilds = 0;
  scope.signalChanged().connect([&] { ++rebuilds; });
  // The same id and the same pointer count as no change, so no signal is sent.
  scope.update("tab-1", openCatalog);
  EXPECT_EQ(rebuilds, 0);
  scope.update("tab-2", openCatalog);
  // The id stays the same this time and only the callback goes away, which still counts as a
  // change. Together with the new id before it, that makes two.
  scope.update("tab-2", nullptr);
  EXPECT_EQ(rebuilds, 2);
}

}  // namespace
}  // namespace kit_widgets_test
}  // namespace pdv
