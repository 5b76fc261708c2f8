/*
 * Shows and edits the ticket layout of one printer, with a live preview beside or behind the
 * options. The editor watches a provider chosen by the printer key: each change runs refresh,
 * which builds the widgets at the first value and then redraws them through showState. User input
 * goes the other way, to the notifier, and comes back as a new state. The main widgets are members
 * that placeContent moves between a wide and a narrow frame. Printing, saving, copying and
 * applying are coroutines that carry a guard, because the editor can be destroyed while they wait.
 * The page registers itself by key, so that the question asked on leaving can find a widget to
 * appear over.
 */
#include "pdv/pages/printing/comanda_page.h"

#include <algorithm>
#include <map>

#include "core/logging/logger.h"
#include "core/printing/comanda_layout.h"
#include "core/printing/printer_model_profile.h"
#include "core/providers/core_providers.h"
#include "core/theme/app_palette.h"
#include "pdv/chrome/chrome_sources.h"
#include "pdv/pages/printing/comanda_options.h"
#include "pdv/pages/printing/comanda_preview.h"
#include "pdv/pages/printing/comanda_printer_tab.h"
#include "pdv/shell/app_top_bar.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "ui/dialog/app_dialog.h"
#include "ui/overlay/overlay_host.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/state_panels.h"

namespace pdv {

namespace {

// Pages on screen by printer key, as plain pointers that own nothing. The ComandaPage constructor
// enters a page and its destructor takes it out, so an entry must not outlive its page.
std::map<std::string, ComandaPage*>& shownComandaPages() {
  static std::map<std::string, ComandaPage*> pages;
  return pages;
}

// Button order of the sample switch. The enum values also index samples_, so a new sample needs
// room in that array as well as a place here.
constexpr ComandaSample kComandaSamples[] = {ComandaSample::delivery, ComandaSample::table,
                                             ComandaSample::tableBill};
// Tab order in the strip. Each value, cast to int, indexes the tab, label, badge and style arrays.
constexpr ComandaTab kComandaTabs[] = {ComandaTab::order, ComandaTab::production,
                                       ComandaTab::printer};

// Strips blanks at both ends and gives a placeholder for an empty or blank name. For "  Cozinha
// \n", first is 2 and last is 8, so substr(2, 7) returns "Cozinha". The second search needs no
// npos check, since the first already found a character to keep.
std::string comandaTrimmedName(const std::string& name) {
  const auto first = name.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) {
    return "(sem nome)";
  }
  const auto last = name.find_last_not_of(" \t\r\n");
  return name.substr(first, last - first + 1);
}

// A model that was not chosen and an id without a profile read the same. With no model and 48
// columns the line is "Modelo não escolhido · 48 colunas".
std::string comandaModelLine(const ComandaSettings& draft) {
  const PrinterModelProfile* profile = draft.model ? printerModelById(*draft.model) : nullptr;
  const std::string model =
      profile != nullptr ? std::string(profile->label) : std::string("Modelo não escolhido");
  return model + " · " + std::to_string(draft.cols) + " colunas";
}

// Rethrowing is the standard way to look inside an exception_ptr. The pointer must not be null, so
// call this just for a value that holds an error.
std::string comandaErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Erro desconhecido.";
  }
}

std::string comandaSavedToast() {
  return "Comanda salva.";
}
std::string comandaSaveFailedToast() {
  return "Não foi possível salvar a comanda.";
}
std::string comandaCopiedToast() {
  return "Comanda copiada. Salve para manter.";
}
std::string comandaAppliedToast() {
  return "Comanda aplicada em todas as impressoras.";
}
std::string comandaApplyFailedToast() {
  return "Não foi possível aplicar a comanda.";
}
std::string comandaApplyAllTitle() {
  return "Aplicar em todas as impressoras?";
}

// Resolves to true when the page may be left. Without a widget to show the dialog over, nothing is
// asked and leaving is allowed.
Task<bool> askDiscardComanda(Gtk::Widget* context) {
  if (context == nullptr) {
    co_return true;
  }
  Task<std::optional<bool>> asking = AppDialog::confirm(
      *context, "Descartar alterações?", "As mudanças na comanda ainda não foram salvas.",
      "Descartar", "Cancelar", nullptr, true);
  std::optional<bool> answer = co_await std::move(asking);
  // A dialog closed without an answer gives an empty optional, which compares unequal to true and
  // so counts as staying.
  co_return answer == true;
}

}  // namespace

ComandaEditor::ComandaEditor(ProviderContainer& container, std::string printerKey)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      key_(std::move(printerKey)),
      watches_(container, [this] { refresh(); }) {
  set_name("comanda-editor");
  // Each return to the foreground asks the print client's version again.
  lifecycle_ = container_.listen(
      appLifecycleStateProvider,
      [this](const AppLifecycleState& state) {
        if (state == AppLifecycleState::resumed) {
          container_.invalidate(printClientVersionProvider);
        }
      },
      false);
  // Switches layout when the width crosses kWideWidth. The rebuild waits for the idle loop,
  // because children should not be moved while GTK is allocating them. wide_ changes at once, so
  // further allocations on the same side queue no second rebuild, and the guard covers an editor
  // destroyed before the idle call runs. Until content_ exists, refresh decides the width itself.
  signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    const bool wide = allocation.get_width() >= kWideWidth;
    if (wide != wide_ && content_ != nullptr) {
      wide_ = wide;
      Glib::signal_idle().connect_once([this, alive = alive_.guard()] {
        if (alive) {
          placeContent();
          refresh();
        }
      });
    }
  });
  // The first pass puts the spinner, the error panel or the finished editor in place, depending on
  // what the provider already holds.
  refresh();
}

