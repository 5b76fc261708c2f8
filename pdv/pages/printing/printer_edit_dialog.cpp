/*
 * Edits a working copy of a printer, form_, and hands back a Printer once the rules accept it.
 * Input handlers write into form_ as the operator types or chooses, and widgets are thrown away
 * and drawn again from it, so the form and not the widget is the state that counts. rebuildBody()
 * picks between spinner, load error and form as the categories arrive; the refresh methods redraw
 * one section each. The CUPS lookup runs alongside and fills systemPrinters_. submit() checks
 * form_, shows the messages through errorLabels_ and closes the dialog, which resumes show().
 */
#include "pdv/pages/printing/printer_edit_dialog.h"

#include <algorithm>

#include "base/crypto/uuid.h"
#include "core/logging/logger.h"
#include "core/models/catalog/category_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "pdv/input/text_editing_value.h"
#include "pdv/printing/cups_printers.h"
#include "pdv/widgets/forms/form_support.h"
#include "ui/dialog/app_dialog.h"
#include "ui/overlay/overlay_host.h"
#include "ui/widgets/state_panels.h"
#include "ui/widgets/flow_focus.h"
#include "ui/widgets/toggle_chip.h"

namespace pdv {

namespace {

using CategoryList = std::vector<std::shared_ptr<CategoryModel>>;

// Keeps the port and columns fields to digits; the cursor stays after the
// digits kept before it.
class PrinterDigitsFormatter final : public TextInputFormatter {
 public:
  // Drops everything but 0 to 9 and moves the caret back by the characters dropped before it. For
  // "9a100" with the caret at 3, the digits are "9100" and the caret counts the 9 and the first 1,
  // giving 2.
  TextEditingValue formatEditUpdate(const TextEditingValue&,
                                    const TextEditingValue& next) const override {
    std::string digits;
    std::int64_t caret = 0;
    std::int64_t index = 0;
    for (char c : next.text) {
      const bool digit = c >= '0' && c <= '9';
      // Only ASCII digits are kept, so counting bytes up to the caret
      // counts characters for every character kept.
      if (digit) {
        digits.push_back(c);
      }
      // A byte of the form 10xxxxxx continues a UTF-8 character and does not advance index,
      // because the caret is counted in characters. In "é9" with the caret at 2, é takes two bytes
      // but one index, so the 9 sits at index 1 and is counted.
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
        if (index < next.selectionExtent && digit) {
          ++caret;
        }
        ++index;
      }
    }
    // Text that was already all digits goes back untouched, which keeps its selection; the
    // collapsed value below would lose it.
    if (digits == next.text) {
      return next;
    }
    return TextEditingValue::collapsed(std::move(digits), caret);
  }
};

std::shared_ptr<const TextInputFormatter> printerDigits() {
  static const auto formatter = std::make_shared<PrinterDigitsFormatter>();
  return formatter;
}

Gtk::Label* printerCaption(const std::string& text) {
  auto* label = makeLabel(text, {"title-small"});
  label->set_margin_top(16);
  label->set_margin_bottom(6);
  return label;
}

// Takes the list by value, so the sort works on a copy and leaves the provider's order alone.
// Position decides first and name breaks ties: Bebidas at 2, Pizzas at 1 and Lanches at 1 come out
// as Lanches, Pizzas, Bebidas.
CategoryList sortedCategories(CategoryList categories) {
  std::stable_sort(
      categories.begin(), categories.end(),
      [](const std::shared_ptr<CategoryModel>& a, const std::shared_ptr<CategoryModel>& b) {
        if (a->position != b->position) {
          return a->position < b->position;
        }
        return a->name < b->name;
      });
  return categories;
}

// An exception_ptr cannot be looked into directly, so it is thrown again to reach its message. The
// pointer must not be null; rebuildBody() calls this only after hasError() said yes.
std::string printerLoadErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "erro desconhecido";
  }
}

}  // namespace

