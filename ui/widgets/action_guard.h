#pragma once
// Gives a button that starts a slow action a busy flag: while the action
// runs the button has no callback (the builder draws it disabled, perhaps
// with a spinner) and a second press does nothing.

#include <gtkmm.h>

#include <exception>
#include <functional>
#include <optional>
#include <string_view>

#include "base/async/alive_token.h"
#include "base/async/task.h"

namespace pdv {

class ActionGuard : public Gtk::Box {
 public:
  using Action = std::function<Task<void>()>;
  using Callback = std::function<void()>;
  // None while busy: the caller then gives its button no callback.
  using Guard = std::function<std::optional<Callback>(Action)>;
  // Returns the view to show, made with Gtk::manage.
  using Builder = std::function<Gtk::Widget*(bool busy, const Guard& guard)>;
  // Where an action's error goes; the default logs it with its context.
  using ErrorReporter = std::function<void(std::exception_ptr error, std::string_view context)>;

  explicit ActionGuard(Builder builder, ErrorReporter reporter = {});
  ~ActionGuard() override;

  bool busy() const { return busy_; }
  Gtk::Widget* content() { return content_; }

  static void logError(std::exception_ptr error, std::string_view context);

 private:
  static Task<void> runGuarded(ActionGuard* self, AliveToken::Guard alive, Action action,
                               ErrorReporter reporter);
  void press(const Action& action);
  void setBusy(bool busy);
  void rebuild();

  Builder builder_;
  ErrorReporter reporter_;
  bool busy_ = false;
  Gtk::Widget* content_ = nullptr;
  sigc::connection pendingRebuild_;
  AliveToken alive_;
};

}  // namespace pdv
