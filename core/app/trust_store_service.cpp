#include "core/app/trust_store_service.h"

#include <libsoup/soup.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <system_error>

#include "base/error_text.h"
#include "core/logging/logger.h"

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

// Held while a pending bundle is decoded, so a second caller waits for the
// install instead of connecting before it.
std::mutex& pendingMutex() {
  static std::mutex mutex;
  return mutex;
}

std::filesystem::path& pendingFile() {
  static std::filesystem::path file;
  return file;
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
  // make sure the file holds certificates first, to fail loudly instead of
  // trusting nothing. Looking for a PEM block is enough: decoding every
  // certificate twice cost a noticeable part of the start-up.
  std::ifstream in(caFile, std::ios::binary);
  if (!in) {
    throw TrustStoreError("Cannot read " + caFile.string());
  }
  const std::string bundle{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bundle.find("-----BEGIN CERTIFICATE-----") == std::string::npos) {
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

void TrustStoreService::installLater(const std::filesystem::path& caFile) {
  std::lock_guard lock(pendingMutex());
  pendingFile() = caFile;
}

void TrustStoreService::installPending() {
  std::lock_guard lock(pendingMutex());
  if (pendingFile().empty()) {
    return;
  }
  const std::filesystem::path caFile = std::move(pendingFile());
  pendingFile().clear();
  try {
    install(caFile);
  } catch (...) {
    logInstallFailure(std::current_exception());
  }
}

void TrustStoreService::logInstallFailure(std::exception_ptr error) {
  createLogger("AppPlatform")
      ->error("Trust store failed to load {}: {}", kBundledCaAsset,
              errorText(error, "unrecognised exception"));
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