Task<std::optional<Printer>> PrinterEditDialog::show(Gtk::Widget& context,
                                                     ProviderContainer& container,
                                                     std::optional<Printer> initial) {
  OverlayHost* host = OverlayHost::of(context);
  if (host == nullptr) {
    co_return std::nullopt;
  }
  auto* dialog = Gtk::manage(new PrinterEditDialog(container, std::move(initial)));
  DialogOptions options;
  options.barrierDismissible = false;
  Task<OverlayHost::Result> shown = host->showDialog(dialog, options);
  OverlayHost::Result answer = co_await std::move(shown);
  // "Voltar" closes with no value, so the answer is empty. The type is compared before the cast
  // because std::any_cast throws on another type; submit() must therefore put exactly a Printer
  // into the std::any.
  if (!answer || answer->type() != typeid(Printer)) {
    co_return std::nullopt;
  }
  co_return std::any_cast<Printer>(*answer);
}

// The parameter has been moved from by the time form_ is built, so form_ reads the member
// initial_; this relies on initial_ being declared before form_. The body is built before the
// lookup starts, and the lookup gets a guard because the dialog may be closed before CUPS answers.
PrinterEditDialog::PrinterEditDialog(ProviderContainer& container, std::optional<Printer> initial)
    : DialogRoot(container),
      initial_(std::move(initial)),
      form_(PrinterEditForm::from(initial_)),
      watches_(container, [this] { rebuildBody(); }) {
  set_name("printer-edit-dialog");
  body_.get_style_context()->add_class("pdv-dialog-body");

  auto* actions = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  actions->set_halign(Gtk::ALIGN_END);
  actions->set_margin_start(16);
  actions->set_margin_end(16);
  actions->set_margin_top(12);
  actions->set_margin_bottom(12);
  Gtk::Button* back = makeButton("Voltar", "pdv-text");
  back->set_name("printer-edit-back");
  back->signal_clicked().connect([this] { closeWith(std::nullopt); });
  Gtk::Button* save = makeButton("Salvar", "pdv-filled", "document-save-symbolic");
  save->set_name("printer-edit-save");
  save->signal_clicked().connect([this] { submit(); });
  actions->pack_start(*back, false, false);
  actions->pack_start(*save, false, false);

  AppDialogOptions frame;
  frame.title = "Configurar Impressora";
  frame.content = &body_;
  frame.actions = actions;
  frame.icon = makeIcon("printer-symbolic", 24);
  frame.maxWidth = 560;
  frame.maxHeight = 720;
  setFrame(Gtk::manage(new AppDialog(std::move(frame))));

  rebuildBody();
  lookUpSystemPrinters(this, guard()).detach();
}

// Static, with the dialog passed as a pointer, so after the wait the guard is asked before self is
// used. An empty result is still stored: systemPrinters_ then holds an empty list rather than
// nothing, which ends the progress bar and brings the field for typing the name.
Task<void> PrinterEditDialog::lookUpSystemPrinters(PrinterEditDialog* self, DialogGuard guard) {
  std::vector<std::string> names;
  try {
    std::shared_ptr<CupsPrinters> cups = self->container_.read(cupsPrintersProvider);
    Task<std::vector<std::string>> listing = cups->list();
    names = co_await std::move(listing);
  } catch (const std::exception& error) {
    // The desktop's print system on Linux is CUPS itself: with the listing
    // failed there is nothing else to ask, and the name is typed.
    createLogger("PrinterEditDialog")->warn("CUPS printer listing failed: {}", error.what());
    names.clear();
  }
  if (!guard.alive()) {
    co_return;
  }
  // std::unique removes only equal neighbours, so the sort must come first. "Cozinha", "", "Bar",
  // "Cozinha" ends as "Bar", "Cozinha".
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  std::erase(names, std::string());
  self->systemPrinters_ = std::move(names);
  self->refreshConnection();
}

