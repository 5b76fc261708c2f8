#include "core/app/global_error_hooks.h"

#include <glib.h>

#include <cstdio>
#include <exception>

#include "base/async/unhandled_error.h"
#include "base/error_text.h"
#include "base/thrown_type_name.h"
#include "core/logging/log_persistence_service.h"

namespace pdv {

namespace {

constexpr const char* kUiErrorPrefix = "UI framework error: ";

void onGlibLog(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer data) {
  g_log_default_handler(domain, level, message, nullptr);
  if ((level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR)) == 0) {
    return;
  }
  auto* service = static_cast<LogPersistenceService*>(data);
  const std::string text = message != nullptr ? message : "";
  const std::string source = domain != nullptr ? std::string(domain) + ": " : std::string();
  service->addStructuredEvent(text, kUiErrorPrefix + source + text);
}

}  // namespace

void installAsyncErrorHook(LogPersistenceService& service) {
  setUnhandledTaskErrorHandler([&service](std::exception_ptr error) {
    std::string text = errorText(error, "");
    if (text.empty()) {
      const std::string type = thrownTypeName(error);
      text = type.empty() ? "unrecognised exception" : "exception of type " + type;
    }
    service.addStructuredEvent(text, "Unhandled exception: " + text);
  });
}

void installUiErrorHook(LogPersistenceService& service) {
  g_log_set_default_handler(onGlibLog, &service);
}

void reportUiFrameworkError(LogPersistenceService& service, const std::string& description,
                            const std::string& errorText) {
  std::fprintf(stderr, "%s%s\n", kUiErrorPrefix, description.c_str());
  service.addStructuredEvent(errorText, kUiErrorPrefix + description);
}

}  // namespace pdv
