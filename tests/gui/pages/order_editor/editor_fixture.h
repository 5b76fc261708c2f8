/*
 * Gives editor tests a running order editor whose catalog, clock, router and sync queue are under
 * the test's control. The backend objects are made first, bound into the provider container as
 * overrides, and then the theme, overlay host and record stores are set up on that container. A
 * test seeds the stores, opens a location, and drives the widgets found by walking the tree. Most
 * actions end in settle(), so pending work is handled before the next check, while timers move
 * only when the test advances the virtual time.
 */
#pragma once
// The order editor on a real window over the real data store bindings: a
// session of "tenant-1" at "store-1", a small catalog in the record stores,
// virtual time for timers and clock, and a router of the editor's routes
// whose changes reach the host as the router view passes them on.

#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/router/router.h"
#include "core/data/data_change_notifier.h"
#include "core/data/store_registry.h"
#include "core/models/catalog/category_model.h"
#include "core/models/catalog/product_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/store/preferences_service.h"
#include "pdv/app/app_style_sheets.h"
#include "pdv/bindings/pdv_data_overrides.h"
#include "pdv/inbox/inbox_settings_notifier.h"
#include "pdv/order/open_orders_notifier.h"
#include "pdv/order/order_workflow_store.h"
#include "pdv/pages/order_editor/order_editor_host.h"
#include "pdv/router/pdv_routes.h"
#include "tests/core/fake_sync_queue_service.h"
#include "tests/gui/shell/chrome_fixture.h"
#include "tests/gui/support/screen_fit.h"
#include "tests/gui/support/widget_fixture.h"
#include "tests/pdv/compose/compose_test_support.h"
#include "tests/support/gtk_children.h"
#include "ui/overlay/overlay_host.h"
#include "ui/theme/theme_controller.h"

namespace pdv::test {

// The session overrides and the seeded records use the same two ids, so the catalog belongs to the
// tenant and store that are signed in.
inline constexpr const char* kTenant = "tenant-1";
inline constexpr const char* kStore = "store-1";

inline Availability saleRow(std::int64_t cents, std::vector<std::string> orderTypes = {}) {
  Availability row = priceRow(cents, kStore);
  row.orderTypes = std::move(orderTypes);
  return row;
}

// The price goes in twice, through makeProduct and as the single row for the fixture's store,
// which replaces whatever rows makeProduct set. Products priced by size pass 0 and clear that row
// afterwards.
inline ProductModel catalogProduct(std::string id, std::string name, std::string category,
                                   std::int64_t cents, std::int64_t position) {
  ProductModel p = makeProduct(std::move(id), cents);
  p.tenantId = kTenant;
  p.name = std::move(name);
  p.categoryId = std::move(category);
  p.position = position;
  p.availabilities = {saleRow(cents)};
  return p;
}

inline CategoryModel catalogCategory(std::string id, std::string name, std::int64_t position) {
  CategoryModel category;
  category.id = std::move(id);
  category.tenantId = kTenant;
  category.name = std::move(name);
  category.position = position;
  return category;
}

// An active combo sold at the fixture's store for `cents`, without groups.
inline ComboModel catalogCombo(std::string id, std::string name, std::int64_t cents) {
  ComboModel combo;
  combo.id = std::move(id);
  combo.tenantId = kTenant;
  combo.name = std::move(name);
  combo.isActive = true;
  combo.storeIds = {kStore};
  ComboAvailability row;
  // `id` was moved from above, so the row's id is built from combo.id, for instance "ca-combo-1".
  row.id = "ca-" + combo.id;
  row.storeId = kStore;
  row.priceCents = cents;
  row.isActive = true;
  combo.availabilities = {row};
  return combo;
}

// Built before the widget fixture, so its container can bind them.
struct EditorBackend {
  // The routes carry nothing but a path. The router just keeps the location and its state, and
  // open() hands that state to the editor host itself.
  static std::shared_ptr<Router> editorRouter() {
    RouterConfig config;
    config.initialLocation = "/dashboard";
    for (const char* path :
         {"/dashboard", "/tables", "/inbox", "/orders/new/:tabId", "/orders/:id"}) {
      Route route;
      route.path = path;
      config.routes.push_back(route);
    }
    return std::make_shared<Router>(std::move(config));
  }

