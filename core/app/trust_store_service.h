#pragma once

#include <gio/gio.h>

#include <exception>
#include <filesystem>
#include <stdexcept>

typedef struct _SoupSession SoupSession;

namespace pdv {

class TrustStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The trusted root certificates of every TLS connection the process makes:
// the CA bundle delivered with the application, as a GTlsDatabase. install()
// makes it GIO's default database, which every libsoup session without a
// database of its own uses; applyTo() sets it on a session explicitly.
class TrustStoreService {
 public:
  // The bundle's asset name, as support and the logs know it.
  static constexpr const char* kBundledCaAsset = "packages/corvel_core/assets/ca/cacert.pem";

  TrustStoreService() = delete;

  // Where the installed application keeps the bundle: assets/ca/cacert.pem
  // beside the executable.
  static std::filesystem::path bundledCaFile();

  // A new database of the certificates in `caFile` (a PEM bundle); the
  // caller owns the reference. Throws TrustStoreError when the file cannot
  // be read or holds no certificate.
  static GTlsDatabase* load(const std::filesystem::path& caFile);

  // Loads `caFile` and makes it the process-wide default database. On
  // failure throws and leaves the previous default (the system roots).
  static void install(const std::filesystem::path& caFile);

  // The database install() set, or nullptr.
  static GTlsDatabase* installed();

  // Remembers `caFile` for installPending() instead of decoding it now:
  // decoding the bundle is a noticeable part of the start-up, and nothing
  // connects before the first frame.
  static void installLater(const std::filesystem::path& caFile);

  // Installs the file installLater() remembered, once. A bundle that cannot
  // be used is logged and leaves the previous default (the system roots).
  // Nothing to do when nothing is pending. Every request and socket of the
  // application calls it before libsoup connects: a session takes GIO's
  // default database with its first connection, and must never take the one
  // before the bundle.
  static void installPending();

  // Logs a bundle that could not be installed (the system roots stay): one
  // line for the start-up's install and a deferred one alike.
  static void logInstallFailure(std::exception_ptr error);

  // Sets `database` (default: the installed one; nothing to do when none)
  // as the session's "tls-database".
  static void applyTo(SoupSession* session, GTlsDatabase* database = nullptr);
};

}  // namespace pdv