std::vector<std::string> PrinterEditDialog::loadedCategoryIds() const {
  std::vector<std::string> ids;
  try {
    const auto& categories = container_.read(categoriesStreamProvider);
    if (categories.hasValue()) {
      for (const auto& category : categories.value()) {
        ids.push_back(category->id);
      }
    }
  } catch (const std::exception&) {
  }
  return ids;
}

void PrinterEditDialog::rebuildBody() {
  std::string shows = "loading";
  std::string errorText;
  try {
    const auto& categories = watches_.watch(categoriesStreamProvider);
    if (categories.hasError()) {
      shows = "error";
      errorText = printerLoadErrorText(categories.error());
    } else if (categories.hasValue()) {
      shows = "form";
    }
  } catch (const std::exception& error) {
    shows = "error";
    errorText = error.what();
  }
  // With the form already on screen only the category boxes are redrawn. Rebuilding the whole body
  // here would take away the field the operator is typing in when the categories change.
  if (shows == "form" && bodyShows_ == "form") {
    refreshCategories();
    return;
  }
  bodyShows_ = shows;
  for (Gtk::Widget* child : body_.get_children()) {
    body_.remove(*child);
  }
  // The widgets behind these pointers went with the body's children. The refresh methods take a
  // null box as a sign to do nothing, which is what lets the CUPS lookup finish while the spinner
  // or the error is showing.
  connectionBox_ = orderTypesBox_ = categoriesBox_ = printTypesBox_ = nullptr;
  colsEntry_ = nullptr;
  errorLabels_.clear();
  if (shows == "loading") {
    auto* spinner = Gtk::make_managed<CorvelLoading>();
    spinner->set_halign(Gtk::ALIGN_CENTER);
    spinner->set_margin_top(24);
    spinner->set_margin_bottom(24);
    spinner->start();
    body_.pack_start(*spinner, false, false);
  } else if (shows == "error") {
    body_.pack_start(*makeLabel("Erro ao carregar categorias: " + errorText), false, false);
  } else {
    body_.pack_start(*buildForm(), false, false);
  }
  body_.show_all();
  showFieldErrors(errors_);
}

