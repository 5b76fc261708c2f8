// Small helpers every plug-in uses to answer on its channel.
#pragma once

#include <boost/json.hpp>
#include <string>
#include <string_view>

#include "launcher/engine/engine.h"

// C linkage keeps the registration functions' names unmangled.
#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace tovalin {

// Sends {"ok":value}; a nullptr value gives {"ok":null}. The text is a local string, so the
// callback may use the pointer only during the call.
inline void replyOk(EngineReplyFn reply, void* data, const boost::json::value& value) {
  boost::json::object out;
  out["ok"] = value;
  const std::string text = boost::json::serialize(out);
  reply(text.c_str(), data);
}

// Sends, for example, {"error":{"code":"argument_error","message":"bad path"}}, with the same
// lifetime for the text.
inline void replyError(EngineReplyFn reply, void* data, std::string_view code,
                       std::string_view message) {
  boost::json::object error;
  error["code"] = code;
  error["message"] = message;
  boost::json::object out;
  out["error"] = std::move(error);
  const std::string text = boost::json::serialize(out);
  reply(text.c_str(), data);
}

inline void replyNotImplemented(EngineReplyFn reply, void* data, std::string_view method) {
  replyError(reply, data, "not_implemented", std::string("Unknown method ") + std::string(method));
}

// The arguments as an object; anything else reads as an empty object.
inline boost::json::object parseArgs(const char* json) {
  boost::system::error_code ec;
  // A null pointer is parsed as JSON null, which is no object and so gives an empty one. The
  // error-code overload reports malformed text without throwing.
  boost::json::value value = boost::json::parse(json ? json : "null", ec);
  if (ec || !value.is_object()) {
    return {};
  }
  return value.as_object();
}

// A missing key and a value of another type both give "", so callers can't tell them from an empty
// string.
inline std::string stringArg(const boost::json::object& args, std::string_view key) {
  const auto* value = args.if_contains(key);
  return value && value->is_string() ? std::string(value->as_string()) : std::string();
}

// Fractions are cut towards zero, 1500.9 to 1500; a string such as "12" gives the fallback.
inline long long intArg(const boost::json::object& args, std::string_view key, long long fallback) {
  const auto* value = args.if_contains(key);
  if (value && value->is_int64()) {
    return value->as_int64();
  }
  if (value && value->is_double()) {
    return static_cast<long long>(value->as_double());
  }
  return fallback;
}

inline GtkWindow* windowOf(EngineRegistrar* registrar) {
  GtkWidget* view = engine_registrar_get_view(registrar);
  GtkWidget* top = view ? gtk_widget_get_toplevel(view) : nullptr;
  // For a view outside any window, the toplevel is just its topmost ancestor, hence the type
  // check.
  return top && GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

}  // namespace tovalin
