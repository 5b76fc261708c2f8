#include "pdv/pages/inbox/new_conversation_dialog.h"

#include <any>

#include "base/crypto/uuid.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/customer_repository.h"
#include "core/theme/app_palette.h"
#include "pdv/inbox/inbox_action_rules.h"
#include "pdv/inbox/inbox_calls.h"
#include "pdv/inbox/inbox_controller.h"
#include "pdv/inbox/inbox_failure.h"
#include "pdv/inbox/inbox_service.h"
#include "pdv/inbox/inbox_texts.h"
#include "pdv/widgets/inbox/inbox_surface.h"
#include "ui/app/ui_providers.h"
#include "ui/dialog/app_dialog.h"
#include "ui/overlay/overlay_host.h"

namespace pdv {

namespace {

Gtk::Label* dialogCaption(const std::string& text) {
  auto* label = inboxLabel(text, {.color = AppPalette::mutedText, .sizePx = 12});
  label->set_xalign(0);
  return label;
}

}  // namespace

NewConversationDialog::NewConversationDialog(ProviderContainer& container,
                                             std::optional<std::string> initialPhone)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8), container_(container) {
  set_name("inbox-new-conversation-dialog");
  // In line with the dialog's title and buttons.
  set_margin_start(16);
  set_margin_end(16);
  set_margin_top(8);
  pack_start(state_, Gtk::PACK_SHRINK);

  numberChoice_.set_name("inbox-new-instance");
  numberChoice_.signal_changed().connect([this] {
    const int row = numberChoice_.get_active_row_number();
    if (fillingNumbers_ || row < 0 || row >= static_cast<int>(numberKeys_.size())) {
      return;
    }
    choose(numberKeys_[static_cast<std::size_t>(row)]);
  });
  numberRow_.pack_start(*dialogCaption("Número da loja"), Gtk::PACK_SHRINK);
  numberRow_.pack_start(numberChoice_, Gtk::PACK_SHRINK);
  numberRow_.set_no_show_all(true);
  form_.pack_start(numberRow_, Gtk::PACK_SHRINK);

  form_.pack_start(*dialogCaption("Nome ou telefone do cliente (com DDD)"), Gtk::PACK_SHRINK);
  phone_.set_name("inbox-new-phone");
  phone_.set_text(initialPhone.value_or(""));
  phone_.signal_changed().connect([this] {
    if (!settingPhone_) {
      onPhoneChanged();
    }
  });
  phone_.signal_activate().connect([this] { message_.grab_focus(); });
  form_.pack_start(phone_, Gtk::PACK_SHRINK);
  phoneHelp_.set_xalign(0);
  form_.pack_start(phoneHelp_, Gtk::PACK_SHRINK);

  suggestionScroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  suggestionScroller_.set_propagate_natural_height(true);
  suggestionScroller_.set_min_content_height(96);
  suggestionScroller_.set_max_content_height(240);
  suggestionScroller_.add(suggestionList_);
  // The scroller shows only with suggestions; what it holds is always shown.
  if (Gtk::Widget* viewport = suggestionScroller_.get_child()) {
    viewport->show();
  }
  suggestionScroller_.set_no_show_all(true);
  form_.pack_start(suggestionScroller_, Gtk::PACK_SHRINK);
  nothingFoundLabel_.set_name("inbox-no-customer");
  nothingFoundLabel_.set_text("Nenhum cliente encontrado");
  nothingFoundLabel_.set_xalign(0);
  nothingFoundLabel_.set_no_show_all(true);
  form_.pack_start(nothingFoundLabel_, Gtk::PACK_SHRINK);

  form_.pack_start(*dialogCaption("Primeira mensagem"), Gtk::PACK_SHRINK);
  message_.set_name("inbox-new-text");
  message_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  message_.set_accepts_tab(false);
  auto* messageFrame = Gtk::make_managed<Gtk::ScrolledWindow>();
  messageFrame->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  messageFrame->set_shadow_type(Gtk::SHADOW_IN);
  // Two to four lines.
  messageFrame->set_min_content_height(44);
  messageFrame->set_max_content_height(88);
  messageFrame->set_propagate_natural_height(true);
  messageFrame->add(message_);
  message_.get_buffer()->signal_changed().connect([this] { render(); });
  form_.pack_start(*messageFrame, Gtk::PACK_SHRINK);
  errorLabel_.set_xalign(0);
  errorLabel_.set_line_wrap(true);
  errorLabel_.set_no_show_all(true);
  form_.pack_start(errorLabel_, Gtk::PACK_SHRINK);
  // The form shows once the numbers are there; its own parts show with it
  // (those shown on condition keep their own switch).
  for (Gtk::Widget* child : form_.get_children()) {
    child->show_all();
  }
  form_.set_no_show_all(true);
  pack_start(form_, Gtk::PACK_SHRINK);

  cancel_.set_label("Cancelar");
  cancel_.set_name("inbox-new-cancel");
  cancel_.get_style_context()->add_class("pdv-text");
  start_.set_label("Iniciar conversa");
  start_.set_name("inbox-new-start");
  start_.get_style_context()->add_class("pdv-filled");
  start_.get_style_context()->add_class("suggested-action");
  start_.signal_clicked().connect([this] { startConversation(); });
  buttons_.set_halign(Gtk::ALIGN_END);
  buttons_.pack_start(cancel_, false, false);
  buttons_.pack_start(start_, false, false);
  render();
  show_all();
  loadNumbers();
}

