/*
 * Builds the settings card that leads to the courier app page, and the page itself with its list
 * of active couriers. Both widgets subscribe to providers and run rebuild() on a change, which
 * first compares the new state with the one on screen and leaves the widgets alone if they are
 * equal. Adding a courier is handed to the pairing dialog. Unlinking goes through a question, the
 * service and then the local data, in that order, so a refusal or a reported service failure
 * leaves the local link as it was.
 */
#include "pdv/pages/settings/courier_app/courier_app_page.h"

#include "core/logging/logger.h"
#include "core/models/courier/courier_model.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/courier_repository.h"
#include "core/sync/resource_type.h"
#include "pdv/couriers/courier_app_service.h"
#include "pdv/couriers/courier_board.h"
#include "pdv/pages/settings/courier_app/add_courier_qr_dialog.h"
#include "pdv/router/pdv_routes.h"
#include "pdv/settings/courier_app_texts.h"
#include "pdv/shell/app_top_bar.h"
#include "pdv/shell/chrome_watch.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "pdv/widgets/kit/two_wheeler_icon.h"
#include "ui/widgets/state_panels.h"

namespace pdv {

namespace {

Gtk::Widget* courierAppIconSquare() {
  auto* square = Gtk::make_managed<Gtk::Box>();
  square->set_valign(Gtk::ALIGN_CENTER);
  styleWidget(*square, "background-color: " + argbToCss(AppPalette::accent, 10) +
                           "; border-radius: 8px; padding: 8px;");
  square->pack_start(*Gtk::make_managed<TwoWheelerIcon>(AppPalette::accent), false, false);
  return square;
}

// Outside the coroutine (GCC 12 and literals in coroutine frames).
Task<std::optional<bool>> askCourierUnlink(Gtk::Widget& context, const std::string& name) {
  // The result can be empty as well as true or false; runUnlink() goes on only with true.
  return AppDialog::confirm(context, "Desligar do app", courierUnlinkQuestion(name), "Desligar",
                            "Voltar", nullptr, true);
}

}  // namespace

CourierAppCard::CourierAppCard(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      watches_(container, [this] { rebuild(); }) {
  set_name("CourierAppCard");
  // The first build is started by hand, and it is also what subscribes to the provider, since the
  // watching happens inside rebuild().
  rebuild();
}

void CourierAppCard::rebuild() {
  const bool enabled = watchOr(watches_, courierAppEnabledProvider, false);
  // enabled_ starts empty, and an empty optional equals neither true nor false, so the first call
  // always gets past this test.
  if (enabled_ == enabled) {
    return;
  }
  enabled_ = enabled;
  for (Gtk::Widget* child : get_children()) {
    remove(*child);  // managed: removing it destroys it
  }
  // The old button was destroyed with the children, so button() returns null while the card is
  // disabled.
  button_ = nullptr;
  // While disabled, this keeps a show_all() on a parent from revealing the card. It has to be
  // lifted before the show_all() at the end, which GTK ignores on a widget that still has the
  // flag.
  set_no_show_all(!enabled);
  set_visible(enabled);
  if (!enabled) {
    return;
  }
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  row->pack_start(*courierAppIconSquare(), false, false);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* title = makeLabel("Motoboys do app", {"title-small"});
  styleWidget(*title, "font-weight: bold;");
  texts->pack_start(*title, false, false);
  auto* text =
      makeLabel("Adicione motoboys por QR e acompanhe quem está de turno.", {"body-small"});
  styleWidget(*text, "color: " + argbToCss(AppPalette::mutedText) + ";");
  texts->pack_start(*text, false, false);
  row->pack_start(*texts, true, true);
  row->pack_start(*makeIcon("go-next-symbolic", 16, AppPalette::mutedText), false, false);
  button_ = Gtk::make_managed<Gtk::Button>();
  button_->set_name("courier-app-card-button");
  button_->set_relief(Gtk::RELIEF_NONE);
  button_->add(*row);
  button_->signal_clicked().connect(
      [this] { container_.read(appRouterProvider)->push(kCourierAppRoute).detach(); });
  pack_start(*Gtk::make_managed<GlassCard>(*button_, 8, 8), false, false);
  show_all();
}

CourierAppSettingsPage::CourierAppSettingsPage(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      watches_(container, [this] { rebuild(); }) {
  set_name("CourierAppSettingsPage");
  get_style_context()->add_class("pdv-page");
  pack_start(*Gtk::make_managed<AppTopBar>(container_,
                                           AppTopBarOptions{.titleText = "Motoboys do app"}),
             false, false);
  // Without horizontal scrolling the list has to fit the page's width, which is why long courier
  // names are shortened in their tiles.
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  list_.set_margin_top(16);
  list_.set_margin_bottom(16);
  list_.set_margin_start(16);
  list_.set_margin_end(16);
  scroller_.add(list_);
  pack_start(scroller_, true, true);
  rebuild();
  show_all();
}

void CourierAppSettingsPage::rebuild() {
  const bool enabled = watchOr(watches_, courierAppEnabledProvider, false);
  using Couriers = std::vector<std::shared_ptr<CourierModel>>;
  // The couriers are watched only while the feature is enabled; otherwise an empty list stands in
  // and the provider is not asked.
  const Couriers couriers = enabled ? watchValueOr(watches_, allCouriersProvider, Couriers{})
                                    : Couriers{};
  // The key holds what a tile depends on: id, name, active and linked. An active, linked courier 7
  // named X and an inactive, unlinked courier 8 named Y give "1|7:X:al|8:Y:--". Anything new that
  // a tile shows must be added here, or a change to it will not redraw the list.
  std::string key = enabled ? "1" : "0";
  for (const auto& courier : couriers) {
    key += "|" + courier->id + ":" + courier->name + ":" + (courier->isActive ? "a" : "-") +
           (courier->accountId ? "l" : "-");
  }
  // shownKey_ is empty before the first build and so differs from any key.
  if (shownKey_ == key) {
    return;
  }
  shownKey_ = std::move(key);
  for (Gtk::Widget* child : list_.get_children()) {
    list_.remove(*child);  // managed: removing it destroys it
  }
  // Cleared before the early return below, so listedNames() is empty while the feature is
  // unavailable.
  listed_.clear();
  if (!enabled) {
    Gtk::Label* text = makeLabel("Recurso indisponível no momento.", {"body-medium"});
    text->set_name("courier-app-unavailable");
    list_.pack_start(*text, false, false);
    list_.show_all();
    return;
  }
  Gtk::Button* add = makeButton("Adicionar motoboy do app", "pdv-filled", "camera-photo-symbolic");
  add->set_name("courier-app-add");
  add->set_halign(Gtk::ALIGN_START);
  add->signal_clicked().connect([this] { addCourier().detach(); });
  list_.pack_start(*add, false, false);
  for (const auto& courier : couriers) {
    // Inactive couriers get no tile, and listed_ grows together with the tiles, so both keep the
    // provider's order.
    if (courier->isActive) {
      list_.pack_start(*courierTile(courier), false, false);
      listed_.push_back(courier->name);
    }
  }
  list_.show_all();
}

// Returns a managed card that belongs to the container the caller packs it into. The account id
// alone decides whether the tile carries the chip and the unlink button.
Gtk::Widget* CourierAppSettingsPage::courierTile(
    const std::shared_ptr<const CourierModel>& courier) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  row->set_name("courier-app-tile-" + courier->id);
  row->pack_start(*Gtk::make_managed<TwoWheelerIcon>(AppPalette::accent), false, false);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto* nameLine = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  Gtk::Label* name = makeLabel(courier->name, {"title-small"});
  // A long name is cut with an ellipsis on one line, which leaves room for the chip beside it.
  name->set_ellipsize(Pango::ELLIPSIZE_END);
  name->set_line_wrap(false);
  nameLine->pack_start(*name, false, true);
  texts->pack_start(*nameLine, false, false);
  if (courier->accountId) {
    Gtk::Label* chip = makeLabel("app", {"body-small"});
    chip->set_name("courier-app-chip");
    styleWidget(*chip, "color: " + argbToCss(AppPalette::accent) + "; background-color: " +
                           argbToCss(AppPalette::accent, 15) +
                           "; border-radius: 8px; padding: 0 6px;");
    chip->set_valign(Gtk::ALIGN_CENTER);
    nameLine->pack_start(*chip, false, false);
    Gtk::Button* off = makeButton("Desligar do app", "pdv-text");
    off->set_name("courier-app-unlink-" + courier->id);
    off->set_halign(Gtk::ALIGN_START);
    // The parameter refers to an element of a list local to rebuild(), which is gone by the time
    // of a click. The handler therefore keeps its own shared pointer.
    std::shared_ptr<const CourierModel> held = courier;
    off->signal_clicked().connect([this, held] { unlink(held).detach(); });
    texts->pack_start(*off, false, false);
  }
  row->pack_start(*texts, true, true);
  return Gtk::make_managed<GlassCard>(*row, 12, 8);
}

Task<void> CourierAppSettingsPage::addCourier() {
  return AddCourierQrDialog::show(*this, container_);
}

// The guard is taken here, while the page certainly exists, and travels with the coroutine, which
// can outlast the page.
Task<void> CourierAppSettingsPage::unlink(std::shared_ptr<const CourierModel> courier) {
  return runUnlink(this, alive_.guard(), std::move(courier));
}

Task<void> CourierAppSettingsPage::runUnlink(CourierAppSettingsPage* self, AliveToken::Guard alive,
                                             std::shared_ptr<const CourierModel> courier) {
  ProviderContainer& container = self->container_;
  // The coroutine owns its courier pointer, so the name stays valid during the question even if
  // the list is rebuilt meanwhile.
  const std::optional<bool> confirmed = co_await askCourierUnlink(*self, courier->name);
  if (!alive.alive() || confirmed != true) {
    co_return;
  }
  std::optional<CourierAppException> failure;
  try {
    std::shared_ptr<CourierAppService> service = container.read(courierAppServiceProvider);
    // The service comes first: if it reports a failure, the function returns below without
    // touching the stored account.
    co_await service->unlink(courier->id);
  } catch (const CourierAppException& error) {
    failure = error;
  }
  if (failure) {
    if (alive.alive()) {
      toastsOf(container).error(failure->message());
    }
    co_return;
  }
  // From here the link is gone at the service, so the local data follows even if the page has been
  // closed; only the toasts need the page. The account is cleared before the notification, so that
  // listeners who read again find the new state.
  container.read(courierRepositoryProvider)->clearAccount(courier->id);
  container.read(dataChangeNotifierProvider)->notify(ResourceType::couriers);
  container.read(courierBoardProvider.notifier()).scheduleLoad();
  if (alive.alive()) {
    toastsOf(container).success(courierUnlinkedText(courier->name));
  }
}

}  // namespace pdv
