/*
 * Shows the printers of this computer, the print client's state and the switch for phone printing,
 * and carries out the changes asked for there. rebuild() watches the providers, folds what it
 * reads into one string and redraws only when that string differs from shown_. Adding, editing and
 * deleting run as detached coroutines that ask the operator, write through a notifier and report
 * in a toast; they do not edit the rows, which change when the watched configuration does. As a
 * coroutine can outlast the card, it carries a guard and its own reference to the container.
 */
#include "pdv/pages/printing/printers_card.h"

#include <boost/json/serialize.hpp>

#include "core/logging/logger.h"
#include "core/providers/core_providers.h"
#include "core/theme/app_palette.h"
#include "pdv/chrome/chrome_sources.h"
#include "pdv/pages/printing/print_client_status_banner.h"
#include "pdv/pages/printing/printer_edit_dialog.h"
#include "pdv/printing/print_client_cli_service.h"
#include "pdv/printing/print_client_installer.h"
#include "pdv/printing/printer_config_notifier.h"
#include "pdv/printing/printer_settings_rules.h"
#include "pdv/printing/remote_print_settings_notifier.h"
#include "pdv/router/pdv_routes.h"
#include "pdv/session/session_providers.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "ui/app/ui_providers.h"
#include "ui/dialog/app_dialog.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/accessible_roles.h"
#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/state_panels.h"

namespace pdv {

namespace {

// Adds the label to labels as it builds the line, so the order of the calls in PrinterRow is the
// order infoLines() returns: store, connection, prints.
Gtk::Box* printerInfoLine(const std::string& iconName, const std::string& text,
                          std::vector<Gtk::Label*>& labels) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->pack_start(*makeIcon(iconName, 14, AppPalette::mutedGrey), false, false);
  auto* label = makeLabel(text, {"body-small"});
  label->set_line_wrap(false);
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  row->pack_start(*label, true, true);
  labels.push_back(label);
  return row;
}

std::string deletePrinterQuestion(const Printer& printer) {
  return "Deseja excluir \"" + printer.name + "\"? Esta ação não pode ser desfeita.";
}

// No result and no update are different answers: the first means the check could not tell, the
// second that the plugin is current. An update whose version is unknown still counts as found,
// only without the number.
std::string updateFoundToast(const std::optional<CheckUpdateResult>& result) {
  if (!result) {
    return "Falha ao verificar atualizações.";
  }
  if (result->updateAvailable) {
    return result->latest ? "Nova versão disponível: " + *result->latest
                          : std::string("Nova versão disponível.");
  }
  return "Plugin já está na versão mais recente.";
}

// get_children() returns a list of its own, so removing from the box inside the loop does not
// disturb it.
void clearPrinterBox(Gtk::Box& box) {
  for (Gtk::Widget* child : box.get_children()) {
    box.remove(*child);  // managed: removing it destroys it
  }
}

}  // namespace

// Takes its texts from the printer once; PrintersCard makes new rows when the configuration
// changes rather than updating these. The actions are connected as they are given, so they must
// hold copies of whatever they need when a button is pressed later.
PrinterRow::PrinterRow(const Printer& printer, const std::vector<AuthStore>& stores,
                       Actions actions)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6), printerId_(printer.id) {
  set_name("printer-row-" + printer.id);
  styleWidget(*this, "padding: 12px; border-radius: 10px; background-color: " +
                         argbToCss(AppPalette::accent, 6) + ";");
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  top->pack_start(*makeIcon("printer-symbolic", 20, AppPalette::accent), false, false);
  name_.set_text(printerDisplayName(printer));
  name_.set_xalign(0);
  name_.set_ellipsize(Pango::ELLIPSIZE_END);
  name_.get_style_context()->add_class("title-small");
  styleWidget(name_, "font-weight: bold;");
  top->pack_start(name_, true, true);
  edit_.set_image_from_icon_name("document-edit-symbolic", Gtk::ICON_SIZE_BUTTON);
  setIconTooltip(edit_, "Editar");
  edit_.set_relief(Gtk::RELIEF_NONE);
  edit_.signal_clicked().connect(actions.edit);
  delete_.set_image_from_icon_name("user-trash-symbolic", Gtk::ICON_SIZE_BUTTON);
  setIconTooltip(delete_, "Excluir");
  delete_.set_relief(Gtk::RELIEF_NONE);
  styleWidget(delete_, "color: " + argbToCss(AppPalette::error) + ";");
  delete_.signal_clicked().connect(actions.remove);
  top->pack_start(edit_, false, false);
  top->pack_start(delete_, false, false);
  pack_start(*top, false, false);

  pack_start(*printerInfoLine("go-home-symbolic", printerStoreLine(printer, stores), info_), false,
             false);
  pack_start(*printerInfoLine("network-wired-symbolic", printerConnectionLine(printer), info_),
             false, false);
  pack_start(*printerInfoLine("text-x-generic-symbolic", printerPrintsLine(printer), info_), false,
             false);

  configure_ = makeButton("Configurar comanda", "pdv-outlined", "preferences-system-symbolic");
  configure_->set_halign(Gtk::ALIGN_START);
  configure_->set_margin_top(4);
  configure_->signal_clicked().connect(actions.configure);
  pack_start(*configure_, false, false);
}