NewConversationDialog::~NewConversationDialog() {
  searchTimer_.cancel();
}

void NewConversationDialog::loadNumbers() {
  loadSteps(this, alive_.guard()).detach();
}

Task<void> NewConversationDialog::loadSteps(NewConversationDialog* self, AliveToken::Guard guard) {
  self->numbersFailed_ = false;
  self->render();
  std::shared_ptr<InboxService> service = self->container_.read(inboxServiceProvider);
  std::optional<std::vector<InboxInstance>> loaded;
  try {
    Task<std::vector<InboxInstance>> asked = service->instances();
    loaded = co_await std::move(asked);
  } catch (...) {
  }
  if (!guard.alive()) {
    co_return;
  }
  if (!loaded) {
    self->numbersFailed_ = true;
    self->render();
    co_return;
  }
  self->chosen_ = newConversationChosenInstance(*loaded, self->chosen_,
                                                self->container_.read(activeStoreIdProvider));
  self->numbers_ = std::move(loaded);
  self->render();
}

void NewConversationDialog::choose(const std::string& instance) {
  for (const InboxInstance& number : numbers_.value_or(std::vector<InboxInstance>{})) {
    if (number.instance == instance && number.isActive) {
      chosen_ = instance;
    }
  }
  // An inactive number cannot be chosen: the choice stays where it was.
  render();
}

void NewConversationDialog::onPhoneChanged() {
  searchTimer_.cancel();
  ++generation_;
  render();
  const AliveToken::Guard guard = alive_.guard();
  searchTimer_ = container_.read(uiSchedulerProvider)->after(kNewConversationSearchDelay, [this, guard] {
    if (guard.alive()) {
      search(phone_.get_text().raw());
    }
  });
}

void NewConversationDialog::search(std::string text) {
  const std::optional<std::string> tenant = container_.read(sessionTenantIdProvider);
  if (!tenant) {
    return;
  }
  const std::int64_t generation = ++generation_;
  std::vector<std::shared_ptr<CustomerModel>> found;
  bool failed = false;
  try {
    found = container_.read(customerRepositoryProvider)->searchWithPhone(*tenant, text);
  } catch (const std::exception&) {
    failed = true;
  }
  if (generation != generation_) {
    return;
  }
  if (failed) {
    suggestions_.clear();
    nothingFound_ = false;
  } else {
    std::size_t letters = 0;
    for (gunichar c : Glib::ustring(text)) {
      letters += g_unichar_isalpha(c) ? 1 : 0;
    }
    nothingFound_ = found.empty() && letters >= 2;
    suggestions_ = std::move(found);
  }
  render();
}

void NewConversationDialog::pick(const CustomerModel& customer) {
  searchTimer_.cancel();
  ++generation_;
  settingPhone_ = true;
  phone_.set_text(CustomerRepository::formPhone(customer.phone.value_or("")));
  settingPhone_ = false;
  suggestions_.clear();
  nothingFound_ = false;
  render();
  message_.grab_focus();
}