  std::shared_ptr<FakeSyncQueueService> queue_ = std::make_shared<FakeSyncQueueService>();
  std::shared_ptr<Router> router_ = editorRouter();
};

// Bases are constructed from left to right, so the queue and router exist when the argument for
// WidgetFixture is evaluated. Swapping the two bases would bind pointers that are not yet set.
class EditorFixture : protected EditorBackend, public WidgetFixture {
 protected:
  // `extra` comes after the editor's bindings, so it wins.
  explicit EditorFixture(std::vector<Override> extra = {})
      : WidgetFixture(editorOverrides(std::move(extra))) {
    // As the application starts: the theme and every shared style sheet.
    theme_ = std::make_unique<ThemeController>(container_);
    installAppStyleSheets(container_);
    host_ = std::make_unique<OverlayHost>(container_, time_);
    registry_ = container_.read(storeRegistryProvider);
  }

  // The order matters. The subscription ends first so that no route change reaches an editor being
  // torn down, the widgets go before the container they were given, and the last pump runs what
  // the teardown queued while the fixture's members still exist.
  ~EditorFixture() override {
    routerChanges_.cancel();
    host_.reset();
    window_.reset();
    container_.dispose();
    pumpUntilIdle();
  }

  std::vector<Override> editorOverrides(std::vector<Override> extra = {}) {
    std::vector<Override> list = pdvDataStoreOverrides();
    list.push_back(overrideWithValue(sessionTenantIdProvider, std::optional<std::string>(kTenant)));
    list.push_back(overrideWithValue(activeStoreIdProvider, std::optional<std::string>(kStore)));
    list.push_back(
        overrideWithValue(syncQueueServiceProvider, std::shared_ptr<SyncQueueService>(queue_)));
    // An aliasing pointer with an empty owner: it points at time_ but never deletes it. Scheduler
    // and clock are the same object, so timers and the current time cannot drift apart.
    list.push_back(overrideWithValue(
        schedulerProvider, std::shared_ptr<Scheduler>(std::shared_ptr<Scheduler>{}, &time_)));
    list.push_back(
        overrideWithValue(clockProvider, std::shared_ptr<Clock>(std::shared_ptr<Clock>{}, &time_)));
    // Acknowledging an order alert does nothing here.
    list.push_back(overrideWithValue(orderAlertAcknowledgerProvider,
                                     OrderAlertAcknowledger([](const std::string&) {})));
    list.push_back(
        overrideWith(inboxSettingsProvider, [] { return std::make_shared<FakeInboxSettings>(); }));
    // The same router that open() and go() use, so navigation by the editor's own code and by the
    // test meets in one place.
    std::shared_ptr<Router> router = router_;
    list.push_back(overrideWithValue(appRouterProvider, router));
    // The checkout reads the terminal's preferences (chip size, finish now).
    list.push_back(overrideWith(preferencesServiceProvider, [this](Ref&) {
      return std::make_shared<PreferencesService>(preferences_);
    }));
    for (Override& entry : extra) {
      list.push_back(std::move(entry));
    }
    return list;
  }

