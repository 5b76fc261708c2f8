/*
 * Shows the list of numbers with a form to add one and a button on each row to give it back, all
 * drawn by render from the page's fields. Loading, adding and removing are detached coroutines
 * that set their fields, render, wait for the service, check that the page still exists and render
 * again; removing asks for confirmation first. list_ without a value means that no list has
 * arrived yet, which is not the same as an empty list. The errors of adding and removing have
 * fields of their own, so one does not replace the other.
 */
#include "pdv/pages/inbox/ignored_numbers_page.h"

#include "core/theme/app_palette.h"
#include "pdv/inbox/inbox_action_rules.h"
#include "pdv/inbox/inbox_failure.h"
#include "pdv/inbox/inbox_service.h"
#include "pdv/shell/app_top_bar.h"
#include "pdv/widgets/inbox/inbox_confirm.h"
#include "pdv/widgets/inbox/inbox_surface.h"
#include "ui/widgets/accessible_name.h"

namespace pdv {

namespace {

// In characters, as the entry's maximum length and the counter both count them, so an accented
// letter is one.
constexpr int kIgnoredLabelLimit = 80;

// No text hides the label, so it takes no room in the column. Both error labels are set to ignore
// show_all, and this is where they become visible.
void ignoredErrorLabel(Gtk::Label& label, const std::optional<std::string>& text) {
  if (text) {
    label.set_markup(inboxMarkup(*text, {.color = AppPalette::error}));
    label.show();
  } else {
    label.set_text("");
    label.hide();
  }
}

}  // namespace

IgnoredNumbersPage::IgnoredNumbersPage(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), container_(container) {
  set_name("page /inbox/ignored-numbers");
  get_style_context()->add_class("pdv-page");
  pack_start(*Gtk::make_managed<AppTopBar>(container_, AppTopBarOptions{.titleText = "Números sem robô"}),
             Gtk::PACK_SHRINK);

  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->set_halign(Gtk::ALIGN_CENTER);
  column->set_valign(Gtk::ALIGN_START);
  // At most 640 wide; a narrower page scrolls sideways rather than holding
  // the window wider.
  column->set_size_request(640, -1);
  column->set_margin_top(24);
  column->set_margin_bottom(24);
  column->set_margin_start(16);
  column->set_margin_end(16);

  auto* intro = Gtk::make_managed<Gtk::Label>(
      "O robô não responde a estes números. As conversas continuam chegando aqui.");
  intro->set_line_wrap(true);
  intro->set_xalign(0);
  column->pack_start(*intro, Gtk::PACK_SHRINK);

  // Appends to the column at the moment of the call, so the order of the calls is the order on the
  // page. The entries are members; the box and the caption are managed. Capturing by reference is
  // fine because the lambda is used within the constructor alone.
  auto field = [&](Gtk::Entry& entry, const char* key, const char* caption) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    auto* label = inboxLabel(caption, {.color = AppPalette::mutedText, .sizePx = 12});
    label->set_xalign(0);
    box->pack_start(*label, Gtk::PACK_SHRINK);
    entry.set_name(key);
    box->pack_start(entry, Gtk::PACK_SHRINK);
    column->pack_start(*box, Gtk::PACK_SHRINK);
  };
  phone_.set_input_purpose(Gtk::INPUT_PURPOSE_PHONE);
  field(phone_, "ignored-phone-field", "Número com DDD");
  label_.set_placeholder_text("Fornecedor de bebidas");
  label_.set_max_length(kIgnoredLabelLimit);
  field(label_, "ignored-label-field", "Nome (opcional)");
  // The starting text spells out the limit, so it has to change together with kIgnoredLabelLimit.
  // Clearing the field after an add brings the counter back to this text through the changed
  // signal.
  auto* counter = inboxLabel("0/80", {.color = AppPalette::mutedText, .sizePx = 11});
  counter->set_halign(Gtk::ALIGN_END);
  label_.signal_changed().connect([this, counter] {
    counter->set_text(std::to_string(label_.get_text_length()) + "/" +
                      std::to_string(kIgnoredLabelLimit));
  });
  column->pack_start(*counter, Gtk::PACK_SHRINK);

  add_.set_label("Adicionar");
  add_.set_name("ignored-add");
  add_.get_style_context()->add_class("pdv-filled");
  add_.get_style_context()->add_class("suggested-action");
  add_.set_halign(Gtk::ALIGN_START);
  add_.signal_clicked().connect([this] { addNumber(); });
  column->pack_start(add_, Gtk::PACK_SHRINK);
  addErrorLabel_.set_name("ignored-add-error");
  addErrorLabel_.set_xalign(0);
  addErrorLabel_.set_line_wrap(true);
  // Otherwise the show_all at the end of the constructor would show the label with no error in it.
  addErrorLabel_.set_no_show_all(true);
  column->pack_start(addErrorLabel_, Gtk::PACK_SHRINK);
  column->pack_start(listArea_, Gtk::PACK_SHRINK);
  removeErrorLabel_.set_name("ignored-remove-error");
  removeErrorLabel_.set_xalign(0);
  removeErrorLabel_.set_no_show_all(true);
  column->pack_start(removeErrorLabel_, Gtk::PACK_SHRINK);

