/*
 * Words the two refusals of the outgoing queue, each with its own code so that callers can tell a
 * full queue from an oversized item. Neither carries a cause, because the refusal is itself the
 * original error.
 */
#include "core/exceptions/sync_queue_rejected_exception.h"

#include <utility>

namespace pdv {

namespace {

// Integer arithmetic, so a huge size cannot lose precision through a double.
std::int64_t roundedKilobytes(std::int64_t bytes) {
  const bool negative = bytes < 0;
  // Negating in unsigned arithmetic is defined even for the smallest int64, whose positive
  // counterpart does not fit in the signed type.
  const std::uint64_t magnitude =
      negative ? std::uint64_t(0) - static_cast<std::uint64_t>(bytes) : std::uint64_t(bytes);
  // Rounds on the remainder, because adding 512 first could overflow in other integer widths. 1535
  // bytes give 1 KB, 1536 give 2, and -1536 give -2 once the sign is restored; anything under 512
  // shows as 0.
  const std::uint64_t kb = magnitude / 1024 + (magnitude % 1024 >= 512 ? 1 : 0);
  return negative ? -static_cast<std::int64_t>(kb) : static_cast<std::int64_t>(kb);
}

}  // namespace

SyncQueueRejectedException::SyncQueueRejectedException(std::string message, std::string code)
    : AppException("SyncQueueRejectedException", std::move(message), std::move(code), nullptr) {}

SyncQueueRejectedException SyncQueueRejectedException::queueFull(std::string_view resource,
                                                                 std::int64_t pending) {
  return SyncQueueRejectedException("Fila de sincronização cheia (" + std::to_string(pending) +
                                        " itens pendentes); " + std::string(resource) +
                                        " não foi enfileirado",
                                    kQueueFull);
}

SyncQueueRejectedException SyncQueueRejectedException::payloadTooLarge(std::string_view resource,
                                                                       std::int64_t sizeBytes) {
  return SyncQueueRejectedException("Registro de " + std::string(resource) +
                                        " grande demais para a fila (" +
                                        std::to_string(roundedKilobytes(sizeBytes)) + " KB)",
                                    kPayloadTooLarge);
}

}  // namespace pdv