// Builds the fixed fields and the four empty boxes whose contents the refresh methods fill. A box
// has to be assigned before its refresh call, which returns at once on a null pointer. Initial
// values are set before the handlers are connected, so filling the form does not write back into
// form_.
Gtk::Widget* PrinterEditDialog::buildForm() {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  const auto field = [this](const std::string& key, const std::string& caption, Gtk::Widget& input,
                            const std::string& help = {}) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    box->pack_start(*makeLabel(caption, {"body-small", "pdv-outline-text"}), false, false);
    box->pack_start(input, false, false);
    if (!help.empty()) {
      box->pack_start(*makeLabel(help, {"body-small", "pdv-outline-text"}), false, false);
    }
    auto* error = makeLabel("", {"body-small", "pdv-field-error"});
    // show_all() skips this label, so it takes no room until showFieldErrors() makes it visible.
    // The keys "connection" and "width" have no message there, so their labels stay hidden.
    error->set_no_show_all(true);
    box->pack_start(*error, false, false);
    errorLabels_.emplace_back(key, error);
    return box;
  };
  const auto entry = [](const std::string& name, const std::string& text) {
    auto* e = Gtk::make_managed<Gtk::Entry>();
    e->set_name(name);
    e->set_text(text);
    return e;
  };

  Gtk::Entry* name = entry("printer-name", form_.name);
  name->signal_changed().connect([this, name] { form_.name = name->get_text(); });
  column->pack_start(*field("name", "Nome do Setor", *name), false, false);

  auto* connection = Gtk::make_managed<Gtk::ComboBoxText>();
  connection->set_name("printer-connection");
  for (PrinterConnectionType type : PrinterConnectionType::kValues) {
    connection->append(std::string(type.wire()), std::string(type.wire()));
  }
  connection->set_active_id(std::string(form_.connection.wire()));
  connection->signal_changed().connect([this, connection] {
    form_.connection = PrinterConnectionType::fromString(connection->get_active_id().raw());
    refreshConnection();
  });
  auto* connectionField = field("connection", "Tipo de Conexão", *connection);
  connectionField->set_margin_top(12);
  column->pack_start(*connectionField, false, false);

  connectionBox_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  connectionBox_->set_margin_top(12);
  column->pack_start(*connectionBox_, false, false);
  refreshConnection();

  auto* paper = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  paper->set_margin_top(12);
  paper->set_homogeneous(true);
  auto* width = Gtk::make_managed<Gtk::ComboBoxText>();
  width->set_name("printer-width");
  for (std::int64_t mm : kPrinterPaperWidths) {
    width->append(std::to_string(mm), std::to_string(mm) + "mm");
  }
  if (std::find(kPrinterPaperWidths.begin(), kPrinterPaperWidths.end(), form_.paperWidth) ==
      kPrinterPaperWidths.end()) {
    // A width written by another program: shown as it is, kept unless
    // another is chosen.
    width->append(std::to_string(form_.paperWidth), std::to_string(form_.paperWidth) + "mm");
  }
  width->set_active_id(std::to_string(form_.paperWidth));
  colsEntry_ = entry("printer-cols", form_.charsPerLine);
  width->signal_changed().connect([this, width] {
    const std::string id = width->get_active_id().raw();
    // std::stoll throws on an empty string, which is what get_active_id() gives when nothing is
    // selected.
    if (id.empty()) {
      return;
    }
    // Choosing a width can change form_.charsPerLine, so the entry is filled from the form
    // afterwards and not before.
    form_.choosePaperWidth(std::stoll(id));
    colsEntry_->set_text(form_.charsPerLine);
  });
  Gtk::Entry* cols = colsEntry_;
  attachFormatter(*cols, printerDigits(), [this, cols] { form_.charsPerLine = cols->get_text(); });
  paper->pack_start(*field("width", "Largura", *width), true, true);
  paper->pack_start(*field("charsPerLine", "Colunas", *cols), true, true);
  column->pack_start(*paper, false, false);

  column->pack_start(*printerCaption("Tipo do Pedido"), false, false);
  orderTypesBox_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->pack_start(*orderTypesBox_, false, false);
  refreshOrderTypes();

  column->pack_start(*printerCaption("Categorias"), false, false);
  categoriesBox_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  column->pack_start(*categoriesBox_, false, false);
  refreshCategories();

  column->pack_start(*printerCaption("Tipos de Impressão"), false, false);
  printTypesBox_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  column->pack_start(*printTypesBox_, false, false);
  refreshPrintTypes();
  return column;
}

// Redraws the fields for the chosen connection, on a change of type and when the CUPS lookup ends.
// Typed text survives because it is already in form_. The three labels are forgotten before the
// new fields register theirs; otherwise showFieldErrors() would write to destroyed labels.
void PrinterEditDialog::refreshConnection() {
  if (connectionBox_ == nullptr) {
    return;
  }
  for (Gtk::Widget* child : connectionBox_->get_children()) {
    connectionBox_->remove(*child);
  }
  std::erase_if(errorLabels_, [](const auto& entry) {
    return entry.first == "ip" || entry.first == "port" || entry.first == "printerName";
  });
  connectionBox_->pack_start(*buildConnectionFields(), false, false);
  connectionBox_->show_all();
  // errors_ still holds the last submit's messages: if a save over TCP failed on the IP, switching
  // to USB and back shows that message again.
  showFieldErrors(errors_);
}

