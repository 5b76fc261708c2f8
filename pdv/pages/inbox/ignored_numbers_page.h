#pragma once
// "Números sem robô": the phone numbers the store's bot does not answer.
// The operator adds one by hand (with an optional name) or gives one back
// to the bot; numbers marked in a conversation show here too.

#include <gtkmm.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/inbox/inbox_ignored_number.h"

namespace pdv {

class IgnoredNumbersPage : public Gtk::Box {
 public:
  explicit IgnoredNumbersPage(ProviderContainer& container);

  Gtk::Entry& phoneField() { return phone_; }
  Gtk::Entry& labelField() { return label_; }
  Gtk::Button& addButton() { return add_; }
  const std::optional<std::vector<InboxIgnoredNumber>>& numbers() const { return list_; }
  bool loadFailed() const { return loadFailed_; }
  bool adding() const { return adding_; }

  void load();
  void addNumber();
  void removeNumber(const InboxIgnoredNumber& number);

 private:
  void render();
  static Task<void> loadSteps(IgnoredNumbersPage* self, AliveToken::Guard guard);
  static Task<void> addSteps(IgnoredNumbersPage* self, AliveToken::Guard guard, std::string digits,
                             std::optional<std::string> label);
  static Task<void> removeSteps(IgnoredNumbersPage* self, AliveToken::Guard guard,
                                InboxIgnoredNumber number);

  ProviderContainer& container_;
  std::optional<std::vector<InboxIgnoredNumber>> list_;
  bool loadFailed_ = false;
  bool adding_ = false;
  std::optional<std::string> addError_;
  std::optional<std::string> removeError_;
  std::set<std::string> removing_;
  Gtk::Entry phone_;
  Gtk::Entry label_;
  Gtk::Button add_;
  Gtk::Label addErrorLabel_;
  Gtk::Box listArea_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label removeErrorLabel_;
  AliveToken alive_;
};

}  // namespace pdv