void NewConversationDialog::startConversation() {
  if (!newConversationCanStart(chosen_, phone_.get_text().raw(),
                               message_.get_buffer()->get_text().raw(), busy_)) {
    return;
  }
  startSteps(this, alive_.guard()).detach();
}

Task<void> NewConversationDialog::startSteps(NewConversationDialog* self, AliveToken::Guard guard) {
  self->busy_ = true;
  self->error_.reset();
  self->render();
  const std::string instance = *self->chosen_;
  const std::string digits = inboxPhoneDigits(self->phone_.get_text().raw());
  const std::string text = inboxTrim(self->message_.get_buffer()->get_text().raw());
  // A repeated attempt with the same inputs carries the same token, so the
  // server does not send the message twice.
  const std::string key = instance + '\n' + digits + '\n' + text;
  if (!self->token_ || self->tokenKey_ != key) {
    self->token_ = uuidV4();
    self->tokenKey_ = key;
  }
  const std::string token = *self->token_;
  ProviderContainer& container = self->container_;
  std::shared_ptr<InboxService> service = container.read(inboxServiceProvider);
  std::optional<InboxStarted> started;
  std::optional<std::string> error;
  try {
    Task<InboxStarted> call = service->start(instance, digits, text, token);
    started = co_await std::move(call);
  } catch (const InboxFailure& failure) {
    error = failure.code() == InboxFailureCode::validation
                ? "Número ou mensagem inválidos."
                : "Não foi possível iniciar a conversa. Tente de novo.";
  } catch (...) {
    error = "Não foi possível iniciar a conversa. Tente de novo.";
  }
  if (started && started->message.status == InboxMessageStatus::failed) {
    if (guard.alive()) {
      self->token_.reset();
      container.read(inboxControllerProvider.notifier()).adopt(started->conversation);
    }
    error = "A mensagem não foi enviada. Tente de novo.";
  }
  if (!guard.alive()) {
    co_return;
  }
  if (!error && started) {
    container.read(inboxControllerProvider.notifier()).adopt(started->conversation);
    if (self->onStarted) {
      self->onStarted(started->conversation);
    }
    co_return;
  }
  self->busy_ = false;
  self->error_ = error;
  self->render();
}

void NewConversationDialog::render() {
  for (Gtk::Widget* child : state_.get_children()) {
    state_.remove(*child);
  }
  const bool showForm = numbers_ && !numbers_->empty() && !numbersFailed_;
  if (numbersFailed_) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    row->pack_start(*inboxLabel("Não foi possível carregar os números da loja.", {.color = AppPalette::error}),
                    Gtk::PACK_SHRINK);
    auto* retry = Gtk::make_managed<Gtk::Button>("Tentar de novo");
    retry->set_name("inbox-new-numbers-retry");
    retry->set_relief(Gtk::RELIEF_NONE);
    retry->set_halign(Gtk::ALIGN_START);
    retry->signal_clicked().connect([this] { loadNumbers(); });
    row->pack_start(*retry, Gtk::PACK_SHRINK);
    state_.pack_start(*row, Gtk::PACK_SHRINK);
  } else if (!numbers_) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_size_request(24, 24);
    spinner->start();
    state_.pack_start(*spinner, Gtk::PACK_SHRINK);
  } else if (numbers_->empty()) {
    state_.pack_start(*Gtk::make_managed<Gtk::Label>("Nenhum número de WhatsApp disponível"),
                      Gtk::PACK_SHRINK);
  }
  state_.show_all();
  form_.set_visible(showForm);
  if (showForm) {
    renderForm();
  }
  start_.set_sensitive(newConversationCanStart(chosen_, phone_.get_text().raw(),
                                               message_.get_buffer()->get_text().raw(), busy_));
  cancel_.set_sensitive(!busy_);
}

