#pragma once
// The printers card of the settings: installing or updating the print
// client, the printers of print-config.json with their connection, store and
// tickets, adding, editing and deleting them, the way into a printer's
// ticket layout, and the switch that takes print jobs sent from the store's
// phones.

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/auth/auth_user.h"
#include "core/models/printer/printer.h"

namespace pdv {

class PrintClientStatusBanner;

// One printer: name with edit and delete, its store, connection and tickets,
// and "Configurar comanda".
class PrinterRow : public Gtk::Box {
 public:
  struct Actions {
    std::function<void()> edit;
    std::function<void()> remove;
    std::function<void()> configure;
  };
  PrinterRow(const Printer& printer, const std::vector<AuthStore>& stores, Actions actions);

  const std::string& printerId() const { return printerId_; }
  Gtk::Label& nameLabel() { return name_; }
  Gtk::Button& editButton() { return edit_; }
  Gtk::Button& deleteButton() { return delete_; }
  Gtk::Button& configureButton() { return *configure_; }
  // The store, connection and tickets lines, in that order.
  std::vector<std::string> infoLines() const;

 private:
  std::string printerId_;
  Gtk::Label name_;
  Gtk::Button edit_;
  Gtk::Button delete_;
  Gtk::Button* configure_ = nullptr;
  std::vector<Gtk::Label*> info_;
};

class PrintersCard : public Gtk::Box {
 public:
  explicit PrintersCard(ProviderContainer& container);
  ~PrintersCard() override;

  // "Instalar plugin" or "Atualizar plugin"; none while loading.
  Gtk::Button* pluginButton() { return plugin_; }
  Gtk::Button* addButton() { return add_; }
  Gtk::Switch* receiveSwitch() { return receive_; }
  Gtk::Label* receiveWarning() { return warning_; }
  PrintClientStatusBanner* banner() { return banner_; }
  std::vector<PrinterRow*> rows() const { return rows_; }
  // The empty list's placeholder, when shown.
  Gtk::Widget* emptyState() { return empty_; }

  // The operations of the buttons; each finishes when its toast is shown.
  Task<void> addPrinter();
  Task<void> editPrinter(Printer printer);
  Task<void> deletePrinter(Printer printer);
  Task<void> checkForUpdates();

 private:
  static Task<void> runAdd(PrintersCard* self, AliveToken::Guard alive);
  static Task<void> runEdit(PrintersCard* self, AliveToken::Guard alive, Printer printer);
  static Task<void> runDelete(PrintersCard* self, AliveToken::Guard alive, Printer printer);
  static Task<void> runUpdateCheck(PrintersCard* self, AliveToken::Guard alive);
  void rebuild();
  void buildHeader(bool installed);
  void buildPrinters(bool installed, const std::vector<Printer>& printers);
  void buildReceive(const std::optional<std::string>& warning, bool receiving);
  void openLayout(const std::string& printerId);

  ProviderContainer& container_;
  ProviderSubscriptionSet watches_;
  AliveToken alive_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 12};
  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::Box printers_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Box receiveBox_{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::Widget* loading_ = nullptr;
  PrintClientStatusBanner* banner_ = nullptr;
  Gtk::Button* plugin_ = nullptr;
  Gtk::Button* add_ = nullptr;
  Gtk::Switch* receive_ = nullptr;
  Gtk::Label* warning_ = nullptr;
  Gtk::Widget* empty_ = nullptr;
  std::vector<PrinterRow*> rows_;
  std::string shown_;  // what the card shows, to skip rebuilding the same
};

}  // namespace pdv