// Gives the fields for form_.connection. TCP and serial return from the switch; USB leaves it and
// depends on systemPrinters_: nothing yet gives the progress bar, an empty list an entry for
// typing the name, and a filled list a choice.
Gtk::Widget* PrinterEditDialog::buildConnectionFields() {
  const auto field = [this](const std::string& key, const std::string& caption, Gtk::Widget& input,
                            const std::string& help = {}) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    box->pack_start(*makeLabel(caption, {"body-small", "pdv-outline-text"}), false, false);
    box->pack_start(input, false, false);
    if (!help.empty()) {
      box->pack_start(*makeLabel(help, {"body-small", "pdv-outline-text"}), false, false);
    }
    auto* error = makeLabel("", {"body-small", "pdv-field-error"});
    error->set_no_show_all(true);
    box->pack_start(*error, false, false);
    if (!key.empty()) {
      errorLabels_.emplace_back(key, error);
    }
    return box;
  };
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_homogeneous(true);
  switch (form_.connection) {
    case PrinterConnectionType::tcp: {
      auto* ip = Gtk::make_managed<Gtk::Entry>();
      ip->set_name("printer-ip");
      ip->set_text(form_.ip);
      ip->signal_changed().connect([this, ip] { form_.ip = ip->get_text(); });
      auto* port = Gtk::make_managed<Gtk::Entry>();
      port->set_name("printer-port");
      port->set_text(form_.port);
      attachFormatter(*port, printerDigits(), [this, port] { form_.port = port->get_text(); });
      row->pack_start(*field("ip", "IP", *ip), true, true);
      row->pack_start(*field("port", "Porta", *port), true, true);
      return row;
    }
    case PrinterConnectionType::serial: {
      auto* com = Gtk::make_managed<Gtk::ComboBoxText>();
      com->set_name("printer-com-port");
      for (std::string_view name : kPrinterComPorts) {
        com->append(std::string(name), std::string(name));
      }
      com->set_active_id(form_.comPort);
      com->signal_changed().connect([this, com] { form_.comPort = com->get_active_id().raw(); });
      auto* baud = Gtk::make_managed<Gtk::ComboBoxText>();
      baud->set_name("printer-baud-rate");
      for (std::int64_t rate : kPrinterBaudRates) {
        baud->append(std::to_string(rate), std::to_string(rate));
      }
      baud->set_active_id(std::to_string(form_.baudRate));
      baud->signal_changed().connect(
          [this, baud] { form_.baudRate = std::stoll(baud->get_active_id().raw()); });
      row->pack_start(*field("", "Porta COM", *com), true, true);
      row->pack_start(*field("", "Baud Rate", *baud), true, true);
      return row;
    }
    case PrinterConnectionType::usb:
      break;
  }
  if (!systemPrinters_) {
    auto* progress = Gtk::make_managed<Gtk::ProgressBar>();
    progress->set_name("printer-system-lookup");
    progress->pulse();
    return progress;
  }
  if (systemPrinters_->empty()) {
    auto* name = Gtk::make_managed<Gtk::Entry>();
    name->set_name("printer-system-name");
    name->set_text(form_.printerName);
    name->signal_changed().connect([this, name] { form_.printerName = name->get_text(); });
    return field("printerName", "Nome da Impressora", *name,
                 "Nenhuma impressora detectada no sistema. Informe o nome manualmente.");
  }
  auto* choice = Gtk::make_managed<Gtk::ComboBoxText>();
  choice->set_name("printer-system-choice");
  std::vector<std::string> names = *systemPrinters_;
  const std::string current = form_.printerName;
  const bool blank = current.find_first_not_of(" \t") == std::string::npos;
  // The form's printer name stays selectable even when the system does not list it. With "Bar" in
  // the form and only "Cozinha" found, the choice offers both and "Bar" is selected. A name of
  // spaces alone is neither added nor selected.
  if (!blank && std::find(names.begin(), names.end(), current) == names.end()) {
    names.push_back(current);
  }
  for (const std::string& name : names) {
    choice->append(name, name);
  }
  if (!blank) {
    choice->set_active_id(current);
  }
  choice->signal_changed().connect(
      [this, choice] { form_.printerName = choice->get_active_id().raw(); });
  return field("printerName", "Impressora", *choice, "Selecione a impressora instalada no sistema");
}

