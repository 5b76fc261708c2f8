/*
 * Stores, looks up and clears secrets through libsecret's asynchronous calls. Each operation makes
 * a completer, takes its task, and passes a heap copy of the completer to libsecret as callback
 * data; the callback finishes the request and completes or fails the task. Entries are found by
 * their attributes, an application id and usually a key. Results arrive only while the default
 * main context is being run.
 */
#include "core/store/libsecret_secret_store.h"

#include <libsecret/secret.h>

#include <memory>

namespace pdv {

namespace {

// Static, so the pointer stays valid for requests still under way after the calling function has
// returned. The null name ends the attribute list.
const SecretSchema* schema() {
  static const SecretSchema kSchema = {LibsecretSecretStore::kSchemaName,
                                       SECRET_SCHEMA_NONE,
                                       {
                                           {"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                           {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                           {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       },
                                       0,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr};
  return &kSchema;
}

using AttributeTable = std::unique_ptr<GHashTable, decltype(&g_hash_table_unref)>;

// The table borrows the strings; they must outlive the call that copies them.
AttributeTable attributes(const std::string& applicationId, const std::string* key) {
  // No destroy functions are given, so freeing the table leaves the borrowed strings alone. The
  // const_casts only satisfy GLib's untyped pointers.
  AttributeTable table(g_hash_table_new(g_str_hash, g_str_equal), &g_hash_table_unref);
  g_hash_table_insert(table.get(), const_cast<char*>("application"),
                      const_cast<char*>(applicationId.c_str()));
  // Without a key the table holds just the application, which matches each of its entries;
  // removeAll relies on this.
  if (key != nullptr) {
    g_hash_table_insert(table.get(), const_cast<char*>("key"), const_cast<char*>(key->c_str()));
  }
  return table;
}

// Takes ownership of the error and frees it, so callers must not touch it afterwards. The message
// is copied first; a null error yields the bare operation text.
std::exception_ptr toError(GError* error, const char* operation) {
  std::string text = std::string("Secret service ") + operation + " failed";
  if (error != nullptr) {
    text += ": ";
    text += error->message != nullptr ? error->message : "unknown error";
    g_error_free(error);
  }
  return std::make_exception_ptr(SecretStoreError(text));
}

// A C callback receives only a raw pointer and runs after the caller's locals are gone, hence the
// heap copy. The callback must wrap it in a unique_ptr exactly once, or it leaks or is freed
// twice.
template <class T>
Completer<T>* heapCompleter(const Completer<T>& completer) {
  return new Completer<T>(completer);
}

}  // namespace

LibsecretSecretStore::LibsecretSecretStore(std::string applicationId)
    : applicationId_(std::move(applicationId)) {}

Task<void> LibsecretSecretStore::write(std::string key, std::string value) {
  Completer<void> completer;
  Task<void> task = completer.task();
  const auto table = attributes(applicationId_, &key);
  // The label is what keyring tools display; lookups go by the attributes. It contains the key but
  // never the secret.
  const std::string label = "Corvel PDV: " + key;
  // Storing with the same attributes replaces the earlier secret rather than adding a second
  // entry.
  secret_password_storev(
      schema(), table.get(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr,
      [](GObject*, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Completer<void>> done(static_cast<Completer<void>*>(data));
        GError* error = nullptr;
        if (secret_password_store_finish(result, &error)) {
          done->complete();
        } else {
          done->fail(toError(error, "store"));
        }
      },
      heapCompleter(completer));
  return task;
}

Task<std::optional<std::string>> LibsecretSecretStore::read(std::string key) {
  Completer<std::optional<std::string>> completer;
  auto task = completer.task();
  const auto table = attributes(applicationId_, &key);
  secret_password_lookupv(
      schema(), table.get(), nullptr,
      [](GObject*, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Completer<std::optional<std::string>>> done(
            static_cast<Completer<std::optional<std::string>>*>(data));
        GError* error = nullptr;
        gchar* secret = secret_password_lookup_finish(result, &error);
        // A null secret alone is ambiguous: it comes back both on failure and when nothing
        // matches. The error has to be tested first, so that a missing entry completes with
        // nothing instead of failing.
        if (error != nullptr) {
          done->fail(toError(error, "lookup"));
          return;
        }
        if (secret == nullptr) {
          done->complete(std::nullopt);
          return;
        }
        // Copied before the release, since secret_password_free wipes the memory as well as
        // freeing it.
        std::string value(secret);
        secret_password_free(secret);
        done->complete(std::move(value));
      },
      heapCompleter(completer));
  return task;
}

namespace {

// Shared by remove and removeAll; a null key widens the match to the whole application.
Task<void> clearMatching(const std::string& applicationId, const std::string* key) {
  Completer<void> completer;
  Task<void> task = completer.task();
  const auto table = attributes(applicationId, key);
  secret_password_clearv(
      schema(), table.get(), nullptr,
      [](GObject*, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Completer<void>> done(static_cast<Completer<void>*>(data));
        GError* error = nullptr;
        // The returned flag is ignored because it is also false when nothing matched. Only a set
        // error counts as failure, so removing an absent key succeeds.
        secret_password_clear_finish(result, &error);
        if (error != nullptr) {
          done->fail(toError(error, "clear"));
        } else {
          done->complete();
        }
      },
      heapCompleter(completer));
  return task;
}

}  // namespace

Task<void> LibsecretSecretStore::remove(std::string key) {
  return clearMatching(applicationId_, &key);
}

Task<void> LibsecretSecretStore::removeAll() {
  return clearMatching(applicationId_, nullptr);
}

}  // namespace pdv