  scroller->add(*column);
  pack_start(*scroller, true, true);
  render();
  show_all();
  load();
}

void IgnoredNumbersPage::load() {
  loadSteps(this, alive_.guard()).detach();
}

// A failed load sets loadFailed_ and leaves list_ as it was. The old failure is cleared and drawn
// first, so that a retry shows the spinner in place of the error.
Task<void> IgnoredNumbersPage::loadSteps(IgnoredNumbersPage* self, AliveToken::Guard guard) {
  self->loadFailed_ = false;
  self->render();
  std::shared_ptr<InboxService> service = self->container_.read(inboxServiceProvider);
  std::optional<std::vector<InboxIgnoredNumber>> loaded;
  try {
    Task<std::vector<InboxIgnoredNumber>> asked = service->ignoredList();
    loaded = co_await std::move(asked);
  } catch (...) {
  }
  // The page may have been destroyed during the wait, which would leave self dangling, so nothing
  // of it is touched before this check. The service is held by a local shared_ptr and does not
  // depend on the page.
  if (!guard.alive()) {
    co_return;
  }
  if (loaded) {
    self->list_ = std::move(loaded);
  } else {
    self->loadFailed_ = true;
  }
  self->render();
}

// A second press or call while one add is under way is ignored. Text without usable digits is
// answered here and does not reach the service.
void IgnoredNumbersPage::addNumber() {
  if (adding_) {
    return;
  }
  const std::string digits = inboxPhoneDigits(phone_.get_text().raw());
  if (digits.empty()) {
    addError_ = "Digite o número com DDD.";
    render();
    return;
  }
  addSteps(this, alive_.guard(), digits, ignoredNumberLabel(label_.get_text().raw())).detach();
}

// The digits and the label are taken by value, so they live in the coroutine through the wait
// whatever happens to the fields.
Task<void> IgnoredNumbersPage::addSteps(IgnoredNumbersPage* self, AliveToken::Guard guard,
                                        std::string digits, std::optional<std::string> label) {
  self->adding_ = true;
  self->addError_.reset();
  self->render();
  std::shared_ptr<InboxService> service = self->container_.read(inboxServiceProvider);
  std::optional<InboxIgnoredNumber> stored;
  std::optional<std::string> error;
  try {
    Task<InboxIgnoredNumber> asked = service->ignoredAddPhone(digits, label);
    stored = co_await std::move(asked);
  } catch (const InboxFailure& failure) {
    // Two failure codes blame the number and ask the operator to check it; any other failure asks
    // to try again. In both cases the typed texts stay in the fields, since they are cleared on
    // success alone.
    error = failure.code() == InboxFailureCode::badRequest ||
                    failure.code() == InboxFailureCode::validation
                ? "Este número não parece válido. Confira o DDD e os dígitos."
                : "Não foi possível adicionar agora. Tente de novo.";
  } catch (...) {
    error = "Não foi possível adicionar agora. Tente de novo.";
  }
  if (!guard.alive()) {
    co_return;
  }
  // Read after the wait, as a load may have brought the list in the meantime.
  const bool hadList = self->list_.has_value();
  if (stored) {
    if (self->list_) {
      // The stored number goes to the front and an entry with the same id is left out, so adding a
      // number already listed moves it up: [a, b] with b stored becomes [b, a].
      std::vector<InboxIgnoredNumber> next{*stored};
      for (InboxIgnoredNumber& number : *self->list_) {
        if (number.id != stored->id) {
          next.push_back(std::move(number));
        }
      }
      self->list_ = std::move(next);
    }
    self->phone_.set_text("");
    self->label_.set_text("");
  }
  self->adding_ = false;
  self->addError_ = error;
  self->render();
  // Without a list the new number was not shown, because a list of one would pass for the complete
  // one. The whole list is read instead.
  if (stored && !hadList) {
    self->load();
  }
}

void IgnoredNumbersPage::removeNumber(const InboxIgnoredNumber& number) {
  removeSteps(this, alive_.guard(), number).detach();
}

