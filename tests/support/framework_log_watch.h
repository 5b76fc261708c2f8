#pragma once
// What GLib, GTK, ATK and the other libraries log at warning level or worse
// while a watch lives. The application records such messages as framework
// errors (installUiErrorHook), so a screen test fails on any of them.

#include <glib.h>

#include <string>
#include <vector>

namespace pdv::test {

class FrameworkLogWatch {
 public:
  // The handler in place keeps getting every message; `forwardData` is the
  // data it was installed with (the log service for the application's own
  // hook, none for GLib's default).
  explicit FrameworkLogWatch(gpointer forwardData = nullptr) : forwardData_(forwardData) {
    forward_ = g_log_set_default_handler(&FrameworkLogWatch::record, this);
  }
  ~FrameworkLogWatch() { g_log_set_default_handler(forward_, forwardData_); }
  FrameworkLogWatch(const FrameworkLogWatch&) = delete;
  FrameworkLogWatch& operator=(const FrameworkLogWatch&) = delete;

  // "domain: message" of each warning, critical or error, in order.
  const std::vector<std::string>& seen() const { return seen_; }

 private:
  static void record(const gchar* domain, GLogLevelFlags level, const gchar* message,
                     gpointer self) {
    auto* watch = static_cast<FrameworkLogWatch*>(self);
    if ((level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) != 0) {
      watch->seen_.push_back(std::string(domain != nullptr ? domain : "") + ": " +
                             (message != nullptr ? message : ""));
    }
    watch->forward_(domain, level, message, watch->forwardData_);
  }

  gpointer forwardData_;
  GLogFunc forward_ = nullptr;
  std::vector<std::string> seen_;
};

}  // namespace pdv::test
