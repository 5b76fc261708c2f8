#pragma once
// "Nova conversa": the operator picks one of the store's WhatsApp numbers,
// the customer's phone (typed, or taken from a local customer found by name
// or phone) and a first message, and the server opens the conversation.

#include <gtkmm.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "base/time/timer.h"
#include "core/models/customer/customer_model.h"
#include "core/models/inbox/inbox_conversation.h"
#include "core/models/inbox/inbox_instance.h"

namespace pdv {

inline constexpr std::chrono::milliseconds kNewConversationSearchDelay{250};

class NewConversationDialog : public Gtk::Box {
 public:
  NewConversationDialog(ProviderContainer& container, std::optional<std::string> initialPhone);
  ~NewConversationDialog() override;

  Gtk::Entry& phoneField() { return phone_; }
  Gtk::TextView& messageField() { return message_; }
  Gtk::Button& startButton() { return start_; }
  Gtk::Button& cancelButton() { return cancel_; }
  // "Cancelar" and "Iniciar conversa", for the dialog's footer.
  Gtk::Box& buttonRow() { return buttons_; }
  const std::optional<std::string>& chosenInstance() const { return chosen_; }
  const std::vector<std::shared_ptr<CustomerModel>>& suggestions() const { return suggestions_; }
  bool busy() const { return busy_; }
  const std::optional<std::string>& errorText() const { return error_; }
  const std::optional<std::string>& clientToken() const { return token_; }

  void loadNumbers();
  void choose(const std::string& instance);
  void pick(const CustomerModel& customer);
  void startConversation();
  // Set by the opener: closes the dialog with the started conversation.
  std::function<void(const InboxConversation&)> onStarted;

 private:
  void render();
  void renderForm();
  void renderSuggestions();
  void onPhoneChanged();
  void search(std::string text);
  static Task<void> loadSteps(NewConversationDialog* self, AliveToken::Guard guard);
  static Task<void> startSteps(NewConversationDialog* self, AliveToken::Guard guard);

  ProviderContainer& container_;
  std::optional<std::vector<InboxInstance>> numbers_;
  bool numbersFailed_ = false;
  std::optional<std::string> chosen_;
  std::vector<std::shared_ptr<CustomerModel>> suggestions_;
  bool nothingFound_ = false;
  std::int64_t generation_ = 0;
  Timer searchTimer_;
  bool busy_ = false;
  std::optional<std::string> error_;
  std::optional<std::string> token_;
  std::string tokenKey_;
  bool settingPhone_ = false;

  Gtk::Box state_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Box form_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Box numberRow_{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::ComboBoxText numberChoice_;
  std::vector<std::string> numberKeys_;
  bool fillingNumbers_ = false;
  Gtk::Entry phone_;
  Gtk::Label phoneHelp_;
  Gtk::ScrolledWindow suggestionScroller_;
  Gtk::Box suggestionList_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label nothingFoundLabel_;
  Gtk::TextView message_;
  Gtk::Label errorLabel_;
  Gtk::Box buttons_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Button cancel_;
  Gtk::Button start_;
  AliveToken alive_;
};

// Opens the dialog over `context`'s window; gives the started conversation,
// or nothing when it was closed without one.
Task<std::optional<InboxConversation>> showNewConversationDialog(
    Gtk::Widget& context, ProviderContainer& container,
    std::optional<std::string> initialPhone = std::nullopt);

}  // namespace pdv
