/*
 * Draws the print queue as a scrolling column and rebuilds it whole whenever the service publishes
 * a job list. The buttons do not touch the widgets: they pass the job's id to the service, and the
 * page changes when a new list reaches show(). cards_ mirrors what is on screen, so the card texts
 * and buttons handed out come from it and not from the service.
 */
#include "pdv/pages/printing/print_spooler_page.h"

#include "core/theme/app_palette.h"
#include "pdv/printing/print_spooler_rules.h"
#include "pdv/shell/app_top_bar.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/state_panels.h"

namespace pdv {

namespace {

// Names other than these two fall through to the error colour, so a colour added to the rules must
// be added here too or it shows as a failure.
Argb spoolerColour(const std::string& name) {
  if (name == "amber") {
    return AppPalette::warning;
  }
  if (name == "blue") {
    return AppPalette::information;
  }
  return AppPalette::error;
}

}  // namespace

PrintSpoolerPage::PrintSpoolerPage(ProviderContainer& container, bool withTopBar)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      spooler_(container.read(printSpoolerServiceProvider)) {
  set_name("print-spooler-page");
  get_style_context()->add_class("pdv-page");
  if (withTopBar) {
    pack_start(*Gtk::make_managed<AppTopBar>(container,
                                             AppTopBarOptions{.titleText = "Fila de impressão"}),
               false, false);
  }
  list_.set_margin_start(16);
  list_.set_margin_end(16);
  list_.set_margin_top(16);
  list_.set_margin_bottom(16);
  scroller_.add(list_);
  pack_start(scroller_, true, true);
  // The list is drawn once from the current jobs, so the page does not wait for the stream's first
  // event; after that jobs_ holds the subscription that redraws it.
  show(spooler_->jobs());
  jobs_ = spooler_->jobsStream().listen(
      [this](const std::vector<PrintSpoolerJob>& jobs) { show(jobs); });
  show_all();
}

void PrintSpoolerPage::show(const std::vector<PrintSpoolerJob>& jobs) {
  for (Gtk::Widget* child : list_.get_children()) {
    list_.remove(*child);  // managed: removing it destroys it
  }
  // cards_ holds raw pointers to buttons that the loop above destroyed, so it is emptied with
  // them.
  cards_.clear();
  empty_ = nullptr;
  if (jobs.empty()) {
    auto* empty = makeLabel("Nenhuma impressao na fila.", {"body-medium", "pdv-outline-text"});
    empty->set_xalign(0.5);
    empty->set_valign(Gtk::ALIGN_CENTER);
    empty->set_vexpand(true);
    empty_ = empty;
    list_.pack_start(*empty, true, true);
    list_.show_all();
    return;
  }
  for (const PrintSpoolerJob& job : jobs) {
    const PrintSpoolerJobLook look = printSpoolerJobLook(job.status);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    row->pack_start(*makeIcon(look.iconName, 24, spoolerColour(look.colour)), false, false);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    Card card{printSpoolerJobTitle(job), printSpoolerJobSubtitle(job)};
    texts->pack_start(*makeLabel(card.title, {"title-small"}), false, false);
    texts->pack_start(*makeLabel(card.subtitle, {"body-small", "pdv-outline-text"}), false, false);
    row->pack_start(*texts, true, true);
    // The id is copied because the handlers run long after this loop, when the reference to job is
    // no longer valid.
    const std::uint64_t id = job.id;
    if (look.retryOffered) {
      auto* retry = Gtk::make_managed<Gtk::Button>();
      retry->set_image_from_icon_name("view-refresh-symbolic", Gtk::ICON_SIZE_BUTTON);
      setIconTooltip(*retry, "Tentar novamente");
      retry->set_relief(Gtk::RELIEF_NONE);
      retry->signal_clicked().connect([this, id] { spooler_->retry(id); });
      row->pack_start(*retry, false, false);
      card.retry = retry;
    }
    auto* remove = Gtk::make_managed<Gtk::Button>();
    remove->set_image_from_icon_name("user-trash-symbolic", Gtk::ICON_SIZE_BUTTON);
    setIconTooltip(*remove, "Remover");
    remove->set_relief(Gtk::RELIEF_NONE);
    remove->signal_clicked().connect([this, id] { spooler_->remove(id); });
    row->pack_start(*remove, false, false);
    card.remove = remove;
    cards_.push_back(card);
    list_.pack_start(*Gtk::make_managed<InfoCard>(*row), false, false);
  }
  list_.show_all();
}

std::vector<std::pair<std::string, std::string>> PrintSpoolerPage::cards() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const Card& card : cards_) {
    out.emplace_back(card.title, card.subtitle);
  }
  return out;
}

// Null means either no such card or a card without retry. With two jobs of which the second offers
// retry, index 0 gives null, 1 the button and 2 null.
Gtk::Button* PrintSpoolerPage::retryButton(std::size_t index) {
  return index < cards_.size() ? cards_[index].retry : nullptr;
}

Gtk::Button* PrintSpoolerPage::removeButton(std::size_t index) {
  return index < cards_.size() ? cards_[index].remove : nullptr;
}

}  // namespace pdv
