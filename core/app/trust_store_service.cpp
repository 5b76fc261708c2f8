#include "core/app/trust_store_service.h"

#include <libsoup/soup.h>
#include <unistd.h>

#include <fstream>
#include <future>
#include <iterator>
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

namespace {

// The file database itself accepts an empty or missing file silently, so
// make sure the file holds certificates first, to fail loudly instead of
// trusting nothing. Looking for a PEM block is enough: decoding every
// certificate twice cost a noticeable part of the start-up.
void requireCaCertificateBlock(const std::filesystem::path& caFile) {
  std::ifstream in(caFile, std::ios::binary);
  if (!in) {
    throw TrustStoreError("Cannot read " + caFile.string());
  }
  const std::string bundle{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bundle.find("-----BEGIN CERTIFICATE-----") == std::string::npos) {
    throw TrustStoreError(caFile.string() + " holds no certificate");
  }
}

GTlsDatabase* openCaFileDatabase(const std::filesystem::path& caFile);

// The decoding beginInstall() started; a future of std::async waits for its
// worker when it goes away, so a start-up that never finishes the install
// does not leave a thread running into the exit.
std::future<GTlsDatabase*>& pendingTrustStoreInstall() {
  static std::future<GTlsDatabase*> pending;
  return pending;
}

void makeDefaultTrustStore(GTlsDatabase* database) {
  std::lock_guard lock(installMutex());
  g_tls_backend_set_default_database(g_tls_backend_get_default(), database);
  if (installedDatabase() != nullptr) {
    g_object_unref(installedDatabase());
  }
  installedDatabase() = database;
}

}  // namespace

GTlsDatabase* TrustStoreService::load(const std::filesystem::path& caFile) {
  requireCaCertificateBlock(caFile);
  return openCaFileDatabase(caFile);
}

namespace {

GTlsDatabase* openCaFileDatabase(const std::filesystem::path& caFile) {
  GError* error = nullptr;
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

}  // namespace

void TrustStoreService::install(const std::filesystem::path& caFile) {
  makeDefaultTrustStore(load(caFile));
}

void TrustStoreService::beginInstall(const std::filesystem::path& caFile) {
  requireCaCertificateBlock(caFile);
  // The back end is a GIO module: it is loaded here, on the calling thread,
  // so the worker only decodes certificates and never opens a module.
  g_tls_backend_get_default();
  auto& pending = pendingTrustStoreInstall();
  if (pending.valid()) {
    // An earlier start not finished: its result is replaced.
    try {
      g_object_unref(pending.get());
    } catch (const TrustStoreError&) {
    }
  }
  try {
    pending = std::async(std::launch::async, openCaFileDatabase, caFile);
  } catch (const std::system_error&) {
    // No thread to spare: decode here instead.
    std::promise<GTlsDatabase*> now;
    try {
      now.set_value(openCaFileDatabase(caFile));
    } catch (...) {
      now.set_exception(std::current_exception());
    }
    pending = now.get_future();
  }
}

void TrustStoreService::finishInstall() {
  auto& pending = pendingTrustStoreInstall();
  if (!pending.valid()) {
    return;
  }
  makeDefaultTrustStore(pending.get());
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
