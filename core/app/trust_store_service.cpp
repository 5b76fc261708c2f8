#include "core/app/trust_store_service.h"

#include <libsoup/soup.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <system_error>

namespace pdv {

namespace {

std::mutex& installMutex() {
  static std::mutex mutex;
  return mutex;
}

// One reference kept for the life of the process, like GIO's own default.
GTlsDatabase*& installedDatabase() {
  static GTlsDatabase* database = nullptr;
  return database;
}

std::filesystem::path executableDir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    return std::filesystem::current_path();
  }
  return exe.parent_path();
}

}  // namespace

std::filesystem::path TrustStoreService::bundledCaFile() {
  return executableDir() / "assets" / "ca" / "cacert.pem";
}

GTlsDatabase* TrustStoreService::load(const std::filesystem::path& caFile) {
  GError* error = nullptr;
  // The file database itself accepts an empty or missing file silently, so
  // read the certificates first to fail loudly instead of trusting nothing.
  GList* certificates = g_tls_certificate_list_new_from_file(caFile.c_str(), &error);
  if (error != nullptr) {
    std::string text = error->message;
    g_error_free(error);
    throw TrustStoreError("Cannot read " + caFile.string() + ": " + text);
  }
  const bool empty = certificates == nullptr;
  g_list_free_full(certificates, g_object_unref);
  if (empty) {
    throw TrustStoreError(caFile.string() + " holds no certificate");
  }
  GTlsDatabase* database = g_tls_file_database_new(caFile.c_str(), &error);
  if (database == nullptr) {
    std::string text = error != nullptr ? error->message : "unknown error";
    if (error != nullptr) {
      g_error_free(error);
    }
    throw TrustStoreError("Cannot load " + caFile.string() + ": " + text);
  }
  return database;
}

void TrustStoreService::install(const std::filesystem::path& caFile) {
  GTlsDatabase* database = load(caFile);
  std::lock_guard lock(installMutex());
  g_tls_backend_set_default_database(g_tls_backend_get_default(), database);
  if (installedDatabase() != nullptr) {
    g_object_unref(installedDatabase());
  }
  installedDatabase() = database;
}

GTlsDatabase* TrustStoreService::installed() {
  std::lock_guard lock(installMutex());
  return installedDatabase();
}

void TrustStoreService::applyTo(SoupSession* session, GTlsDatabase* database) {
  if (database == nullptr) {
    database = installed();
  }
  if (session == nullptr || database == nullptr) {
    return;
  }
  soup_session_set_tls_database(session, database);
}

}  // namespace pdv
