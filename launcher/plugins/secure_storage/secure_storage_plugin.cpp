// The desktop's secret service (libsecret). Entries carry this application's
// schema and "application" attribute, so clearing never touches other
// programs' secrets.
#include <libsecret/secret.h>

#include <cstring>

#include "launcher/plugins/plugin_support.h"

namespace {

// Value of the "application" attribute on each entry written, looked up or cleared here, and also
// the start of the label.
constexpr const char* kApplication = "com.corvel.pdv";

// The schema is static so that its address stays valid for requests still running after handle has
// returned. The null name ends the attribute list. Stored entries are found again by these
// attribute names, so renaming one would hide what was saved before.
const SecretSchema* schema() {
  static const SecretSchema value = {"com.corvel.pdv.Secret",
                                     SECRET_SCHEMA_NONE,
                                     {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                      {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                      {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                     0,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr};
  return &value;
}

// Keeps the reply function and its data until libsecret calls back. The completion callback that
// receives it replies once and deletes it.
struct Pending {
  EngineReplyFn reply;
  void* data;
};

// Takes over both arguments: it replies, then frees the error and the pending request. Callers
// must return straight after it and touch neither again.
void finishFailure(Pending* pending, GError* error) {
  tovalin::replyError(pending->reply, pending->data, "secret_service", error->message);
  g_error_free(error);
  delete pending;
}

void stored(GObject*, GAsyncResult* result, gpointer user) {
  auto* pending = static_cast<Pending*>(user);
  GError* error = nullptr;
  secret_password_store_finish(result, &error);
  if (error) {
    finishFailure(pending, error);
    return;
  }
  tovalin::replyOk(pending->reply, pending->data, nullptr);
  delete pending;
}

void looked_up(GObject*, GAsyncResult* result, gpointer user) {
  auto* pending = static_cast<Pending*>(user);
  GError* error = nullptr;
  // Null without an error means that no entry matches. The caller then gets null, while a stored
  // empty text comes back as an empty string, so the two can be told apart.
  gchar* value = secret_password_lookup_finish(result, &error);
  if (error) {
    finishFailure(pending, error);
    return;
  }
  boost::json::value out = nullptr;
  if (value) {
    // The JSON value makes its own copy of the text, which is why the secret can be released on
    // the next line. It needs libsecret's own free function, not g_free.
    out = value;
    secret_password_free(value);
  }
  tovalin::replyOk(pending->reply, pending->data, out);
  delete pending;
}

void cleared(GObject*, GAsyncResult* result, gpointer user) {
  auto* pending = static_cast<Pending*>(user);
  GError* error = nullptr;
  // The returned flag only says whether something was removed. It is ignored, so deleting a key
  // that does not exist succeeds like any other delete; only `error` counts as failure.
  secret_password_clear_finish(result, &error);
  if (error) {
    finishFailure(pending, error);
    return;
  }
  tovalin::replyOk(pending->reply, pending->data, nullptr);
  delete pending;
}

void handle(const char* method, const char* args, EngineReplyFn reply, void* data, void*) {
  const auto object = tovalin::parseArgs(args);
  // Read for every method, although "deleteAll" makes no use of it. Without a pending callback of
  // its own, an unknown method has to clean up in the last branch.
  const std::string key = tovalin::stringArg(object, "key");
  auto* pending = new Pending{reply, data};
  if (std::strcmp(method, "write") == 0) {
    const std::string value = tovalin::stringArg(object, "value");
    const std::string label = std::string(kApplication) + " " + key;
    // Attributes follow as name and value pairs closed by a null pointer. With the key "token" the
    // label is "com.corvel.pdv token". libsecret copies the texts before it returns, so the local
    // strings may end with this function while the request is still running.
    secret_password_store(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(),
                          nullptr, stored, pending, "application", kApplication, "key", key.c_str(),
                          nullptr);
  } else if (std::strcmp(method, "read") == 0) {
    secret_password_lookup(schema(), nullptr, looked_up, pending, "application", kApplication,
                           "key", key.c_str(), nullptr);
  } else if (std::strcmp(method, "delete") == 0) {
    secret_password_clear(schema(), nullptr, cleared, pending, "application", kApplication, "key",
                          key.c_str(), nullptr);
  } else if (std::strcmp(method, "deleteAll") == 0) {
    // Leaving out the "key" attribute widens the match from a single entry to all those of this
    // application.
    secret_password_clear(schema(), nullptr, cleared, pending, "application", kApplication,
                          nullptr);
  } else {
    // No request was started, so no callback will come to free this.
    delete pending;
    tovalin::replyNotImplemented(reply, data, method);
  }
}

}  // namespace

PLUGIN_EXPORT void secure_storage_plugin_register_with_registrar(EngineRegistrar* registrar) {
  engine_registrar_set_channel(registrar, "secure_storage", handle, nullptr, nullptr);
}