std::vector<std::string> PrinterRow::infoLines() const {
  std::vector<std::string> out;
  for (const Gtk::Label* label : info_) {
    out.push_back(label->get_text());
  }
  return out;
}

// The sections are packed once and stay in the column; rebuild() replaces what is inside header_,
// printers_ and receiveBox_. The banner is not made again, so it keeps its own state when the list
// changes.
PrintersCard::PrintersCard(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      watches_(container, [this] { rebuild(); }) {
  set_name("printers-card");
  header_.set_name("printers-card-header");
  column_.pack_start(header_, false, false);
  banner_ = Gtk::make_managed<PrintClientStatusBanner>(container_);
  column_.pack_start(*banner_, false, false);
  column_.pack_start(printers_, false, false);
  column_.pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  column_.pack_start(receiveBox_, false, false);
  pack_start(*Gtk::make_managed<GlassCard>(column_), false, false);
  rebuild();
}

PrintersCard::~PrintersCard() = default;

// Reads the state in full, then decides whether to redraw. The sources have fallbacks so that one
// failing provider does not take the card down: without the configuration the card shows the
// failure, without the others it draws with less.
void PrintersCard::rebuild() {
  std::optional<PrinterConfig> config;
  std::string failure;
  try {
    config = watches_.watch(printerConfigNotifierProvider);
  } catch (const std::exception& error) {
    failure = error.what();
  }
  // Counted as installed only once the check answered yes.
  std::optional<bool> installedCheck;
  try {
    const auto& installed = watches_.watch(printClientInstalledProvider);
    // A value kept while a new check runs does not count as an answer. installedCheck is empty as
    // long as there is no answer, false when the check says no or fails, and true when it says
    // yes; the buttons use the plain installed, while the warning gets all three cases.
    if (installed.hasValue() && !installed.isLoading()) {
      installedCheck = installed.value();
    } else if (installed.hasError()) {
      installedCheck = false;
    }
  } catch (const std::exception&) {
    installedCheck = false;
  }
  const bool installed = installedCheck == true;
  bool receiving = false;
  try {
    receiving = watches_.watch(remotePrintEnabledProvider);
  } catch (const std::exception&) {
    receiving = false;
  }
  std::optional<std::string> activeStore;
  std::vector<AuthStore> stores;
  try {
    // If the active store cannot be read the stores stay empty too; if only the stores fail the
    // active store is kept.
    activeStore = watches_.watch(activeStoreIdProvider);
    stores = watches_.watch(userStoresProvider);
  } catch (const std::exception& error) {
    createLogger("PrintersCard")->debug("stores unavailable: {}", error.what());
  }

  // The string stands for what the drawing depends on, so a value newly used by the build methods
  // has to be added here or its change will not show. Both installed and check are in it: an
  // unanswered check and a no both give installed false, but check is null in one and false in the
  // other, and the warning can differ.
  std::string shown;
  if (!failure.empty()) {
    shown = "error:" + failure;
  } else if (!config) {
    shown = "loading";
  } else {
    boost::json::array printers;
    for (const Printer& printer : config->printers) {
      printers.push_back(printer.toJson());
    }
    boost::json::array storeList;
    for (const AuthStore& store : stores) {
      storeList.push_back(store.toJson());
    }
    shown = boost::json::serialize(boost::json::object{
        {"installed", installed},
        {"check", installedCheck ? boost::json::value(*installedCheck) : boost::json::value()},
        {"printers", printers},
        {"stores", storeList},
        {"active", activeStore ? boost::json::value(*activeStore) : boost::json::value()},
        {"receiving", receiving}});
  }
  // A provider may announce a change that leaves the content the same; stopping here spares the
  // widgets, and with them the operator's focus.
  if (shown == shown_) {
    return;
  }
  shown_ = shown;
  // The card is made again (its switch toggled, a printer added): the
  // keyboard stays on the control it was on.
  const std::optional<FocusMark> focused = markFocus(column_);

  if (loading_ != nullptr) {
    column_.remove(*loading_);
    loading_ = nullptr;
  }
  // Without a configuration the sections are emptied and hidden, and one spinner or error text
  // takes their place. The pointers are reset because the widgets they named are destroyed with
  // the boxes' content.
  if (!config) {
    clearPrinterBox(header_);
    clearPrinterBox(printers_);
    clearPrinterBox(receiveBox_);
    plugin_ = add_ = nullptr;
    receive_ = nullptr;
    warning_ = nullptr;
    empty_ = nullptr;
    rows_.clear();
    column_.foreach ([](Gtk::Widget& child) { child.hide(); });
    if (failure.empty()) {
      auto* spinner = Gtk::make_managed<CorvelLoading>();
      spinner->set_halign(Gtk::ALIGN_CENTER);
      spinner->start();
      loading_ = spinner;
    } else {
      loading_ = makeLabel("Erro ao carregar configurações: " + failure);
    }
    column_.pack_start(*loading_, false, false);
    loading_->show_all();
    return;
  }
  // Has to come before the build methods: it shows every child of the column, and buildPrinters()
  // then hides printers_ again when the client is not installed.
  column_.foreach ([](Gtk::Widget& child) { child.show(); });
  buildHeader(installed);
  buildPrinters(installed, config->printers);
  buildReceive(remotePrintWarning(receiving, installedCheck, config, activeStore), receiving);
  // Restoring waits until the new controls exist; the mark was taken before the old ones were
  // destroyed.
  if (focused) {
    restoreFocus(column_, *focused);
  }
}

// The plugin button has one place and two jobs: an installed client is checked for updates, a
// missing one is installed. The parameter is also false while the check is unanswered, so
// "Instalar plugin" shows then and adding is locked.
void PrintersCard::buildHeader(bool installed) {
  clearPrinterBox(header_);
  header_.pack_start(*makeIcon("printer-symbolic", 28, AppPalette::accent), false, false);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* title = makeLabel("Impressoras", {"title-medium"});
  styleWidget(*title, "font-weight: bold;");
  texts->pack_start(*title, false, false);
  texts->pack_start(*makeLabel("Dispositivos configurados para impressão neste computador.",
                               {"body-small", "pdv-outline-text"}),
                    false, false);
  header_.pack_start(*texts, true, true);
  plugin_ = makeButton(installed ? "Atualizar plugin" : "Instalar plugin", "pdv-outlined",
                       installed ? "view-refresh-symbolic" : "folder-download-symbolic");
  plugin_->set_name("printers-plugin");
  plugin_->set_valign(Gtk::ALIGN_CENTER);
  if (installed) {
    plugin_->signal_clicked().connect([this] { checkForUpdates().detach(); });
  } else {
    plugin_->signal_clicked().connect(
        [this] { container_.read(printClientInstallerProvider.notifier()).install().detach(); });
  }
  header_.pack_start(*plugin_, false, false);
  add_ = makeButton("Adicionar", "pdv-filled", "list-add-symbolic");
  add_->set_name("printers-add");
  add_->set_valign(Gtk::ALIGN_CENTER);
  add_->set_sensitive(installed);
  // Printers are written to the print client's configuration: nothing can
  // be added before it is installed.
  add_->set_tooltip_text(installed ? "Adicionar impressora"
                                   : "Instale o plugin de impressão para adicionar impressoras.");
  add_->signal_clicked().connect([this] { addPrinter().detach(); });
  header_.pack_start(*add_, false, false);
  header_.show_all();
}

void PrintersCard::buildPrinters(bool installed, const std::vector<Printer>& printers) {
  clearPrinterBox(printers_);
  rows_.clear();
  empty_ = nullptr;
  if (!installed) {
    printers_.hide();
    return;
  }
  if (printers.empty()) {
    auto* empty = Gtk::make_managed<EmptyState>(
        "printer-error-symbolic", "Nenhuma impressora configurada.",
        std::optional<std::string>("Clique em \"Adicionar\" para começar."), 48);
    empty->set_size_request(-1, 200);
    empty_ = empty;
    printers_.pack_start(*empty, false, false);
  }
  std::vector<AuthStore> stores;
  // The stores are read without a new subscription, as rebuild() already watches them. If they
  // cannot be read the rows are made with an empty store list.
  try {
    stores = container_.read(userStoresProvider);
  } catch (const std::exception&) {
    stores.clear();
  }
  for (const Printer& printer : printers) {
    // The lambdas keep copies, since printers belongs to a local of rebuild() and is gone when a
    // button is pressed. Edit and delete take the whole printer; the layout page needs just its
    // id.
    PrinterRow::Actions actions{
        .edit = [this, printer] { editPrinter(printer).detach(); },
        .remove = [this, printer] { deletePrinter(printer).detach(); },
        .configure = [this, id = printer.id] { openLayout(id); },
    };
    auto* row = Gtk::make_managed<PrinterRow>(printer, stores, std::move(actions));
    rows_.push_back(row);
    printers_.pack_start(*row, false, false);
  }
  printers_.show_all();
}

void PrintersCard::buildReceive(const std::optional<std::string>& warning, bool receiving) {
  clearPrinterBox(receiveBox_);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->pack_start(*makeIcon("emblem-synchronizing-symbolic", 24, AppPalette::accent), false, false);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  Gtk::Label* title = makeLabel("Receber impressões do celular", {"title-small"});
  texts->pack_start(*title, false, false);
  const char* description =
      "Imprime aqui o que os celulares desta loja mandam. O PDV precisa estar aberto neste "
      "computador.";
  texts->pack_start(*makeLabel(description, {"body-small", "pdv-outline-text"}), false, false);
  row->pack_start(*texts, true, true);
  receive_ = Gtk::make_managed<Gtk::Switch>();
  receive_->set_name("printers-receive");
  receive_->set_valign(Gtk::ALIGN_CENTER);
  // Set before the handler is connected, so drawing the stored value does not store it again.
  receive_->set_active(receiving);
  // Read by the row's title, the description after it, as every switch of
  // the settings.
  labelField(*title, *receive_);
  atk_object_set_description(gtk_widget_get_accessible(GTK_WIDGET(receive_->gobj())), description);
  receive_->property_active().signal_changed().connect([this] {
    const bool on = receive_->get_active();
    // A failed write is logged and reported here, because an exception must not pass through the
    // GTK signal that called this.
    try {
      container_.read(remotePrintEnabledProvider.notifier()).setEnabled(on);
    } catch (const std::exception& error) {
      createLogger("PrintersCard")->warn("phone printing switch not stored: {}", error.what());
      toastsOf(container_).error("Não foi possível salvar a preferência.");
    }
  });
  row->pack_start(*receive_, false, false);
  receiveBox_.pack_start(*row, false, false);
  warning_ = nullptr;
  if (warning) {
    warning_ = makeLabel(*warning, {"body-small"});
    warning_->set_name("printers-receive-warning");
    styleWidget(*warning_, "color: " + argbToCss(AppPalette::error) + ";");
    receiveBox_.pack_start(*warning_, false, false);
  }
  receiveBox_.show_all();
}

void PrintersCard::openLayout(const std::string& printerId) {
  container_.read(appRouterProvider)->push(PdvRoutes::printerComanda(printerId)).detach();
}

// This and the three starters after it hand their work to static coroutines with the card's guard,
// taken while the card still exists. Printers go along by value, so they last as long as the
// coroutine.
Task<void> PrintersCard::addPrinter() {
  return runAdd(this, alive_.guard());
}

Task<void> PrintersCard::editPrinter(Printer printer) {
  return runEdit(this, alive_.guard(), std::move(printer));
}

Task<void> PrintersCard::deletePrinter(Printer printer) {
  return runDelete(this, alive_.guard(), std::move(printer));
}

Task<void> PrintersCard::checkForUpdates() {
  return runUpdateCheck(this, alive_.guard());
}

// Each change goes through the printer configuration, which writes the file
// and publishes only what it read back: a failed write leaves the list as
// it was, and the operator is told.
Task<void> PrintersCard::runAdd(PrintersCard* self, AliveToken::Guard alive) {
  // Taken before the first wait: afterwards self may be gone, while this reference is still used
  // for the notifier and the toasts. The container must therefore outlive the coroutine.
  ProviderContainer& container = self->container_;
  Task<std::optional<Printer>> editing = PrinterEditDialog::show(*self, container);
  std::optional<Printer> printer = co_await std::move(editing);
  if (!printer) {
    co_return;
  }
  bool stored = true;
  try {
    Task<void> adding =
        container.read(printerConfigNotifierProvider.notifier()).addPrinter(*printer);
    co_await std::move(adding);
  } catch (const std::exception& error) {
    createLogger("PrintersCard")->error("adding a printer failed: {}", error.what());
    stored = false;
  }
  // A failure is told even when the card is gone, since the printer the operator entered was not
  // stored; success is told only while the card is there.
  if (!stored) {
    toastsOf(container).error("Não foi possível adicionar a impressora.");
  } else if (alive) {
    toastsOf(container).success("Impressora adicionada");
  }
}

Task<void> PrintersCard::runEdit(PrintersCard* self, AliveToken::Guard alive, Printer printer) {
  ProviderContainer& container = self->container_;
  Task<std::optional<Printer>> editing = PrinterEditDialog::show(*self, container, printer);
  std::optional<Printer> changed = co_await std::move(editing);
  if (!changed) {
    co_return;
  }
  bool stored = true;
  try {
    Task<void> updating =
        container.read(printerConfigNotifierProvider.notifier()).updatePrinter(*changed);
    co_await std::move(updating);
  } catch (const std::exception& error) {
    createLogger("PrintersCard")->error("updating a printer failed: {}", error.what());
    stored = false;
  }
  if (!stored) {
    toastsOf(container).error("Não foi possível atualizar a impressora.");
  } else if (alive) {
    toastsOf(container).success("Impressora atualizada");
  }
}

Task<void> PrintersCard::runDelete(PrintersCard* self, AliveToken::Guard alive, Printer printer) {
  ProviderContainer& container = self->container_;
  const std::string question = deletePrinterQuestion(printer);
  Task<std::optional<bool>> asking = AppDialog::confirm(*self, "Excluir impressora", question,
                                                        "Excluir", "Cancelar", nullptr, true);
  std::optional<bool> answer = co_await std::move(asking);
  // The answer has three cases, yes, no and none; deletion goes ahead on yes alone.
  if (answer != true) {
    co_return;
  }
  bool stored = true;
  try {
    Task<void> deleting =
        container.read(printerConfigNotifierProvider.notifier()).deletePrinter(printer.id);
    co_await std::move(deleting);
  } catch (const std::exception& error) {
    createLogger("PrintersCard")->error("deleting a printer failed: {}", error.what());
    stored = false;
  }
  if (!stored) {
    toastsOf(container).error("Não foi possível excluir a impressora.");
  } else if (alive) {
    toastsOf(container).success("Impressora excluída");
  }
}

Task<void> PrintersCard::runUpdateCheck(PrintersCard* self, AliveToken::Guard alive) {
  ProviderContainer& container = self->container_;
  toastsOf(container).show("Verificando atualizações...", ToastType::info);
  std::optional<CheckUpdateResult> result;
  bool failed = false;
  try {
    // Both providers are invalidated before the read; otherwise the future could hand back the
    // earlier check's result and pressing the button would ask nothing new.
    container.invalidate(printClientUpdateProvider);
    container.invalidate(printClientVersionProvider);
    Task<std::optional<CheckUpdateResult>> checking =
        container.read(printClientUpdateProvider.future());
    result = co_await std::move(checking);
  } catch (const std::exception& error) {
    createLogger("PrintersCard")->warn("print client update check failed: {}", error.what());
    failed = true;
  }
  // Unlike the changes above, a check has nothing to lose: with the card gone neither result nor
  // failure is shown.
  if (!alive) {
    co_return;
  }
  if (failed) {
    toastsOf(container).error("Erro ao verificar atualizações.");
    co_return;
  }
  const std::string text = updateFoundToast(result);
  // A check that ends without an exception but also without a result is a failure as well, so its
  // text goes out as an error.
  if (!result) {
    toastsOf(container).error(text);
  } else {
    toastsOf(container).success(text);
  }
}

}  // namespace pdv