// The number is taken by value because it is used after two waits, by which time the row it came
// from may have been replaced.
Task<void> IgnoredNumbersPage::removeSteps(IgnoredNumbersPage* self, AliveToken::Guard guard,
                                           InboxIgnoredNumber number) {
  InboxConfirmText text{
      .title = "Devolver ao robô?",
      .message = "O robô volta a responder " + ignoredNumberTitle(number) +
                 ". As conversas deste número continuam aqui.",
      .confirmLabel = "Devolver",
      .cancelKey = "ignored-remove-cancel",
      .confirmKey = "ignored-remove-confirm",
  };
  Task<std::optional<bool>> asked = inboxConfirm(*self, std::move(text));
  const std::optional<bool> answer = co_await std::move(asked);
  // Closing the dialog without an answer counts as a no. Up to here no field has changed, so there
  // is nothing to undo.
  if (!guard.alive() || !answer.value_or(false)) {
    co_return;
  }
  // Marks the row as busy by id. Being a set, removing_ lets several removals run side by side,
  // each disabling its own button.
  self->removing_.insert(number.id);
  self->removeError_.reset();
  self->render();
  std::shared_ptr<InboxService> service = self->container_.read(inboxServiceProvider);
  bool removed = false;
  try {
    Task<void> call = service->ignoredRemove(number.id);
    co_await std::move(call);
    removed = true;
  } catch (...) {
  }
  if (!guard.alive()) {
    co_return;
  }
  if (removed && self->list_) {
    // Looked up by id in the list as it is now, which may have changed since the request was sent.
    // On failure the number stays listed.
    std::erase_if(*self->list_, [&](const InboxIgnoredNumber& n) { return n.id == number.id; });
  }
  if (!removed) {
    self->removeError_ = "Não foi possível devolver agora. Tente de novo.";
  }
  // Done on success and on failure alike; an id left behind would keep that row's button disabled.
  self->removing_.erase(number.id);
  self->render();
}

// Rebuilds the list area from the fields, so a change to them shows after the next call. The cases
// are tested in order: no list and no failure is the spinner, no list after a failure is the error
// with a retry, then the empty text, then the rows. A list already held is thus shown even if
// loadFailed_ is set.
void IgnoredNumbersPage::render() {
  add_.set_sensitive(!adding_);
  ignoredErrorLabel(addErrorLabel_, addError_);
  ignoredErrorLabel(removeErrorLabel_, removeError_);
  for (Gtk::Widget* child : listArea_.get_children()) {
    listArea_.remove(*child);
  }
  if (!list_ && !loadFailed_) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("ignored-loading");
    spinner->set_size_request(24, 24);
    spinner->start();
    spinner->set_halign(Gtk::ALIGN_CENTER);
    listArea_.pack_start(*spinner, Gtk::PACK_SHRINK);
  } else if (!list_) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    auto* text = inboxLabel("Não foi possível carregar a lista.", {.color = AppPalette::error});
    text->set_name("ignored-load-error");
    row->pack_start(*text, Gtk::PACK_SHRINK);
    auto* retry = Gtk::make_managed<Gtk::Button>("Tentar de novo");
    retry->set_name("ignored-retry");
    retry->set_relief(Gtk::RELIEF_NONE);
    retry->signal_clicked().connect([this] { load(); });
    row->pack_start(*retry, Gtk::PACK_SHRINK);
    listArea_.pack_start(*row, Gtk::PACK_SHRINK);
  } else if (list_->empty()) {
    auto* text = Gtk::make_managed<Gtk::Label>(
        "Nenhum número na lista. Os números que você marcar nas conversas ou adicionar aqui "
        "aparecem nesta lista.");
    text->set_name("ignored-empty");
    text->set_line_wrap(true);
    text->set_xalign(0);
    listArea_.pack_start(*text, Gtk::PACK_SHRINK);
  } else {
    for (const InboxIgnoredNumber& number : *list_) {
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      row->set_name("ignored-" + number.id);
      row->set_margin_top(6);
      row->set_margin_bottom(6);
      auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
      auto* title = inboxLabel(ignoredNumberTitle(number), {.color = inboxPaletteOf(container_).ink, .weight = 600}, true);
      title->set_xalign(0);
      texts->pack_start(*title, Gtk::PACK_SHRINK);
      // The second line is left out altogether when there is no subtitle, so the row is one line
      // high.
      if (const auto subtitle = ignoredNumberSubtitle(number)) {
        auto* line = inboxLabel(*subtitle, {.color = AppPalette::mutedText, .sizePx = 12});
        line->set_xalign(0);
        texts->pack_start(*line, Gtk::PACK_SHRINK);
      }
      row->pack_start(*texts, true, true);
      auto* remove = Gtk::make_managed<Gtk::Button>();
      remove->set_name("ignored-remove-" + number.id);
      setIconTooltip(*remove, "Devolver ao robô");
      remove->set_relief(Gtk::RELIEF_NONE);
      auto* icon = Gtk::make_managed<Gtk::Image>();
      icon->set_from_icon_name("user-trash-symbolic", Gtk::ICON_SIZE_BUTTON);
      remove->set_image(*icon);
      // Rows are built anew on each render, so the busy state has to come from removing_ and not
      // from the old button.
      remove->set_sensitive(!removing_.contains(number.id));
      // The handler keeps its own copy, since adding and loading replace the vector that `number`
      // refers to.
      const InboxIgnoredNumber copy = number;
      remove->signal_clicked().connect([this, copy] { removeNumber(copy); });
      row->pack_start(*remove, Gtk::PACK_SHRINK);
      listArea_.pack_start(*row, Gtk::PACK_SHRINK);
    }
  }
  listArea_.show_all();
}

}  // namespace pdv
