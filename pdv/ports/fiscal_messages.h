#pragma once
// The operator's sentences for the codes the fiscal operations meet. Codes
// compare exactly (case included); anything unknown gets the general text.

#include <cstdint>
#include <optional>
#include <string>

namespace pdv {

struct FiscalMessages {
  // An error code of the emission call.
  static std::string forErrorCode(const std::optional<std::string>& code);
  // An error code of the cancellation call.
  static std::string forCancellationErrorCode(const std::optional<std::string>& code);
  // The authority's status code of a rejected note.
  static std::string forRejectionCStat(std::optional<std::int64_t> cStat);
};

}  // namespace pdv