void NewConversationDialog::renderForm() {
  // Number choice, only with more than one number.
  numberRow_.set_visible(numbers_->size() > 1);
  if (numbers_->size() > 1) {
    const InboxStoreName& storeName = container_.read(inboxStoreNameProvider);
    std::vector<std::string> keys;
    std::vector<std::string> labels;
    for (const InboxInstance& number : *numbers_) {
      keys.push_back(number.instance);
      labels.push_back(newConversationInstanceLabel(number, storeName) +
                       (number.isActive ? "" : " (inativo)"));
    }
    fillingNumbers_ = true;
    if (keys != numberKeys_) {
      numberChoice_.remove_all();
      for (const std::string& label : labels) {
        numberChoice_.append(label);
      }
      numberKeys_ = keys;
    }
    const auto at = chosen_ ? std::find(keys.begin(), keys.end(), *chosen_) : keys.end();
    numberChoice_.set_active(at == keys.end() ? -1 : static_cast<int>(at - keys.begin()));
    fillingNumbers_ = false;
    for (Gtk::Widget* child : numberRow_.get_children()) {
      child->show_all();
    }
  }
  const bool letter = inboxTextHasLetter(phone_.get_text().raw());
  phoneHelp_.set_markup(inboxMarkup(letter ? "Escolha um cliente da lista ou digite o número"
                                           : "Digite o número ou busque pelo nome",
                                    {.color = AppPalette::mutedText, .sizePx = 12}));
  renderSuggestions();
  nothingFoundLabel_.set_visible(nothingFound_ && suggestions_.empty());
  if (error_) {
    errorLabel_.set_markup(inboxMarkup(*error_, {.color = AppPalette::error}));
  }
  errorLabel_.set_visible(error_.has_value());
}

void NewConversationDialog::renderSuggestions() {
  for (Gtk::Widget* child : suggestionList_.get_children()) {
    suggestionList_.remove(*child);
  }
  for (const std::shared_ptr<CustomerModel>& customer : suggestions_) {
    auto* row = Gtk::make_managed<Gtk::Button>();
    row->set_name("inbox-suggestion-" + customer->id);
    row->set_relief(Gtk::RELIEF_NONE);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    auto* name = inboxLabel(customer->name, {.color = AppPalette::black, .weight = 700}, true);
    name->set_xalign(0);
    column->pack_start(*name, Gtk::PACK_SHRINK);
    auto* phone = inboxLabel(newConversationSuggestionPhone(customer->phone),
                             {.color = AppPalette::mutedText, .sizePx = 12});
    phone->set_xalign(0);
    column->pack_start(*phone, Gtk::PACK_SHRINK);
    row->add(*column);
    const std::shared_ptr<CustomerModel> chosen = customer;
    row->signal_clicked().connect([this, chosen] { pick(*chosen); });
    suggestionList_.pack_start(*row, Gtk::PACK_SHRINK);
  }
  suggestionList_.show_all();
  suggestionScroller_.set_visible(!suggestions_.empty());
}

Task<std::optional<InboxConversation>> showNewConversationDialog(
    Gtk::Widget& context, ProviderContainer& container, std::optional<std::string> initialPhone) {
  OverlayHost* host = OverlayHost::of(context);
  if (host == nullptr) {
    co_return std::nullopt;
  }
  auto* content = Gtk::make_managed<NewConversationDialog>(container, std::move(initialPhone));
  AppDialogOptions frame;
  frame.title = "Nova conversa";
  frame.content = content;
  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  actions->set_halign(Gtk::ALIGN_END);
  frame.actions = actions;
  const int screen = context.get_toplevel()->get_allocated_width();
  frame.maxWidth = std::max(0, std::min(420, screen - 128));
  frame.maxHeight = 560;
  auto* dialog = Gtk::make_managed<AppDialog>(std::move(frame));
  dialog->set_name("inbox-new-conversation");
  // The buttons live in the dialog's footer.
  actions->pack_start(content->buttonRow(), false, false);
  content->buttonRow().show_all();
  content->cancelButton().signal_clicked().connect([host, dialog, content] {
    if (!content->busy()) {
      host->close(*dialog);
    }
  });
  content->onStarted = [host, dialog](const InboxConversation& conversation) {
    host->close(*dialog, std::any(conversation));
  };
  Task<OverlayHost::Result> shown = host->showDialog(dialog, DialogOptions{});
  content->phoneField().grab_focus();
  OverlayHost::Result answer = co_await std::move(shown);
  if (!answer) {
    co_return std::nullopt;
  }
  co_return std::any_cast<InboxConversation>(*answer);
}

}  // namespace pdv