ComandaEditor::~ComandaEditor() {
  // The persistent parts are owned here, not by the boxes they sit in.
  for (Gtk::Widget* part : std::initializer_list<Gtk::Widget*>{
           orderOptions_.get(), productionOptions_.get(), printerTab_.get(), preview_.get()}) {
    // These pointers are null when no state ever arrived, since buildContent creates them. A part
    // can also be without a parent, when the current layout leaves it out.
    if (part != nullptr && part->get_parent() != nullptr) {
      part->get_parent()->remove(*part);
    }
  }
}

// Looked up at each call instead of being kept, so callbacks reach whatever notifier the provider
// holds at that moment.
ComandaEditorNotifier& ComandaEditor::notifier() {
  return container_.read(comandaEditorProvider(key_).notifier());
}

// Brings the widgets in line with the providers, and is safe to repeat. There are three outcomes:
// an error with no value shows the error panel, no value yet shows the spinner, and a value shows
// the editor. The first two return early and leave state_ as it was.
void ComandaEditor::refresh() {
  const AsyncValue<ComandaEditorState>& value = watches_.watch(comandaEditorProvider(key_));
  // The Bluetooth printer does not depend on the print client, so its version is not watched and
  // stays in the loading state. The helpers below get the flag as well and can tell this from a
  // real wait.
  const bool bluetooth = key_ == ComandaEditorNotifier::kBluetoothKey;
  AsyncValue<std::optional<std::string>> version =
      AsyncValue<std::optional<std::string>>::loading();
  if (!bluetooth) {
    // Watching can throw. The exception becomes a failure value, so a missing print client affects
    // the banner and the test prints while the editor still opens.
    try {
      version = watches_.watch(printClientVersionProvider);
    } catch (const std::exception& error) {
      createLogger("ComandaEditor")->debug("print client version unavailable: {}", error.what());
      version = AsyncValue<std::optional<std::string>>::failure(std::current_exception());
    }
  }
  // An error that still carries an earlier value falls through, so a failed reload does not take
  // away the editor.
  if (value.hasError() && !value.hasValue()) {
    if (error_ == nullptr) {
      for (Gtk::Widget* child : get_children()) {
        remove(*child);
      }
      loading_ = content_ = nullptr;
      auto* error = Gtk::make_managed<EmptyState>("printer-error-symbolic",
                                                  "Não foi possível abrir a comanda",
                                                  comandaErrorText(value.error()));
      error->set_name("comanda-error");
      error_ = error;
      pack_start(*error, true, true);
      error->show_all();
    }
    return;
  }
  if (!value.hasValue()) {
    // The spinner is made once, and not over content that is already built: a reload without a
    // value keeps the editor on screen.
    if (loading_ == nullptr && content_ == nullptr) {
      auto* spinner = Gtk::make_managed<CorvelLoading>();
      spinner->set_halign(Gtk::ALIGN_CENTER);
      spinner->set_valign(Gtk::ALIGN_CENTER);
      spinner->start();
      loading_ = spinner;
      pack_start(*spinner, true, true);
      spinner->show();
    }
    return;
  }
  const ComandaEditorState& state = value.value();
  testsAllowed_ = comandaTestPrintsAllowed(bluetooth, version);
  const std::optional<std::string> bannerMessage = comandaUpdateBanner(bluetooth, version);
  // Runs once, at the first value. The parts must exist before placeContent arranges them, and
  // tab_, via_ and wide_ must be set before either is drawn.
  if (content_ == nullptr) {
    if (loading_ != nullptr) {
      remove(*loading_);
      loading_ = nullptr;
    }
    tab_ = comandaFirstTab(state);
    // via_ names the copy being edited and previewed. When the printer tab comes first there is
    // still a copy to preview, and it is the order one.
    via_ = *tab_ == ComandaTab::production ? "production" : "order";
    // A GTK widget not yet allocated reports a width of 1, which says nothing about the window, so
    // it counts as wide. The size handler corrects this at the first real allocation if the room
    // is smaller.
    wide_ = get_allocated_width() <= 1 || get_allocated_width() >= kWideWidth;
    buildContent();
    placeContent();
  }
  // Kept in a field because placeContent also has to restore the banner's visibility when it
  // changes the layout.
  bannerShown_ = bannerMessage.has_value();
  bannerText_.set_text(bannerMessage.value_or(""));
  banner_.set_visible(bannerShown_);
  // The copy lets tab, sample and printing changes redraw without going back to the provider.
  state_ = state;
  showState(state);
}

