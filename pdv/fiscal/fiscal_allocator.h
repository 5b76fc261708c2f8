#pragma once
// NFC-e numbers of this terminal. A number is reserved before anything is
// asked of the server or the fiscal signer: a "pending" fiscal document of
// the order, written to the snapshot at once so that a reserved number
// survives a crash. The series and the next number are two preferences.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "base/async/async_chain.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/fiscal/fiscal_document_model.h"

namespace spdlog {
class logger;
}

namespace pdv {

class CacheSnapshotService;
class FiscalDocumentRepository;
class PreferencesService;

// Ids and codes of the numbering; stateless.
struct FiscalNumbering {
  // The document id of a number: a version-5 UUID in the RFC 4122 OID
  // name space of "<storeId>:<serie>:<nNf>", the same on every terminal.
  static std::string documentIdFor(std::int64_t nNf, std::int64_t serie, std::string_view storeId);
  // The note's random 8-digit code (c_nf), never nNf nor nNf + 1, drawn
  // without modulo bias from the secure random source.
  static std::string generateCNf(std::int64_t nNf);
  // The same from `draw` (4 random bytes as an unsigned integer).
  static std::string generateCNfWith(std::int64_t nNf, const std::function<std::uint32_t()>& draw);
};

enum class FiscalAllocationFailure { noSerie, noStartingNumber };

// What the emission tells the operator.
std::string fiscalAllocationFailureText(FiscalAllocationFailure failure);

struct FiscalAllocationResult {
  std::variant<FiscalDocumentModel, FiscalAllocationFailure> value;

  const FiscalDocumentModel* document() const { return std::get_if<FiscalDocumentModel>(&value); }
  std::optional<FiscalAllocationFailure> failure() const;
};

// Reservation, release and abandon run one at a time, in call order: the
// counter is read, the document staged and the counter saved with no other
// of them in between, so two orders never get one number.
class FiscalAllocator {
 public:
  static constexpr std::string_view kSnapshotGroup = "transactions";

  FiscalAllocator(std::shared_ptr<FiscalDocumentRepository> documents,
                  std::shared_ptr<CacheSnapshotService> snapshots,
                  std::shared_ptr<PreferencesService> preferences);

  // The order's open reservation, or a new number.
  Task<FiscalAllocationResult> allocate(std::string orderId, std::string storeId,
                                        std::string tenantId);
  // Always a new number.
  Task<FiscalAllocationResult> allocateSubstitute(std::string orderId, std::string storeId,
                                                  std::string tenantId);
  // Gives a number back after the server stored nothing; the counter goes
  // back only when it still points right after it.
  Task<void> release(FiscalDocumentModel document);
  // Drops a reservation whose number another order holds; the counter
  // stays.
  Task<void> abandon(FiscalDocumentModel document);

  // What a queued operation needs, kept alive until it has run.
  struct State;

 private:
  std::shared_ptr<State> state_;
  std::shared_ptr<AsyncChain> chain_;
};

extern const Provider<std::shared_ptr<FiscalAllocator>> fiscalAllocatorProvider;

struct FiscalNumberingPreferences {
  std::optional<std::int64_t> nextNumber{};
  std::optional<std::int64_t> serie{};
  friend bool operator==(const FiscalNumberingPreferences&,
                         const FiscalNumberingPreferences&) = default;
};
// Not rebuilt by itself: whoever changes the preferences invalidates it.
extern const FutureProvider<FiscalNumberingPreferences> fiscalNumberingProvider;

}  // namespace pdv
