/*
 * Each public call on the allocator binds its arguments and the shared state into a function that
 * the chain runs in its turn. An allocation checks that a series is set, may return the order's
 * open reservation, and otherwise picks a number, stages a document under an id computed from it,
 * moves the counter on and flushes the snapshot. Release and abandon undo a reservation by
 * removing that document; release can also step the counter back. The stored documents and the
 * counter preference have to agree, so both are consulted when a number is picked.
 */
#include "pdv/fiscal/fiscal_allocator.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "base/crypto/secure_random.h"
#include "base/crypto/uuid.h"
#include "core/data/cache_snapshot_service.h"
#include "core/logging/logger.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/fiscal_document_repository.h"
#include "core/store/preferences_service.h"
#include "core/sync/sync_orchestrator_providers.h"

namespace pdv {

namespace {

// Codes run from 0 to 99,999,999, which is what eight decimal digits can hold.
constexpr std::uint64_t kCNfRange = 100'000'000;

std::uint32_t secureRandomWord() {
  std::array<std::uint8_t, 4> bytes{};
  fillSecureRandom(bytes);
  // The first byte becomes the highest: 1, 2, 3, 4 gives 0x01020304. The casts come before the
  // shifts because a bare byte is promoted to signed int, where 128 or more shifted by 24 no
  // longer fits as a positive value.
  return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
         static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

}  // namespace

std::string FiscalNumbering::documentIdFor(std::int64_t nNf, std::int64_t serie,
                                           std::string_view storeId) {
  // The same number, series and store give the same id, so looking up a computed id tells whether
  // the number is taken. Changing this text would cut the link to documents already stored under
  // ids built from it.
  return uuidV5(kUuidNamespaceOid,
                std::string(storeId) + ":" + std::to_string(serie) + ":" + std::to_string(nNf));
}

std::string FiscalNumbering::generateCNf(std::int64_t nNf) {
  return generateCNfWith(nNf, &secureRandomWord);
}

std::string FiscalNumbering::generateCNfWith(std::int64_t nNf,
                                             const std::function<std::uint32_t()>& draw) {
  // Draws until a value passes both tests, so `draw` has to vary: a source that keeps returning
  // one rejected value would loop forever.
  for (;;) {
    // Held in 64 bits because the sum in the test below can reach 4,300,000,000, more than 32 bits
    // can hold. Only 42 full runs of 100,000,000 fit in 2^32, so a draw of 4,200,000,000 or above
    // is rejected, while 4,199,999,999 passes and gives 99,999,999.
    const std::uint64_t r = draw();
    const std::uint64_t v = r % kCNfRange;
    // The last, incomplete run of the range would favour small codes.
    if (r - v + kCNfRange > (std::uint64_t{1} << 32)) {
      continue;
    }
    if (static_cast<std::int64_t>(v) == nNf || static_cast<std::int64_t>(v) == nNf + 1) {
      continue;
    }
    // Eight digits and the terminating zero. Small values keep their leading zeros: a draw of
    // 100,000,007 leaves 7, written as "00000007".
    char text[9];
    std::snprintf(text, sizeof text, "%08llu", static_cast<unsigned long long>(v));
    return text;
  }
}

std::string fiscalAllocationFailureText(FiscalAllocationFailure failure) {
  switch (failure) {
    case FiscalAllocationFailure::noSerie:
      return "Este caixa não tem série cadastrada. Ajustes → Emissão de NFC-e.";
    case FiscalAllocationFailure::noStartingNumber:
      // Leaves the switch for the return below it, which also gives the function a result for a
      // value outside the enumeration.
      break;
  }
  return "Informe de que número a série continua. Ajustes → Emissão de NFC-e.";
}

std::optional<FiscalAllocationFailure> FiscalAllocationResult::failure() const {
  if (const auto* failed = std::get_if<FiscalAllocationFailure>(&value)) {
    return *failed;
  }
  return std::nullopt;
}

struct FiscalAllocator::State {
  std::shared_ptr<FiscalDocumentRepository> documents{};
  std::shared_ptr<CacheSnapshotService> snapshots{};
  std::shared_ptr<PreferencesService> preferences{};
  std::shared_ptr<spdlog::logger> logger = createLogger("FiscalAllocator");
};

namespace {

using AllocatorState = std::shared_ptr<FiscalAllocator::State>;

// Does nothing without a snapshot service; the reservation then lives only in the repository and
// the counter preference.
Task<void> flushFiscalSnapshot(AllocatorState state) {
  if (state->snapshots) {
    co_await state->snapshots->flushGroup(FiscalAllocator::kSnapshotGroup);
  }
}

Task<FiscalAllocationResult> reserveNextNumber(AllocatorState state, std::string orderId,
                                               std::int64_t serie, std::string storeId,
                                               std::string tenantId) {
  const std::optional<std::int64_t> counter = state->preferences->getFiscalNextNumber();
  const std::optional<std::int64_t> highest = state->documents->highestNumber(serie);
  // With neither a counter nor a stored document of the series there is nothing to continue from,
  // and starting at 1 could repeat numbers issued elsewhere, so the operator has to supply one.
  if (!counter && !highest) {
    co_return FiscalAllocationResult{FiscalAllocationFailure::noStartingNumber};
  }
  // The larger source wins, so a counter that lags behind the documents cannot hand out a used
  // number. Counter 120 with highest 125 gives 126; counter 130 with highest 125 gives 130; no
  // counter with highest 125 gives 126.
  std::int64_t number = std::max(counter.value_or(0), highest.value_or(0) + 1);
  std::string id = FiscalNumbering::documentIdFor(number, serie, storeId);
  // Above every stored number of the series, the id is free; were it not,
  // staging would overwrite another order's reservation.
  while (state->documents->getById(id)) {
    state->logger->error("Número {} da série {} já tem documento; reservando o seguinte", number,
                         serie);
    ++number;
    id = FiscalNumbering::documentIdFor(number, serie, storeId);
  }
  auto staged = state->documents->stagePending(std::move(id), number, std::move(orderId), serie,
                                               std::move(storeId), std::move(tenantId));
  // Saved only after staging, so a staging that throws leaves the counter where it was. The flush
  // comes last and is awaited, so the caller gets the number only once the flush has finished.
  state->preferences->saveFiscalNextNumber(number + 1);
  co_await flushFiscalSnapshot(state);
  co_return FiscalAllocationResult{*staged};
}

Task<FiscalAllocationResult> allocateInTurn(AllocatorState state, std::string orderId,
                                            std::string storeId, std::string tenantId, bool reuse) {
  // Checked before the order's open reservation is looked up, so an unset series fails the call
  // even when the order already holds a number.
  const std::optional<std::int64_t> serie = state->preferences->getFiscalSerie();
  if (!serie) {
    co_return FiscalAllocationResult{FiscalAllocationFailure::noSerie};
  }
  if (reuse) {
    // Repeating an emission for the same order gets its earlier number back instead of using up
    // another. allocateSubstitute skips this step.
    if (auto open = state->documents->openForOrder(orderId)) {
      co_return FiscalAllocationResult{*open};
    }
  }
  co_return co_await reserveNextNumber(state, std::move(orderId), *serie, std::move(storeId),
                                       std::move(tenantId));
}

Task<void> releaseInTurn(AllocatorState state, FiscalDocumentModel document) {
  // Document 50 with the counter at 51 puts the counter back to 50, to be given out again. At 53,
  // later numbers have been handed out and stepping back would repeat them. An unset counter
  // compares unequal and also takes the other branch.
  if (state->preferences->getFiscalNextNumber() == document.nNf + 1) {
    state->preferences->saveFiscalNextNumber(document.nNf);
  } else {
    // A gap in the numbering that the authority must be told of.
    state->logger->error("Contador já avançou além de {}; número não devolvido (série {})",
                         document.nNf, document.serie);
  }
  // Removed in both cases. Left in the repository, the document would still count towards the
  // highest number and keep the returned one from being reused.
  state->documents->store().removeByIds({document.id});
  co_await flushFiscalSnapshot(state);
}

Task<void> abandonInTurn(AllocatorState state, FiscalDocumentModel document) {
  auto stored = state->documents->getById(document.id);
  // The id comes from number, series and store, not from the order, so the entry under it may
  // belong to another order. Removing it without comparing the orders would drop that order's
  // reservation.
  if (!stored || stored->orderId != document.orderId) {
    co_return;
  }
  state->documents->store().removeByIds({document.id});
  co_await flushFiscalSnapshot(state);
}

}  // namespace

FiscalAllocator::FiscalAllocator(std::shared_ptr<FiscalDocumentRepository> documents,
                                 std::shared_ptr<CacheSnapshotService> snapshots,
                                 std::shared_ptr<PreferencesService> preferences)
    : state_(std::make_shared<State>(State{.documents = std::move(documents),
                                           .snapshots = std::move(snapshots),
                                           .preferences = std::move(preferences)})),
      chain_(std::make_shared<AsyncChain>()) {}

Task<FiscalAllocationResult> FiscalAllocator::allocate(std::string orderId, std::string storeId,
                                                       std::string tenantId) {
  // The bound function owns the moved strings and a share of the state, so a queued call does not
  // depend on the caller's variables. The final `true` allows reuse of an open reservation.
  return chain_->run(std::bind_front(&allocateInTurn, state_, std::move(orderId),
                                     std::move(storeId), std::move(tenantId), true));
}

Task<FiscalAllocationResult> FiscalAllocator::allocateSubstitute(std::string orderId,
                                                                 std::string storeId,
                                                                 std::string tenantId) {
  return chain_->run(std::bind_front(&allocateInTurn, state_, std::move(orderId),
                                     std::move(storeId), std::move(tenantId), false));
}

Task<void> FiscalAllocator::release(FiscalDocumentModel document) {
  return chain_->run(std::bind_front(&releaseInTurn, state_, std::move(document)));
}

Task<void> FiscalAllocator::abandon(FiscalDocumentModel document) {
  return chain_->run(std::bind_front(&abandonInTurn, state_, std::move(document)));
}

const Provider<std::shared_ptr<FiscalAllocator>> fiscalAllocatorProvider{
    "fiscalAllocatorProvider", [](Ref& ref) {
      // Turns are kept by the chain inside one allocator object, so callers should share this
      // instance; a second allocator over the same repository would not wait for the first.
      return std::make_shared<FiscalAllocator>(ref.watch(fiscalDocumentRepositoryProvider),
                                               ref.watch(cacheSnapshotServiceProvider),
                                               ref.read(preferencesServiceProvider));
    }};

namespace {

Task<FiscalNumberingPreferences> readFiscalNumbering(Ref ref) {
  std::shared_ptr<PreferencesService> preferences = ref.read(preferencesServiceProvider);
  const std::optional<std::int64_t> serie = preferences->getFiscalSerie();
  co_return FiscalNumberingPreferences{.nextNumber = preferences->getFiscalNextNumber(),
                                       .serie = serie};
}

}  // namespace

const FutureProvider<FiscalNumberingPreferences> fiscalNumberingProvider{"fiscalNumberingProvider",
                                                                         &readFiscalNumbering};

}  // namespace pdv
