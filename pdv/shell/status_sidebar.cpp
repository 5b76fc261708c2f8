/*
 * Shows the terminal's status in a side drawer: connection, outgoing sync queue, cash register,
 * printing and application version. showStatusSidebar() opens the drawer and has it build a
 * StatusSidebar, whose constructor lays out the header once and then calls rebuild(). rebuild()
 * discards the contents of sections_ and fills it again from provider values read through
 * watches_, and a change in one of those values calls it again. The section widgets are made anew
 * each time, so no pointer to one may be kept across a rebuild, while the header and scroller
 * persist.
 */
#include "pdv/shell/status_sidebar.h"

#include "core/models/printer/printer_config.h"
#include "core/providers/time_providers.h"
#include "core/sync/sync_providers.h"
#include "core/utils/currency_utils.h"
#include "core/utils/local_time_zone.h"
#include "pdv/chrome/chrome_sources.h"
#include "pdv/chrome/chrome_status_texts.h"
#include "pdv/display/date_time_display.h"
#include "pdv/printing/print_client_cli_service.h"
#include "pdv/printing/printer_config_notifier.h"
#include "pdv/session/active_store_notifier.h"
#include "pdv/session/session_providers.h"
#include "pdv/shell/chrome_style.h"
#include "pdv/shell/chrome_watch.h"
#include "pdv/shell/platform_drawer.h"
#include "pdv/shell/status_dot.h"
#include "pdv/update/app_version.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/widget_disposal.h"

namespace pdv {

namespace {

// Makes a new separator per call because a GTK widget can have just one parent. It is managed, so
// the container it is packed into owns it.
Gtk::Separator* divider() {
  auto* line = Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL);
  line->get_style_context()->add_class("pdv-divider");
  return line;
}

// A titled section: the title in capitals over the content, a divider under.
Gtk::Box* section(Gtk::Box& parent, const std::string& name, const std::string& title) {
  // The inner box is returned for the caller to fill. The divider is packed into the parent right
  // behind it, so rows added later still appear above the line.
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  box->set_name(name);
  box->set_margin_start(16);
  box->set_margin_end(16);
  box->set_margin_top(14);
  box->set_margin_bottom(14);
  // Unlike a byte-wise conversion this handles accented letters: "Impressão" becomes "IMPRESSÃO".
  // The result is a new buffer that has to be released with g_free.
  gchar* upper = g_utf8_strup(title.c_str(), -1);
  box->pack_start(*chromeLabel(upper, {"pdv-sheet-section-title"}), Gtk::PACK_SHRINK);
  g_free(upper);
  parent.pack_start(*box, Gtk::PACK_SHRINK);
  parent.pack_start(*divider(), Gtk::PACK_SHRINK);
  return box;
}

// Key at the left (small, muted), value right-aligned in its colour.
Gtk::Box* keyValue(Gtk::Box& parent, const std::string& key, const ColoredText& value,
                   bool valueMutedWhenUncoloured = false) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_name("row " + key);
  row->pack_start(*chromeLabel(key, {"body-small", "pdv-muted-text"}), Gtk::PACK_SHRINK);
  auto* v = chromeLabel(value.text, {"body-medium"});
  v->set_name("value");
  v->set_xalign(1);
  // The value takes the row's spare width and is cut with an ellipsis when too long, so a long
  // text does not widen the drawer.
  v->set_ellipsize(Pango::ELLIPSIZE_END);
  if (value.color) {
    v->get_style_context()->add_class(foregroundClass(value.color));
  } else if (valueMutedWhenUncoloured) {
    v->get_style_context()->add_class("pdv-muted-text");
  }
  row->pack_end(*v, Gtk::PACK_EXPAND_WIDGET);
  parent.pack_start(*row, Gtk::PACK_SHRINK);
  return row;
}

}  // namespace

