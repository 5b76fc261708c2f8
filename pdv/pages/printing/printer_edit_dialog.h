#pragma once
// The form in which the operator adds or changes a printer: its name, how
// the print client reaches it, its paper, the order types and categories it
// prints and which tickets in how many copies. It only builds the printer;
// the printers card stores it.

#include <gtkmm.h>

#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/printer/printer.h"
#include "pdv/printing/printer_settings_rules.h"
#include "pdv/widgets/dialogs/dialog_parts.h"

namespace pdv {

class PrinterEditDialog : public DialogRoot {
 public:
  // The printer built on "Salvar", or nothing when left with "Voltar" or
  // dismissed.
  static Task<std::optional<Printer>> show(Gtk::Widget& context, ProviderContainer& container,
                                           std::optional<Printer> initial = std::nullopt);

  PrinterEditDialog(ProviderContainer& container, std::optional<Printer> initial);

  const PrinterEditForm& form() const { return form_; }
  // The names the desktop's print system gave; none while they are asked.
  const std::optional<std::vector<std::string>>& systemPrinters() const { return systemPrinters_; }
  void submit();

 private:
  static Task<void> lookUpSystemPrinters(PrinterEditDialog* self, DialogGuard guard);
  void rebuildBody();
  Gtk::Widget* buildForm();
  Gtk::Widget* buildConnectionFields();
  Gtk::Widget* buildOrderTypes();
  Gtk::Widget* buildCategories();
  Gtk::Widget* buildPrintTypes();
  void refreshConnection();
  void refreshOrderTypes();
  void refreshCategories();
  void refreshPrintTypes();
  void showFieldErrors(const PrinterFieldErrors& errors);
  std::vector<std::string> loadedCategoryIds() const;

  std::optional<Printer> initial_;
  PrinterEditForm form_;
  std::optional<std::vector<std::string>> systemPrinters_;
  ProviderSubscriptionSet watches_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box* connectionBox_ = nullptr;
  Gtk::Box* orderTypesBox_ = nullptr;
  Gtk::Box* categoriesBox_ = nullptr;
  Gtk::Box* printTypesBox_ = nullptr;
  Gtk::Entry* colsEntry_ = nullptr;
  // Field messages, by field name.
  std::vector<std::pair<std::string, Gtk::Label*>> errorLabels_;
  PrinterFieldErrors errors_;
  std::string bodyShows_;  // "loading", "error" or "form"
};

}  // namespace pdv