  // The catalog: Lanches (X-Burguer, Pão de Queijo) and Bebidas (Suco de
  // Laranja in two sizes, Refrigerante), and one combo.
  void seedCatalog() {
    registry_->categories.upsert(catalogCategory("cat-lanches", "Lanches", 1));
    registry_->categories.upsert(catalogCategory("cat-bebidas", "Bebidas", 2));
    ProductModel burger = catalogProduct("burger", "X-Burguer", "cat-lanches", 2490, 1);
    burger.code = "101";
    registry_->products.upsert(burger);
    registry_->products.upsert(catalogProduct("pao", "Pão de Queijo", "cat-lanches", 890, 2));
    // The sizes' grid, which names them as the operator reads them.
    GridModel sizes;
    sizes.id = "grid-size";
    sizes.tenantId = kTenant;
    sizes.name = "Tamanho";
    sizes.isActive = true;
    sizes.variations = {GridVariation{"gv-300", std::nullopt, "300 ml", true, 1},
                        GridVariation{"gv-500", std::nullopt, "500 ml", true, 2}};
    registry_->grids.upsert(sizes);
    // The juice has no price of its own: its 0-cent row is cleared below, and the two sizes bring
    // 990 and 1390. Their variation ids must match those of the grid above, or the sizes have no
    // names.
    ProductModel suco = catalogProduct("suco", "Suco de Laranja", "cat-bebidas", 0, 1);
    suco.availabilities.clear();
    suco.variations = {makeVariation("suco-300", "gv-300", 990),
                       makeVariation("suco-500", "gv-500", 1390)};
    registry_->products.upsert(suco);
    registry_->products.upsert(catalogProduct("refri", "Refrigerante", "cat-bebidas", 650, 2));
    ComboModel combo = catalogCombo("combo-1", "Combo Lanche", 3990);
    ComboItem slot;
    slot.id = "slot-1";
    slot.name = "Lanche";
    // A minimum and maximum of 1 mean exactly one choice, and the burger stored above is the only
    // option.
    slot.minValue = 1;
    slot.maxValue = 1;
    slot.isActive = true;
    ComboItemOption option;
    option.id = "opt-1";
    option.productId = "burger";
    slot.options = {option};
    combo.items = {slot};
    registry_->combos.upsert(combo);
    // Announced after all records are in, so that a reload finds the combo together with the
    // burger it refers to. Extend the list when another type is seeded.
    auto bus = container_.read(dataChangeNotifierProvider);
    for (ResourceType resource :
         {ResourceType::categories, ResourceType::grids, ResourceType::products,
          ResourceType::combos}) {
      bus->notify(resource);
    }
    settle();
  }

  // Opens the editor at `location` (and the order passed along) in a window
  // of the given size.
  OrderEditorHost& open(const std::string& location, std::any extra = {}, int width = 1280,
                        int height = 800) {
    // The navigation must finish first, because the host is built from the router's state and
    // takes the tab or order id from it.
    runToCompletion(router_->go(location, std::move(extra)));
    // A managed widget belongs to the GTK container it is put into, so editor_ is a plain pointer
    // that must not be deleted here.
    editor_ = Gtk::manage(new OrderEditorHost(container_, router_->state()));
    routerChanges_ = router_->changes().listen([this] {
      // Locations outside the order routes are not passed on: after going to "/dashboard" the
      // editor keeps the state of the last order shown.
      if (editor_ != nullptr && router_->location().starts_with("/orders/")) {
        editor_->setRouterState(router_->state());
      }
    });
    host_->setPages(*editor_);
    if (besideRail_) {
      showInWindow(*besideRail(*host_), width, height);
    } else {
      showInWindow(*host_, width, height);
    }
    settle();
    return *editor_;
  }

  // Opens the editor as the signed-in frame shows it: beside the
  // navigation rail, in a window of the given size.
  OrderEditorHost& openBesideRail(const std::string& location, int width, int height) {
    // Must be set before open(), which reads it to choose the widget for the window. It stays set
    // for later open() calls in the same test.
    besideRail_ = true;
    return open(location, {}, width, height);
  }

  // The editor learns of the new location through the listener that open() installs, so call
  // open() first.
  void go(const std::string& location, std::any extra = {}) {
    runToCompletion(router_->go(location, std::move(extra)));
    settle();
  }

  void setInbox(bool enabled) {
    // The cast to a reference throws std::bad_cast if a test's own override has put something
    // other than the fake in its place.
    dynamic_cast<FakeInboxSettings&>(container_.read(inboxSettingsProvider.notifier()))
        .setEnabled(enabled);
    settle();
  }

  void advance(std::chrono::milliseconds span) {
    // Moves the clock without waiting in real time, then lets the main loop handle what the due
    // timers started.
    time_.advance(span);
    settle();
  }