StatusSidebar::StatusSidebar(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      watches_(container, [this] { rebuild(); }) {
  ensureChromeStyle(container_);
  set_name("status-sidebar");
  get_style_context()->add_class("pdv-drawer-panel");
  buildHeader();
  pack_start(*divider(), Gtk::PACK_SHRINK);
  // Without horizontal scrolling, the sections' minimum width becomes the scroller's own. Long
  // texts inside them therefore have to wrap or ellipsize.
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.add(sections_);
  pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
  rebuild();
  show_all();
}

void StatusSidebar::buildHeader() {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_margin_start(16);
  row->set_margin_end(8);
  row->set_margin_top(12);
  row->set_margin_bottom(12);
  title_.set_text("Status do terminal");
  title_.set_name("status-sidebar-title");
  title_.set_xalign(0);
  title_.get_style_context()->add_class("title-medium");
  title_.get_style_context()->add_class("bold");
  storeName_.set_name("status-sidebar-store");
  storeName_.set_xalign(0);
  storeName_.get_style_context()->add_class("body-small");
  storeName_.get_style_context()->add_class("pdv-muted-text");
  // The constructor and the drawer both call show_all(), which would reveal this label even
  // without a store name. rebuild() shows or hides it explicitly.
  storeName_.set_no_show_all(true);
  header_.pack_start(title_, Gtk::PACK_SHRINK);
  header_.pack_start(storeName_, Gtk::PACK_SHRINK);
  header_.set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(header_, Gtk::PACK_EXPAND_WIDGET);
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("window-close-symbolic", Gtk::ICON_SIZE_BUTTON);
  close_.set_image(*icon);
  close_.set_relief(Gtk::RELIEF_NONE);
  setIconTooltip(close_, "Fechar");
  close_.set_name("status-sidebar-close");
  close_.set_valign(Gtk::ALIGN_CENTER);
  close_.signal_clicked().connect([this] {
    // The host is looked up at the click, and without one the button does nothing. Closing starts
    // the drawer's slide-out, so the sidebar stays in place until that ends.
    if (auto* host = OverlayHost::of(*this)) {
      host->close(*this);
    }
  });
  row->pack_end(close_, Gtk::PACK_SHRINK);
  pack_start(*row, Gtk::PACK_SHRINK);
}

void StatusSidebar::rebuild() {
  // A change can arrive from a button inside a section, so the old sections
  // go from an idle.
  for (Gtk::Widget* child : sections_.get_children()) {
    discardWidgetLater(child);
  }
  // Taken once per rebuild so that the relative times in all sections are measured from the same
  // moment.
  const UtcTime now =
      std::chrono::floor<std::chrono::microseconds>(container_.read(clockProvider)->nowUtc());

  // Header: the active store's name when it has one.
  const auto store = watchOr(watches_, activeStoreNotifierProvider, std::optional<AuthStore>{});
  // A store with an empty name is treated like no store, which avoids an empty line under the
  // title.
  if (store && !store->name.empty()) {
    storeName_.set_text(store->name);
    storeName_.show();
  } else {
    storeName_.hide();
  }

  // a. Connection.
  const ConnectionStatus status =
      watchValueOr(watches_, connectionStateStreamProvider, ConnectionStatus{});
  const bool offline = watchOr(watches_, isOfflineModeProvider, false);
  const ColoredText state = statusSheetConnectionLabel(status, offline);
  auto* hero = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  hero->set_name("connection-hero");
  // The tint and the dot both dereference the colour, so statusSheetConnectionLabel() has to
  // supply one for every state it can return.
  hero->get_style_context()->add_class(tintClass(*state.color));
  auto* dot = Gtk::make_managed<StatusDot>(12, *state.color);
  dot->set_valign(Gtk::ALIGN_START);
  dot->set_margin_top(4);
  auto* heroText = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* stateLabel = chromeLabel(state.text, {"title-medium", "bold"});
  stateLabel->set_name("connection-state");
  stateLabel->get_style_context()->add_class(foregroundClass(state.color));
  heroText->pack_start(*stateLabel, Gtk::PACK_SHRINK);
  const auto activity =
      watchValueOr(watches_, lastConnectionActivityProvider, std::optional<UtcTime>{});
  // The activity and error lines are added only when there is something to say; since the hero is
  // rebuilt from scratch, a line from an earlier state needs no removal.
  if (activity) {
    auto* ago =
        chromeLabel("Última atividade " + DateTimeDisplayExtensions::timeAgo(*activity, now),
                    {"body-small", "pdv-muted-text"});
    ago->set_name("connection-activity");
    heroText->pack_start(*ago, Gtk::PACK_SHRINK);
  }
  if (status.error && !status.error->empty()) {
    auto* error = chromeLabel(*status.error, {"body-small", "fg-error"});
    error->set_name("connection-error");
    error->set_line_wrap(true);
    heroText->pack_start(*error, Gtk::PACK_SHRINK);
  }
  auto* heroPad = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  heroPad->set_margin_start(16);
  heroPad->set_margin_end(16);
  heroPad->set_margin_top(16);
  heroPad->set_margin_bottom(16);
  heroPad->pack_start(*dot, Gtk::PACK_SHRINK);
  heroPad->pack_start(*heroText, Gtk::PACK_EXPAND_WIDGET);
  hero->pack_start(*heroPad, Gtk::PACK_EXPAND_WIDGET);
  sections_.pack_start(*hero, Gtk::PACK_SHRINK);
  sections_.pack_start(*divider(), Gtk::PACK_SHRINK);

  // b. A refused socket sign-in.
  const std::string authError = watchValueOr(watches_, syncAuthErrorProvider, std::string{});
  // An empty string means no refusal, and it is also the fallback, so the banner stays away until
  // there is a message.
  if (!authError.empty()) {
    auto* banner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    banner->set_name("auth-error-banner");
    banner->get_style_context()->add_class("pdv-auth-banner");
    banner->set_margin_start(16);
    banner->set_margin_end(16);
    banner->set_margin_top(12);
    banner->set_margin_bottom(12);
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name("dialog-warning-symbolic", Gtk::ICON_SIZE_BUTTON);
    icon->get_style_context()->add_class("fg-error");
    auto* text = chromeLabel(authError, {"body-small", "fg-error"});
    text->set_line_wrap(true);
    banner->pack_start(*icon, Gtk::PACK_SHRINK);
    banner->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
    sections_.pack_start(*banner, Gtk::PACK_SHRINK);
  }

  // c. The outgoing queue.
  const SyncHealth health = watchOr(watches_, syncHealthProvider, SyncHealth::zero());
  Gtk::Box* queue = section(sections_, "queue-section", "Fila de sincronização");
  auto* counters = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  // Equal widths keep the counters aligned whatever the number of digits.
  counters->set_homogeneous(true);
  for (const QueueCounter& counter : queueCounters(health)) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    box->set_name("counter " + counter.label);
    box->get_style_context()->add_class("pdv-counter");
    auto* number = chromeLabel(std::to_string(counter.count), {"pdv-counter-number"});
    number->set_name("count");
    number->set_xalign(0.5);
    // A counter without a colour is shown muted, so the coloured ones stand out.
    number->get_style_context()->add_class(counter.color ? foregroundClass(counter.color)
                                                         : std::string("pdv-muted-text"));
    auto* caption = chromeLabel(counter.label, {"body-small", "pdv-muted-text"});
    caption->set_xalign(0.5);
    box->pack_start(*number, Gtk::PACK_SHRINK);
    box->pack_start(*caption, Gtk::PACK_SHRINK);
    counters->pack_start(*box, Gtk::PACK_EXPAND_WIDGET);
  }
  queue->pack_start(*counters, Gtk::PACK_SHRINK);
  if (health.oldestPending) {
    // createdAt is converted to UTC because now is in UTC; mixing the two would shift the age by
    // the zone's offset.
    keyValue(*queue, "Mais antigo",
             {DateTimeDisplayExtensions::timeAgo(health.oldestPending->createdAt.toUtc(), now),
              AppPalette::warning});
  }
  if (health.isProcessing) {
    keyValue(*queue, "Fila", {"processando…", std::nullopt});
  }

  // d. Items waiting to be sent.
  const auto pending =
      watchValueOr(watches_, pendingSyncItemsStreamProvider, std::vector<SyncQueueItem>{});
  // An empty queue gets no section at all, not even a title.
  if (!pending.empty()) {
    Gtk::Box* list = section(sections_, "pending-section", "Aguardando envio");
    // The layout caps the rows and words the line for the rest. Its rows must not exceed
    // pending.size(), because the loop indexes the vector without a check.
    const PendingItemsLayout layout = pendingItemsLayout(pending.size());
    for (std::size_t i = 0; i < layout.rows; ++i) {
      const SyncQueueItem& item = pending[i];
      const auto error = pendingItemError(item);
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      row->set_name("pending-item");
      row->get_style_context()->add_class("pdv-pending-row");
      // The same optional error selects the row's class, the bar's class and the extra text line,
      // so the three cannot disagree.
      if (error) {
        row->get_style_context()->add_class("failed");
      }
      auto* bar = Gtk::make_managed<Gtk::Box>();
      bar->get_style_context()->add_class("pdv-pending-bar");
      bar->get_style_context()->add_class(error ? "failed" : "waiting");
      bar->set_size_request(3, -1);
      row->pack_start(*bar, Gtk::PACK_SHRINK);
      auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
      auto* resource = chromeLabel(item.resource, {"body-small"});
      resource->set_name("pending-resource");
      texts->pack_start(*resource, Gtk::PACK_SHRINK);
      if (error) {
        auto* errorText = chromeLabel(*error, {"label-small", "fg-error"});
        errorText->set_name("pending-error");
        errorText->set_line_wrap(true);
        // In GTK the line limit takes effect only on a label that both wraps and ellipsizes, so
        // these settings belong together. Here a long error ends in an ellipsis on its second
        // line.
        errorText->set_lines(2);
        errorText->set_ellipsize(Pango::ELLIPSIZE_END);
        // Limits the natural width the label asks for; a wrapping label would otherwise request
        // room for much longer lines.
        errorText->set_max_width_chars(36);
        texts->pack_start(*errorText, Gtk::PACK_SHRINK);
      }
      row->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
      auto* trailing =
          chromeLabel(pendingItemTrailing(item, now), {"body-small", "pdv-muted-text"});
      trailing->set_name("pending-trailing");
      trailing->set_valign(Gtk::ALIGN_CENTER);
      row->pack_end(*trailing, Gtk::PACK_SHRINK);
      list->pack_start(*row, Gtk::PACK_SHRINK);
    }
    if (layout.moreLine) {
      auto* more = chromeLabel(*layout.moreLine, {"body-small", "pdv-muted-text"});
      more->set_name("pending-more");
      list->pack_start(*more, Gtk::PACK_SHRINK);
    }
  }

  // e. The cash register, only for stores that use it.
  const auto cashierEnabled =
      watchOr(watches_, activeStoreCashierEnabledStreamProvider, std::optional<bool>{});
  // Unknown counts as disabled, so the section does not flash up before the setting arrives. The
  // cashier provider is watched inside this branch, so it is not read for stores without a
  // register.
  if (cashierEnabled.value_or(false)) {
    Gtk::Box* cash = section(sections_, "cashier-section", "Caixa");
    const auto cashier =
        watchOr(watches_, statusSheetCashierProvider, std::optional<StatusSheetCashier>{});
    // A missing cashier means a closed register: one row instead of the operator, opening time and
    // amounts.
    if (!cashier) {
      keyValue(*cash, "Situação", {"Fechado", std::nullopt});
    } else {
      keyValue(*cash, "Situação", {"Aberto", AppPalette::success});
      keyValue(*cash, "Operador", {cashierOperatorText(cashier->userName), std::nullopt});
      keyValue(*cash, "Aberto às",
               {DateTimeDisplayExtensions::localTime(cashier->openedAt, &localTimeZone()),
                std::nullopt});
      keyValue(*cash, "Esperado em caixa",
               {CurrencyUtils::format(cashier->expectedCashCents), std::nullopt});
      keyValue(*cash, "Movimentações", {std::to_string(cashier->movementCount), std::nullopt});
    }
  }

  // f. Printing.
  Gtk::Box* printing = section(sections_, "printing-section", "Impressão");
  // These start values are replaced on both paths below: by the provider's state, or by the catch
  // when reading it throws.
  bool installedLoading = true;
  bool installed = false;
  try {
    const auto& value = watches_.watch(printClientInstalledProvider);
    // Loading counts only while there is no value yet. During a reload that still holds its
    // previous value, that value stays on show instead of a loading text.
    installedLoading = value.isLoading() && !value.hasValue();
    installed = value.hasValue() && value.value();
  } catch (const std::exception&) {
    // A failed read must not look like endless loading; with installed still false it is passed on
    // as not installed.
    installedLoading = false;
  }
  bool versionLoading = true;
  std::optional<std::string> versionText;
  try {
    const auto& value = watches_.watch(printClientVersionProvider);
    versionLoading = value.isLoading() && !value.hasValue();
    if (value.hasValue()) {
      // versionText stays empty both while loading and after a failure; versionLoading tells
      // printingServiceValue() which of the two it is.
      versionText = value.value();
    }
  } catch (const std::exception&) {
    versionLoading = false;
  }
  keyValue(*printing, "Serviço",
           printingServiceValue(versionText, installedLoading, versionLoading, installed));
  // Keeps two cases apart for printersValue(): no value when there is no configuration, and an
  // empty list when a configuration has no printers.
  std::optional<std::vector<std::string>> printerNames;
  const auto config =
      watchOr(watches_, printerConfigNotifierProvider, std::optional<PrinterConfig>{});
  if (config) {
    printerNames.emplace();
    for (const auto& printer : config->printers) {
      printerNames->push_back(printer.name);
    }
  }
  keyValue(*printing, "Impressoras", printersValue(printerNames));

  // g. The application.
  Gtk::Box* app = section(sections_, "app-section", "Aplicativo");
  keyValue(*app, "Versão", {std::string(kAppVersion), std::nullopt});

  // GTK 3 widgets start hidden, and the constructor's show_all() covers just the first build, so
  // each rebuild has to show its new children.
  sections_.show_all();
}

// Ends once the drawer has slid out and been removed; the close value is dropped. The sidebar
// keeps using the container, so the container has to outlive the drawer. If the drawer cannot be
// opened, the task ends without building a sidebar.
Task<void> showStatusSidebar(Gtk::Widget& context, ProviderContainer& container) {
  ProviderContainer* owner = &container;
  Task<OverlayHost::Result> closing = showPlatformDrawer(
      context,
      [owner](Gtk::Widget&) -> Gtk::Widget* { return Gtk::make_managed<StatusSidebar>(*owner); });
  co_await std::move(closing);
}

}  // namespace pdv