void PrinterEditDialog::refreshOrderTypes() {
  if (orderTypesBox_ == nullptr) {
    return;
  }
  for (Gtk::Widget* child : orderTypesBox_->get_children()) {
    orderTypesBox_->remove(*child);
  }
  auto* flow = Gtk::make_managed<Gtk::FlowBox>();
  flow->set_selection_mode(Gtk::SELECTION_NONE);
  focusControlsOnly(*flow);
  flow->set_column_spacing(8);
  flow->set_row_spacing(8);
  flow->set_max_children_per_line(5);
  for (OrderType type : OrderType::kValues) {
    auto* chip = Gtk::make_managed<ToggleChip>(
        std::string(type.label()), form_.hasOrderType(type), [this, type](bool) {
          form_.toggleOrderType(type);
          // After this handler: the chip is replaced.
          Glib::signal_idle().connect_once([this, alive = guard()] {
            // The idle callback can run after the dialog is closed, and a lambda is not
            // disconnected with it, so the guard is asked before the dialog is touched.
            if (alive.alive()) {
              refreshOrderTypes();
            }
          });
        });
    chip->set_name(std::string("printer-order-type-") + std::string(type.name()));
    flow->add(*chip);
  }
  orderTypesBox_->pack_start(*flow, false, false);
  orderTypesBox_->show_all();
}

void PrinterEditDialog::refreshCategories() {
  if (categoriesBox_ == nullptr) {
    return;
  }
  for (Gtk::Widget* child : categoriesBox_->get_children()) {
    categoriesBox_->remove(*child);
  }
  CategoryList categories;
  try {
    const auto& loaded = container_.read(categoriesStreamProvider);
    if (loaded.hasValue()) {
      categories = sortedCategories(loaded.value());
    }
  } catch (const std::exception&) {
  }
  auto* all = Gtk::make_managed<Gtk::CheckButton>("Todas as Categorias");
  all->set_name("printer-all-categories");
  all->set_active(form_.allCategories);
  all->signal_toggled().connect([this, all] {
    form_.allCategories = all->get_active();
    Glib::signal_idle().connect_once([this, alive = guard()] {
      if (alive.alive()) {
        refreshCategories();
      }
    });
  });
  categoriesBox_->pack_start(*all, false, false);
  for (const auto& category : categories) {
    auto* box = Gtk::make_managed<Gtk::CheckButton>(category->name);
    box->set_name("printer-category-" + category->id);
    // With all categories on, the boxes are shown ticked but locked, and the form's own selection
    // is left as it was. If only Pizzas was chosen, ticking all shows every box ticked, and
    // unticking it brings back Pizzas alone.
    box->set_active(form_.allCategories || form_.hasCategory(category->id));
    box->set_sensitive(!form_.allCategories);
    box->set_margin_start(16);
    const std::string id = category->id;
    box->signal_toggled().connect([this, box, id] {
      // toggleCategory() flips, so it is called only when box and form disagree; a signal that
      // brings no change cannot turn the choice round.
      if (box->get_active() != form_.hasCategory(id)) {
        form_.toggleCategory(id);
      }
    });
    categoriesBox_->pack_start(*box, false, false);
  }
  categoriesBox_->show_all();
}