  const OpenOrdersState& tabs() { return container_.read(openOrdersProvider); }
  // The id is the last part of the location: "/orders/new/tab-a" is read with draft("tab-a").
  DraftOrderNotifier& draft(const std::string& tabId) {
    return container_.read(orderTabProvider(tabId).notifier());
  }

  template <class W>
  W* find(Gtk::Widget& root) {
    // The first mapped match in tree order, `root` included, or null. With panels open this tends
    // to be the lowest layer's widget; findLast() serves for the upper one.
    W* found = nullptr;
    visit(root, [&found](Gtk::Widget& widget) {
      if (found == nullptr && widget.get_mapped()) {
        found = dynamic_cast<W*>(&widget);
      }
    });
    return found;
  }

  // The last mapped widget of type W under `root` (the topmost panel's).
  template <class W>
  static W* findLast(Gtk::Widget& root) {
    W* last = nullptr;
    visit(root, [&last](Gtk::Widget& widget) {
      if (auto* candidate = dynamic_cast<W*>(&widget); candidate && widget.get_mapped()) {
        last = candidate;
      }
    });
    return last;
  }

  // Visits a widget before its children, and the first and last matches of the other helpers rest
  // on this order. Glib::wrap returns the existing C++ object, which lets the casts recognise the
  // editor's own classes. `fn` must not destroy widgets, since the walk holds plain pointers to
  // the children.
  static void visit(Gtk::Widget& root, const std::function<void(Gtk::Widget&)>& fn) {
    fn(root);
    for (GtkWidget* child : allChildrenOf(root.gobj())) {
      visit(*Glib::wrap(child), fn);
    }
  }

  // The mapped labels' texts under `root`.
  static std::vector<std::string> texts(Gtk::Widget& root) {
    std::vector<std::string> out;
    visit(root, [&out](Gtk::Widget& widget) {
      if (auto* label = dynamic_cast<Gtk::Label*>(&widget); label && label->get_mapped()) {
        out.push_back(label->get_text());
      }
    });
    return out;
  }

  // Unlike find(), this also returns a widget that is not mapped, so a result proves that it
  // exists and not that it is visible.
  static Gtk::Widget* findByName(Gtk::Widget& root, const std::string& name) {
    Gtk::Widget* found = nullptr;
    visit(root, [&](Gtk::Widget& widget) {
      if (found == nullptr && widget.get_name() == name) {
        found = &widget;
      }
    });
    return found;
  }

  // Key presses go through the window, as the keyboard's do.
  void pressKey(guint keyval, guint state = 0) {
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    // gdk_event_free releases the event's window, so the event needs a reference of its own. The
    // window has to be realized by then, which open() sees to.
    event->key.window = GDK_WINDOW(g_object_ref(window_->get_window()->gobj()));
    event->key.keyval = keyval;
    event->key.state = state;
    event->key.send_event = TRUE;
    gdk_event_set_device(
        event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_widget_event(GTK_WIDGET(window_->gobj()), event);
    gdk_event_free(event);
    settle();
  }

  // A press of the first mouse button on `widget`.
  void press(Gtk::Widget& widget) {
    GdkEvent* event = gdk_event_new(GDK_BUTTON_PRESS);
    event->button.window = GDK_WINDOW(g_object_ref(window_->get_window()->gobj()));
    // The event is handed straight to `widget` without looking up what lies at a position; its
    // coordinates stay zero and no release follows.
    event->button.button = 1;
    gdk_event_set_device(
        event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_widget_event(GTK_WIDGET(widget.gobj()), event);
    gdk_event_free(event);
    settle();
  }

  // Compares whole entries, so "Borda" is not found in a longer label that merely contains it.
  static bool contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
  }

  std::unique_ptr<ThemeController> theme_;
  std::unique_ptr<OverlayHost> host_;
  std::shared_ptr<StoreRegistry> registry_;
  // Null until open(). The listener below checks it before passing a location on.
  OrderEditorHost* editor_ = nullptr;
  Subscription routerChanges_;
  bool besideRail_ = false;
};

}  // namespace pdv::test
