#pragma once
// What an installer of a companion program (the print client, the fiscal
// signer) reports while it works, and the state its screens show.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace pdv {

struct InstallDownloading {
  std::int64_t received = 0;
  std::optional<std::int64_t> total;  // none when the server did not say
  friend bool operator==(const InstallDownloading&, const InstallDownloading&) = default;
};
struct InstallExtracting {
  friend bool operator==(const InstallExtracting&, const InstallExtracting&) = default;
};
struct InstallDone {
  friend bool operator==(const InstallDone&, const InstallDone&) = default;
};
struct InstallError {
  std::string message;  // for the operator, in Portuguese
  friend bool operator==(const InstallError&, const InstallError&) = default;
};
using InstallProgress =
    std::variant<InstallDownloading, InstallExtracting, InstallDone, InstallError>;

struct InstallIdle {
  friend bool operator==(const InstallIdle&, const InstallIdle&) = default;
};
struct InstallInProgress {
  InstallProgress progress;
  friend bool operator==(const InstallInProgress&, const InstallInProgress&) = default;
};
struct InstallSuccess {
  friend bool operator==(const InstallSuccess&, const InstallSuccess&) = default;
};
struct InstallFailed {
  std::string message;
  friend bool operator==(const InstallFailed&, const InstallFailed&) = default;
};
using InstallState = std::variant<InstallIdle, InstallInProgress, InstallSuccess, InstallFailed>;

}  // namespace pdv