// Creates and connects the parts that live as long as the editor, without deciding where they go.
// It must run once: a second run would add the same children and handlers again.
void ComandaEditor::buildContent() {
  // Header.
  title_.set_xalign(0);
  title_.get_style_context()->add_class("title-large");
  styleWidget(title_, "font-weight: bold;");
  subtitle_.set_xalign(0);
  subtitle_.get_style_context()->add_class("body-small");
  subtitle_.get_style_context()->add_class("pdv-outline-text");
  dirty_.set_xalign(0);
  dirty_.set_text("Alterações não salvas");
  dirty_.get_style_context()->add_class("body-small");
  styleWidget(dirty_, "color: " + argbToCss(AppPalette::warningDeep) + ";");
  // The line comes with the first change, but its room is there from the
  // start: the actions under the header stay under the pointer.
  dirtySlot_.set_vhomogeneous(true);
  dirtySlot_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  dirtySlot_.add(dirty_, "dirty");
  dirtySlot_.add(clean_, "clean");
  header_.pack_start(title_, false, false);
  header_.pack_start(subtitle_, false, false);
  header_.pack_start(dirtySlot_, false, false);

  // The print client's warning.
  banner_.set_name("comanda-update-banner");
  styleWidget(banner_, "padding: 10px 12px; border-radius: 8px; background-color: " +
                           argbToCss(AppPalette::warning, 14) + ";");
  bannerText_.set_xalign(0);
  bannerText_.set_line_wrap(true);
  bannerText_.get_style_context()->add_class("body-small");
  banner_.pack_start(*makeIcon("dialog-warning-symbolic", 20, AppPalette::warningDeep), false,
                     false);
  banner_.pack_start(bannerText_, true, true);
  recheck_.set_label("Verificar de novo");
  recheck_.set_relief(Gtk::RELIEF_NONE);
  recheck_.set_valign(Gtk::ALIGN_CENTER);
  recheck_.signal_clicked().connect([this] { container_.invalidate(printClientVersionProvider); });
  banner_.pack_start(recheck_, false, false);
  // Keeps the show_all in placeContent from revealing the banner when there is no warning. It also
  // makes show_all skip what is inside, which is why the children are shown one by one.
  banner_.set_no_show_all(true);
  for (Gtk::Widget* child : banner_.get_children()) {
    child->show();
  }

  // Actions, in their order.
  const auto addAction = [this](const std::string& label, const char* style, const char* icon,
                                std::function<void()> run) {
    // The label given here is also the key by which showState and action find the button. A
    // renamed label must change in those comparisons too, or the button stays shown and enabled in
    // every state.
    Gtk::Button* button = makeButton(label, style, icon == nullptr ? "" : icon);
    button->set_name("comanda-action");
    button->signal_clicked().connect(std::move(run));
    actionButtons_.emplace_back(label, button);
  };
  addAction("Imprimir teste", "pdv-filled", "printer-symbolic", [this] { printTest().detach(); });
  addAction("Imprimir destaques", "pdv-outlined", nullptr, [this] { printHighlights().detach(); });
  addAction("Copiar de outra impressora", "pdv-outlined", nullptr,
            [this] { copyFromAnother().detach(); });
  addAction("Aplicar em todas", "pdv-outlined", nullptr, [this] { applyToAll().detach(); });
  addAction("Voltar ao padrão", "pdv-text", nullptr, [this] { reset(); });
  addAction("Descartar", "pdv-text", nullptr, [this] { discard(); });
  addAction("Salvar", "pdv-filled", nullptr, [this] { save().detach(); });
  actionsFlow_.set_selection_mode(Gtk::SELECTION_NONE);
  actionsFlow_.set_column_spacing(6);
  actionsFlow_.set_row_spacing(6);
  // Seven is the number of actions added above, so they fit on one row when there is width enough
  // and wrap when there is not.
  actionsFlow_.set_max_children_per_line(7);
  actionsFlow_.set_homogeneous(false);
  for (auto& [label, button] : actionButtons_) {
    actionsFlow_.add(*button);
  }
  actions_.pack_start(actionsFlow_, true, true);

  // Tabs.
  tabStrip_.set_name("comanda-tabs");
  for (ComandaTab tab : kComandaTabs) {
    const int i = static_cast<int>(tab);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    tabLabels_[i].set_text(std::string(comandaTabLabel(tab)));
    row->pack_start(tabLabels_[i], false, false);
    tabBadges_[i].set_text("Ativa");
    tabBadges_[i].get_style_context()->add_class("label-small");
    styleWidget(tabBadges_[i],
                "padding: 0 6px; border-radius: 8px; color: #FFFFFF; "
                "background-color: " +
                    argbToCss(AppPalette::success) + ";");
    // showState decides on the badge, so the show_all of a new layout must not turn it on.
    tabBadges_[i].set_no_show_all(true);
    row->pack_start(tabBadges_[i], false, false);
    tabs_[i].add(*row);
    // Each tab and each label has its own provider, reloaded whenever the selection changes. The
    // priority one above the application level lets these rules win over the general style sheet.
    tabCss_[i] = Gtk::CssProvider::create();
    tabs_[i].get_style_context()->add_provider(tabCss_[i],
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    labelCss_[i] = Gtk::CssProvider::create();
    tabLabels_[i].get_style_context()->add_provider(labelCss_[i],
                                                    GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    tabs_[i].set_relief(Gtk::RELIEF_NONE);
    tabs_[i].set_name(std::string("comanda-tab-") + std::string(comandaTabLabel(tab)));
    tabs_[i].signal_clicked().connect([this, tab] { selectTab(tab); });
    tabStrip_.pack_start(tabs_[i], false, false);
  }

  // Bodies: one options list per via and the printer tab.
  ComandaOptionsActions orderActions{
      .font = [this](bool compact) { notifier().setCompactFont("order", compact); },
      .option =
          [this](const std::string& block, const std::string& key,
                 const boost::json::value& value) {
            notifier().setValue("order", block, key, value);
            // The person block prints only on the table bill.
            if (block == "person" && sample_ != ComandaSample::tableBill) {
              chooseSample(ComandaSample::tableBill);
            }
          },
  };
  // No change of sample is needed here: chooseSample refuses the table bill for the production
  // copy.
  ComandaOptionsActions productionActions{
      .font = [this](bool compact) { notifier().setCompactFont("production", compact); },
      .option =
          [this](const std::string& block, const std::string& key,
                 const boost::json::value& value) {
            notifier().setValue("production", block, key, value);
          },
  };
  orderOptions_ = std::make_unique<ComandaOptions>("order", std::move(orderActions));
  productionOptions_ = std::make_unique<ComandaOptions>("production", std::move(productionActions));
  // Starts with empty settings and no callbacks. refreshBody supplies both before it brings this
  // tab to the front.
  printerTab_ = std::make_unique<ComandaPrinterTab>(ComandaSettings{}, ComandaPrinterTabActions{});
  // The first two names equal the values of via_, so refreshBody can pass via_ straight to the
  // stack.
  body_.add(*orderOptions_, "order");
  body_.add(*productionOptions_, "production");
  body_.add(*printerTab_, "printer");
  body_.set_vexpand(true);

  // Preview pane.
  previewPane_.set_name("comanda-preview-pane");
  previewPane_.set_margin_top(12);
  previewPane_.set_margin_start(12);
  previewPane_.set_margin_end(12);
  auto* example = makeLabel("Exemplo", {"title-small"});
  previewPane_.pack_start(*example, false, false);
  sampleRow_.get_style_context()->add_class("linked");
  for (ComandaSample sample : kComandaSamples) {
    Gtk::ToggleButton& button = samples_[static_cast<int>(sample)];
    button.set_label(std::string(comandaSampleLabel(sample)));
    // Makes the toggle buttons act as a single choice. Clicking "table" while "delivery" is chosen
    // calls chooseSample, and the redraw then switches "delivery" off with syncing_ set, so that
    // second signal is ignored. Clicking the chosen button would switch it off, and the other
    // branch puts it back.
    button.signal_toggled().connect([this, sample, &button] {
      if (!syncing_ && button.get_active()) {
        chooseSample(sample);
      } else if (!syncing_ && sample == sample_) {
        syncing_ = true;
        button.set_active(true);  // single choice: the chosen one stays
        syncing_ = false;
      }
    });
    sampleRow_.pack_start(button, false, false);
  }
  previewPane_.pack_start(sampleRow_, false, false);
  // Built empty, like the printer tab, and filled by the first showState. placeContent puts it
  // into the pane, so it is not packed here.
  preview_ = std::make_unique<ComandaPreview>(ComandaPreviewRequest{}, std::nullopt);
  preview_->set_vexpand(true);

  // Narrow layout's switch and bottom bar.
  showOptions_.set_label("Opções");
  showPreview_.set_label("Prévia");
  narrowSwitch_.get_style_context()->add_class("linked");
  narrowSwitch_.set_halign(Gtk::ALIGN_CENTER);
  narrowSwitch_.pack_start(showOptions_, false, false);
  narrowSwitch_.pack_start(showPreview_, false, false);
  // placeContent swaps the options for the preview or back, and the refresh after it sets both
  // toggles from narrowPreview_. The test on syncing_ keeps that from starting another rebuild.
  showOptions_.signal_toggled().connect([this] {
    if (!syncing_ && showOptions_.get_active()) {
      narrowPreview_ = false;
      placeContent();
      refresh();
    }
  });
  showPreview_.signal_toggled().connect([this] {
    if (!syncing_ && showPreview_.get_active()) {
      narrowPreview_ = true;
      placeContent();
      refresh();
    }
  });
  // The narrow layout has room for the two main actions. The others go into the menu behind more_,
  // which showState fills.
  narrowPrint_ = makeButton("Imprimir teste", "pdv-outlined", "printer-symbolic");
  narrowPrint_->signal_clicked().connect([this] { printTest().detach(); });
  narrowSave_ = makeButton("Salvar", "pdv-filled");
  narrowSave_->signal_clicked().connect([this] { save().detach(); });
  more_.set_image_from_icon_name("view-more-symbolic", Gtk::ICON_SIZE_BUTTON);
  setIconTooltip(more_, "Mais ações");
  bottomBar_.set_margin_start(12);
  bottomBar_.set_margin_end(12);
  bottomBar_.set_margin_top(8);
  bottomBar_.set_margin_bottom(8);
  bottomBar_.pack_start(*narrowPrint_, true, true);
  bottomBar_.pack_start(more_, false, false);
  bottomBar_.pack_start(*narrowSave_, true, true);
}

// Rebuilds the outer frame for the current width around the same long-lived parts, which keep
// their contents and handlers. The old frame is managed and dies when removed, so the parts are
// taken out first. A GTK widget can have one parent, so packing a part that still sat in its old
// box would fail.
void ComandaEditor::placeContent() {
  for (Gtk::Widget* part : std::initializer_list<Gtk::Widget*>{
           &header_, &banner_, &actions_, &tabStrip_, &body_, &previewPane_, preview_.get(),
           &narrowSwitch_, &bottomBar_}) {
    if (part->get_parent() != nullptr) {
      part->get_parent()->remove(*part);
    }
  }
  if (content_ != nullptr) {
    remove(*content_);  // managed: removing it destroys it
    content_ = nullptr;
  }
  // The loop above took the preview out of its pane. It goes back in both layouts, even when the
  // pane itself stays out of view.
  previewPane_.pack_start(*preview_, true, true);
  if (wide_) {
    auto* grid = Gtk::make_managed<Gtk::Grid>();
    grid->set_column_homogeneous(true);
    previewPane_.set_hexpand(true);
    // Of eleven equal columns the preview takes five and the editing side six: at 1100 pixels that
    // is 500 and 600.
    grid->attach(previewPane_, 0, 0, 5, 1);
    auto* right = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
    styleWidget(*right, "border-left: 1px solid alpha(currentColor, 0.12);");
    right->set_hexpand(true);
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
    top->set_margin_start(16);
    top->set_margin_end(16);
    top->set_margin_top(12);
    top->pack_start(header_, false, false);
    top->pack_start(banner_, false, false);
    top->pack_start(actions_, false, false);
    top->pack_start(tabStrip_, false, false);
    right->pack_start(*top, false, false);
    right->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
    right->pack_start(body_, true, true);
    grid->attach(*right, 5, 0, 6, 1);
    grid->set_vexpand(true);
    content_ = grid;
  } else {
    // The narrow frame leaves out actions_ and packs either the preview or the tabs with their
    // options. Parts left out simply have no parent and are still updated by showState.
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    top->set_margin_start(12);
    top->set_margin_end(12);
    top->set_margin_top(8);
    top->pack_start(header_, false, false);
    top->pack_start(banner_, false, false);
    top->pack_start(narrowSwitch_, false, false);
    column->pack_start(*top, false, false);
    if (narrowPreview_) {
      column->pack_start(previewPane_, true, true);
    } else {
      column->pack_start(tabStrip_, false, false);
      column->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
      column->pack_start(body_, true, true);
    }
    column->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
    column->pack_start(bottomBar_, false, false);
    content_ = column;
  }
  pack_start(*content_, true, true);
  // This also reveals action buttons that showState had hidden, so follow a call to placeContent
  // with a refresh, as the callers here do.
  content_->show_all();
  // Comes after show_all because a GTK stack switches just to a child that is itself visible.
  // During the first build state_ is still empty and the line starts out clean.
  showDirty(state_ && state_->dirty());
  banner_.set_visible(bannerShown_);
}

void ComandaEditor::showDirty(bool dirty) {
  if (dirty) {
    dirtySlot_.set_visible_child(dirty_);
  } else {
    dirtySlot_.set_visible_child(clean_);
  }
}

// Redraws everything from the given state together with the editor's own view fields: tab, copy,
// sample, layout half and printing. It sets each widget outright, so repeated calls do no harm,
// but buildContent must have run before.
void ComandaEditor::showState(const ComandaEditorState& state) {
  title_.set_text(comandaTrimmedName(state.name));
  subtitle_.set_text(comandaModelLine(state.draft));
  showDirty(state.dirty());

  const ComandaTab tab = tab_.value_or(ComandaTab::order);
  const ComandaPageActions actions = comandaPageActions(state, tab, testsAllowed_, printing_);
  const bool bluetooth = key_ == ComandaEditorNotifier::kBluetoothKey;
  for (auto& [label, button] : actionButtons_) {
    bool shown = true;
    bool enabled = true;
    if (label == "Imprimir teste" || label == "Imprimir destaques") {
      enabled = actions.testPrintEnabled;
    } else if (label == "Copiar de outra impressora") {
      // Copying and applying involve other printers, and the Bluetooth key offers neither.
      shown = actions.copyShown && !bluetooth;
    } else if (label == "Aplicar em todas") {
      shown = actions.applyAllShown && !bluetooth;
      enabled = actions.applyAllEnabled;
    } else if (label == "Voltar ao padrão") {
      enabled = actions.resetEnabled;
    } else if (label == "Descartar") {
      enabled = actions.discardEnabled;
    } else if (label == "Salvar") {
      enabled = actions.saveEnabled;
      // The shown text can change with the state, while the key in actionButtons_ stays "Salvar".
      // The text is found by type because the button's child is a container, not the label itself.
      for (Gtk::Widget* child :
           dynamic_cast<Gtk::Container*>(button->get_child())->get_children()) {
        if (auto* l = dynamic_cast<Gtk::Label*>(child)) {
          l->set_text(std::string(actions.saveLabel));
        }
      }
    }
    button->set_sensitive(enabled);
    // A flow box wraps each button in a child of its own. Hiding just the button would leave an
    // empty cell and its spacing in the row.
    if (auto* flowChild = dynamic_cast<Gtk::FlowBoxChild*>(button->get_parent())) {
      flowChild->set_visible(shown);
    }
    button->set_visible(shown);
  }
  narrowPrint_->set_sensitive(actions.testPrintEnabled);
  narrowSave_->set_sensitive(actions.saveEnabled);

  // The narrow layout's menu, built for the state it shows.
  moreMenu_ = std::make_unique<Gtk::Menu>();
  const auto menuEntry = [this](const std::string& label, bool enabled, std::function<void()> run) {
    auto* item = Gtk::make_managed<Gtk::MenuItem>(label);
    item->set_size_request(-1, 48);
    item->set_sensitive(enabled);
    // The action waits for the idle loop because it may call showState, which replaces moreMenu_
    // and would destroy the menu while its item is still sending the signal. Since the editor may
    // be gone by then, the entries below check their guard first.
    item->signal_activate().connect(
        [run = std::move(run)] { Glib::signal_idle().connect_once(run); });
    moreMenu_->append(*item);
  };
  menuEntry("Imprimir destaques", actions.testPrintEnabled, [this, alive = alive_.guard()] {
    if (alive) {
      printHighlights().detach();
    }
  });
  if (actions.copyShown && !bluetooth) {
    menuEntry("Copiar de outra impressora", true, [this, alive = alive_.guard()] {
      if (alive) {
        copyFromAnother().detach();
      }
    });
    menuEntry("Aplicar em todas as impressoras", actions.applyAllEnabled,
              [this, alive = alive_.guard()] {
                if (alive) {
                  applyToAll().detach();
                }
              });
  }
  menuEntry("Voltar ao padrão", actions.resetEnabled, [this, alive = alive_.guard()] {
    if (alive) {
      reset();
    }
  });
  menuEntry("Descartar alterações", actions.discardEnabled, [this, alive = alive_.guard()] {
    if (alive) {
      discard();
    }
  });
  moreMenu_->show_all();
  more_.set_popup(*moreMenu_);

  // Tabs: the chosen one underlined and bold, "Ativa" where the printer
  // prints that copy.
  for (ComandaTab each : kComandaTabs) {
    const int i = static_cast<int>(each);
    const bool selected = each == tab;
    // Loading replaces the provider's earlier rules. An unselected tab keeps a transparent border
    // of the same 2 pixels, so choosing a tab does not move the strip.
    tabCss_[i]->load_from_data(
        std::string("button { border-radius: 0; border-bottom: 2px solid ") +
        (selected ? argbToCss(AppPalette::accent) : std::string("transparent")) + "; }");
    labelCss_[i]->load_from_data(std::string("label { font-weight: ") +
                                 (selected ? "bold" : "normal") + "; }");
    const bool badge = (each == ComandaTab::order && state.prints("order")) ||
                       (each == ComandaTab::production && state.prints("production"));
    tabBadges_[i].set_visible(badge);
  }

  // Sample switch.
  syncing_ = true;
  for (ComandaSample sample : kComandaSamples) {
    Gtk::ToggleButton& button = samples_[static_cast<int>(sample)];
    button.set_active(sample == sample_);
    // The table bill is not available for the production copy, the same rule that chooseSample
    // enforces.
    button.set_sensitive(!(sample == ComandaSample::tableBill && via_ == "production"));
  }
  showOptions_.set_active(!narrowPreview_);
  showPreview_.set_active(narrowPreview_);
  syncing_ = false;

  refreshBody(state);
  // The focused block is passed on just when it belongs to the copy in the preview. With focus on
  // an order block and via_ at "production", the preview gets none.
  const std::optional<std::string> focus =
      state.focusVia == via_ ? state.focusBlock : std::optional<std::string>();
  preview_->update(previewRequest(state), focus);
}

// Updates the one body that is in front. The hidden ones may be out of date and catch up when
// their tab is chosen, because selectTab draws again.
void ComandaEditor::refreshBody(const ComandaEditorState& state) {
  const ComandaTab tab = tab_.value_or(ComandaTab::order);
  if (tab == ComandaTab::printer) {
    const ComandaPageActions actions = comandaPageActions(state, tab, testsAllowed_, printing_);
    // The callbacks are made anew at each update, since two of them depend on the state. Choosing
    // a charset needs test prints to be allowed at all, while printing its test sheet also needs
    // the button to be enabled now, which can change during a print.
    ComandaPrinterTabActions printerActions{
        .model = [this](const std::string& id) { notifier().setModel(id); },
        .cols = [this](std::int64_t cols) { notifier().setCols(cols); },
        .trailingFeed = [this](std::int64_t lines) { notifier().setTrailingFeed(lines); },
        .charset = nullptr,
        .charsetTest = nullptr,
        .leftMargin = [this](std::int64_t margin) { notifier().setLeftMargin(margin); },
        .dotLeaders = [this](bool on) { notifier().setDotLeaders(on); },
    };
    if (testsAllowed_) {
      printerActions.charset = [this](const std::string& id) { notifier().setCharset(id); };
    }
    if (actions.testPrintEnabled) {
      printerActions.charsetTest = [this] { printCharsetSheet().detach(); };
    }
    printerTab_->update(state.draft, std::move(printerActions));
    body_.set_visible_child("printer");
    return;
  }
  ComandaOptions& options = via_ == "production" ? *productionOptions_ : *orderOptions_;
  options.update(state.blocks(via_), wide_, state.compactFont(via_));
  body_.set_visible_child(via_);
}

// Takes its values from the draft, so the preview shows changes before they are saved. The 64-bit
// settings are narrowed to int for the renderer.
ComandaPreviewRequest ComandaEditor::previewRequest(const ComandaEditorState& state) const {
  return ComandaPreviewRequest{
      .via = via_,
      .layout = state.draft.layout,
      .cols = static_cast<int>(state.draft.cols),
      .trailingFeed = static_cast<int>(state.draft.trailingFeed),
      .sample = sample_,
      .charset = state.draft.charset,
      .leftMargin = static_cast<int>(state.draft.leftMargin),
      .dotLeaders = state.draft.dotLeaders,
  };
}

// Reads the badge's own flag, which does not depend on whether the strip is on screen. A tab
// outside the array makes at() throw.
bool ComandaEditor::tabBadgeShown(ComandaTab tab) const {
  return tabBadges_.at(static_cast<int>(tab)).get_visible();
}

// Searches by the label given in buildContent, not by the text now shown. Returns null for an
// unknown label, and for every label before the first state has arrived.
Gtk::Button* ComandaEditor::action(const std::string& label) {
  for (auto& [text, button] : actionButtons_) {
    if (text == label) {
      return button;
    }
  }
  return nullptr;
}

// Null before the first state and on the printer tab, which has no options list. The editor keeps
// ownership of what it returns.
ComandaOptions* ComandaEditor::options() {
  if (!tab_ || *tab_ == ComandaTab::printer) {
    return nullptr;
  }
  return via_ == "production" ? productionOptions_.get() : orderOptions_.get();
}

// The printer tab leaves via_ alone, so the preview goes on showing the copy chosen last. The
// sample is adjusted after via_, because the table bill cannot be kept when moving to production.
// Before the first value there is nothing to draw, and refresh will choose the tab itself.
void ComandaEditor::selectTab(ComandaTab tab) {
  tab_ = tab;
  if (tab == ComandaTab::order) {
    via_ = "order";
  } else if (tab == ComandaTab::production) {
    via_ = "production";
  }
  sample_ = comandaSampleForVia(via_, sample_);
  if (state_) {
    showState(*state_);
  }
}

void ComandaEditor::chooseSample(ComandaSample sample) {
  if (sample == ComandaSample::tableBill && via_ == "production") {
    return;
  }
  sample_ = sample;
  if (state_) {
    showState(*state_);
  }
}

// On the printer tab via_ still names the copy chosen earlier. Stopping here keeps a reset from
// changing a copy that the user is not looking at.
void ComandaEditor::reset() {
  if (tab_ == ComandaTab::printer) {
    return;
  }
  notifier().resetVia(via_);
  toastsOf(container_).show(comandaResetToast(via_), ToastType::info);
}

void ComandaEditor::discard() {
  notifier().discard();
}

// The actions run as static coroutines that receive the editor and a guard as parameters.
// Parameters are stored in the coroutine's frame, so the guard can still be asked after the editor
// is gone.
Task<void> ComandaEditor::printTest() {
  return runPrint(this, alive_.guard(), PrintKind::sample);
}
Task<void> ComandaEditor::printHighlights() {
  return runPrint(this, alive_.guard(), PrintKind::highlights);
}
Task<void> ComandaEditor::printCharsetSheet() {
  return runPrint(this, alive_.guard(), PrintKind::charset);
}
Task<void> ComandaEditor::save() {
  return runSave(this, alive_.guard());
}
Task<void> ComandaEditor::copyFromAnother() {
  return runCopy(this, alive_.guard());
}
Task<void> ComandaEditor::applyToAll() {
  return runApplyAll(this, alive_.guard());
}

Task<void> ComandaEditor::runPrint(ComandaEditor* self, AliveToken::Guard alive, PrintKind kind) {
  // printing_ stays set until the print has ended, so a second click, from either layout or the
  // menu, returns without starting another.
  if (self->printing_ || !self->testsAllowed_) {
    co_return;
  }
  self->printing_ = true;
  if (self->state_) {
    self->showState(*self->state_);
  }
  ProviderContainer& container = self->container_;
  ComandaEditorNotifier& notifier = self->notifier();
  Task<ComandaPrintOutcome> running =
      kind == PrintKind::sample       ? notifier.printTest(self->via_, self->sample_)
      : kind == PrintKind::highlights ? notifier.printHighlights()
                                      : notifier.printCharsetSheet();
  ComandaPrintOutcome outcome = ComandaPrintOutcome::failed;
  // The exception is held back so that printing_ is cleared and the buttons are drawn again before
  // it travels on. Rethrowing at once would leave the editor locked as printing.
  std::exception_ptr thrown;
  try {
    outcome = co_await std::move(running);
  } catch (...) {
    thrown = std::current_exception();
  }
  // Past the wait self may point to a destroyed editor, so the guard is checked before it is
  // touched. In that case the outcome is dropped without a toast.
  if (!alive) {
    co_return;
  }
  self->printing_ = false;
  if (self->state_) {
    self->showState(*self->state_);
  }
  if (thrown) {
    // A printer gone from the configuration: no toast; the application's
    // handler of uncaught errors hears of it.
    std::rethrow_exception(thrown);
  }
  const std::string text(comandaPrintOutcomeToast(outcome));
  // Every outcome except sent shows as an error, with the text that belongs to it.
  if (outcome == ComandaPrintOutcome::sent) {
    toastsOf(container).success(text);
  } else {
    toastsOf(container).error(text);
  }
}

Task<void> ComandaEditor::runSave(ComandaEditor* self, AliveToken::Guard alive) {
  // Taken before the wait, because self may be gone after it. Nothing below uses self, so the
  // result is reported even when the editor was closed during the save.
  ProviderContainer& container = self->container_;
  Task<void> saving = self->notifier().save();
  bool saved = true;
  try {
    co_await std::move(saving);
  } catch (const std::exception& error) {
    createLogger("ComandaEditor")->warn("saving the ticket layout failed: {}", error.what());
    saved = false;
  }
  if (saved) {
    toastsOf(container).success(comandaSavedToast());
  } else {
    toastsOf(container).error(comandaSaveFailedToast());
  }
  (void)alive;
}

Task<void> ComandaEditor::runCopy(ComandaEditor* self, AliveToken::Guard alive) {
  if (!self->state_) {
    co_return;
  }
  ProviderContainer& container = self->container_;
  // A copy, because a refresh can replace state_ while the dialog is open.
  std::vector<ComandaCopySource> sources = self->state_->sources;
  Task<std::optional<std::string>> choosing = showComandaCopyDialog(*self, std::move(sources));
  std::optional<std::string> chosen = co_await std::move(choosing);
  // The guard is tested before notifier() is called through self, since the editor can close while
  // the dialog waits.
  if (!chosen || !alive) {
    co_return;
  }
  try {
    self->notifier().copyFrom(*chosen);
  } catch (const std::invalid_argument&) {
    co_return;  // the printer left the configuration meanwhile
  }
  toastsOf(container).show(comandaCopiedToast(), ToastType::info);
}

Task<void> ComandaEditor::runApplyAll(ComandaEditor* self, AliveToken::Guard alive) {
  if (!self->state_) {
    co_return;
  }
  ProviderContainer& container = self->container_;
  // The count in the question is that of the sources known when the dialog opens.
  const std::string message = comandaApplyAllMessage(self->state_->sources.size());
  const std::string title = comandaApplyAllTitle();
  Task<std::optional<bool>> asking =
      AppDialog::confirm(*self, title, message, "Aplicar", "Cancelar");
  std::optional<bool> answer = co_await std::move(asking);
  // Cancelling and closing without an answer both end here, since an empty optional also differs
  // from true.
  if (answer != true || !alive) {
    co_return;
  }
  // The last use of self. After this second wait just the container is needed, so no further check
  // of the guard follows.
  Task<void> applying = self->notifier().applyToAll();
  bool applied = true;
  try {
    co_await std::move(applying);
  } catch (const std::exception& error) {
    createLogger("ComandaEditor")->warn("applying the ticket layout failed: {}", error.what());
    applied = false;
  }
  if (applied) {
    toastsOf(container).success(comandaAppliedToast());
  } else {
    toastsOf(container).error(comandaApplyFailedToast());
  }
}

// Lists the sources as buttons and resolves to the id of the one clicked. The result is empty when
// no overlay host is found around the context or when the dialog closes in another way.
Task<std::optional<std::string>> showComandaCopyDialog(Gtk::Widget& context,
                                                       std::vector<ComandaCopySource> sources) {
  OverlayHost* host = OverlayHost::of(context);
  if (host == nullptr) {
    co_return std::nullopt;
  }
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  list->set_name("comanda-copy-dialog");
  for (const ComandaCopySource& source : sources) {
    auto* entry = Gtk::make_managed<Gtk::Button>(comandaTrimmedName(source.name));
    entry->set_relief(Gtk::RELIEF_NONE);
    entry->set_size_request(-1, 48);
    if (auto* label = dynamic_cast<Gtk::Label*>(entry->get_child())) {
      label->set_xalign(0);
    }
    const std::string id = source.id;
    // The id is captured by value, so the handler does not depend on the list it was built from.
    // It travels as a std::string inside std::any, the type expected after the wait.
    entry->signal_clicked().connect([host, entry, id] { host->close(*entry, std::any(id)); });
    list->pack_start(*entry, false, false);
  }
  AppDialogOptions frame;
  frame.title = "Copiar de outra impressora";
  frame.content = list;
  frame.maxWidth = 400;
  frame.maxHeight = 480;
  auto* dialog = Gtk::make_managed<AppDialog>(std::move(frame));
  Task<OverlayHost::Result> shown = host->showDialog(dialog);
  OverlayHost::Result answer = co_await std::move(shown);
  // Tests the stored type first, because any_cast throws on a mismatch. The match must be exact: a
  // const char* passed to close would count as no choice.
  if (!answer || answer->type() != typeid(std::string)) {
    co_return std::nullopt;
  }
  co_return std::any_cast<std::string>(*answer);
}

ComandaPage::ComandaPage(ProviderContainer& container, std::string printerKey)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), key_(std::move(printerKey)) {
  set_name("comanda-page");
  get_style_context()->add_class("pdv-page");
  pack_start(
      *Gtk::make_managed<AppTopBar>(container, AppTopBarOptions{.titleText = "Configurar comanda"}),
      false, false);
  editor_ = Gtk::make_managed<ComandaEditor>(container, key_);
  pack_start(*editor_, true, true);
  // A later page for the same key takes over the entry.
  shownComandaPages()[key_] = this;
  show_all();
}

ComandaPage::~ComandaPage() {
  auto& pages = shownComandaPages();
  // If a second page for this key was built before the first is destroyed, the entry already
  // points to the second. Comparing with this keeps the older page from removing it.
  if (auto it = pages.find(key_); it != pages.end() && it->second == this) {
    pages.erase(it);
  }
}

// Null when no page for the key is on screen. The pointer is good just while that page lives, so
// look it up again instead of keeping it.
ComandaPage* ComandaPage::shown(const std::string& printerKey) {
  auto& pages = shownComandaPages();
  auto it = pages.find(printerKey);
  return it == pages.end() ? nullptr : it->second;
}

Task<bool> leaveComandaPage(ProviderContainer& container, std::string printerKey) {
  // Copied before printerKey is moved into the call below, so the question has a key of its own.
  const std::string key = printerKey;
  // The page is looked up when the question is asked, not now. If it has gone by then, the lookup
  // gives null and askDiscardComanda lets the user leave without a dialog.
  std::function<Task<bool>()> ask = [key]() -> Task<bool> {
    return askDiscardComanda(ComandaPage::shown(key));
  };
  return confirmLeaveComanda(container, std::move(printerKey), std::move(ask));
}

}  // namespace pdv
