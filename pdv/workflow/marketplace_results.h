#pragma once
// What the marketplace remote calls give back to the screens.

#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "core/sync/rpc_result.h"

namespace pdv {

// The outcome of an answer to an iFood dispute.
struct DisputeActionResult {
  bool ok = false;
  std::optional<std::string> message;  // the failure's readable message
  std::optional<std::string> code;     // the failure code of the remote call

  static DisputeActionResult from(const RpcResult& result);

  friend bool operator==(const DisputeActionResult&, const DisputeActionResult&) = default;
};

// One evidence image of a dispute.
struct DisputeImageEntry {
  std::optional<Bytes> bytes;  // none when the reply had none or it did not decode
  std::optional<std::string> error;

  friend bool operator==(const DisputeImageEntry&, const DisputeImageEntry&) = default;
};

struct DisputeImagesResult {
  std::vector<DisputeImageEntry> images;
  std::optional<std::string> error;

  friend bool operator==(const DisputeImagesResult&, const DisputeImagesResult&) = default;
};

}  // namespace pdv