// printEnabled and copies are both indexed by type.position(). After a click the rows are drawn
// again at idle, because the redraw destroys the very button whose handler is running.
void PrinterEditDialog::refreshPrintTypes() {
  if (printTypesBox_ == nullptr) {
    return;
  }
  for (Gtk::Widget* child : printTypesBox_->get_children()) {
    printTypesBox_->remove(*child);
  }
  for (PrintType type : PrintType::kValues) {
    const int i = type.position();
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_name(std::string("printer-print-type-") + std::string(type.name()));
    auto* check = Gtk::make_managed<Gtk::CheckButton>(std::string(type.label()));
    check->set_active(form_.printEnabled[i]);
    check->signal_toggled().connect([this, check, i] {
      form_.printEnabled[i] = check->get_active();
      Glib::signal_idle().connect_once([this, alive = guard()] {
        if (alive.alive()) {
          refreshPrintTypes();
        }
      });
    });
    row->pack_start(*check, true, true);
    auto* minus = Gtk::make_managed<Gtk::Button>("−");
    minus->set_name("copies-minus");
    // One copy is the least the button allows: at 2 it can be pressed, at 1 it is greyed out, and
    // a ticket type is switched off with its check box instead.
    minus->set_sensitive(form_.printEnabled[i] && form_.copies[i] > 1);
    minus->signal_clicked().connect([this, type] {
      form_.removeCopy(type);
      Glib::signal_idle().connect_once([this, alive = guard()] {
        if (alive.alive()) {
          refreshPrintTypes();
        }
      });
    });
    auto* count = Gtk::make_managed<Gtk::Label>(std::to_string(form_.copies[i]));
    count->set_name("copies-count");
    count->set_width_chars(3);
    auto* plus = Gtk::make_managed<Gtk::Button>("+");
    plus->set_name("copies-plus");
    plus->set_sensitive(form_.printEnabled[i]);
    plus->signal_clicked().connect([this, type] {
      form_.addCopy(type);
      Glib::signal_idle().connect_once([this, alive = guard()] {
        if (alive.alive()) {
          refreshPrintTypes();
        }
      });
    });
    row->pack_start(*minus, false, false);
    row->pack_start(*count, false, false);
    row->pack_start(*plus, false, false);
    printTypesBox_->pack_start(*row, false, false);
  }
  printTypesBox_->show_all();
}

// Sets text and visibility of the registered labels, so a field whose message is gone is cleared
// too. A key without a branch here leaves message null and its label hidden; a new checked field
// needs both a key and a branch.
void PrinterEditDialog::showFieldErrors(const PrinterFieldErrors& errors) {
  for (auto& [key, label] : errorLabels_) {
    const std::optional<std::string>* message = nullptr;
    if (key == "name") {
      message = &errors.name;
    } else if (key == "ip") {
      message = &errors.ip;
    } else if (key == "port") {
      message = &errors.port;
    } else if (key == "printerName") {
      message = &errors.printerName;
    } else if (key == "charsPerLine") {
      message = &errors.charsPerLine;
    }
    const bool shown = message != nullptr && message->has_value();
    label->set_text(shown ? **message : std::string());
    label->set_visible(shown);
  }
}

// Hands the form and a snapshot of its surroundings to submitPrinterForm() and acts on three parts
// of the result, each tested on its own: field messages, a toast and the printer. Without a
// printer the dialog stays open.
void PrinterEditDialog::submit() {
  PrinterSubmitContext context;
  context.initial = initial_;
  try {
    context.activeStoreId = container_.read(activeStoreIdProvider);
  } catch (const std::exception&) {
    context.activeStoreId.reset();
  }
  context.loadedCategoryIds = loadedCategoryIds();
  context.systemPrintersFound = systemPrinters_ && !systemPrinters_->empty();
  context.newId = uuidV4();
  PrinterSubmit result = submitPrinterForm(form_, context);
  // Replaced on each submit, so messages of fields that are right by now disappear, and kept for
  // labels that refreshConnection() makes later.
  errors_ = result.fields;
  showFieldErrors(errors_);
  if (result.toast) {
    toastsOf(container_).error(*result.toast);
  }
  if (result.printer) {
    closeWith(std::any(std::move(*result.printer)));
  }
}

}  // namespace pdv
