/*
 * Loads a store's completed orders page by page for a range of local days and publishes each step
 * as a new state. build returns a loading state and defers the first read; applyFilters restarts
 * from offset zero and loadMore appends. All three paths end in fetchPage, which takes the range
 * and search from the current state, so these must be published before a read begins. Failures
 * become an error text in the state and do not leave the notifier. The date helpers turn typed
 * text into the ranges that applyFilters accepts.
 */
#include "pdv/history/order_history.h"

#include <charconv>

#include "base/error_text.h"
#include "core/models/order/order_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/repositories/order_repository.h"
#include "core/utils/local_time_zone.h"

namespace pdv {

namespace {

// The clock's own zone comes first, so a clock that carries one decides where days begin; the
// machine's zone is the fallback.
const date::time_zone& historyZone(const Clock& clock) {
  const date::time_zone* zone = clock.localZone();
  return zone != nullptr ? *zone : localTimeZone();
}

// Local midnight of `day`, as the store's instants are kept.
UtcTime historyMidnight(const date::year_month_day& day, const date::time_zone& zone) {
  const auto local = date::local_days{day};
  const auto info = zone.get_info(local);
  // A midnight skipped by a clock change starts the day at the change.
  if (info.result == date::local_info::nonexistent) {
    return std::chrono::time_point_cast<std::chrono::microseconds>(info.second.begin);
  }
  // When clocks go back over midnight, that midnight occurs twice. Taking the earliest keeps the
  // repeated hour inside the day, and without a choice the conversion would throw.
  return std::chrono::time_point_cast<std::chrono::microseconds>(
      zone.to_sys(local, date::choose::earliest));
}

std::optional<int> historyNumber(std::string_view piece) {
  if (piece.empty()) {
    return std::nullopt;
  }
  int value = 0;
  const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  // The number must fill the whole piece: "5a" stops early and is refused, and so is a value too
  // large for int. A minus sign does parse, which leaves negatives to the caller's range checks.
  if (error != std::errc() || end != piece.data() + piece.size()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<date::year_month_day> parseDateInput(std::string_view text) {
  if (text.size() != 10) {
    return std::nullopt;
  }
  std::vector<std::string_view> pieces;
  std::size_t from = 0;
  // "05/03/2025" yields "05" and "03" here, and the text after the last slash is added below the
  // loop. Two slashes in a row give an empty piece, which historyNumber refuses.
  for (std::size_t slash = text.find('/'); slash != std::string_view::npos;
       slash = text.find('/', from)) {
    pieces.push_back(text.substr(from, slash - from));
    from = slash + 1;
  }
  pieces.push_back(text.substr(from));
  if (pieces.size() != 3) {
    return std::nullopt;
  }
  const auto day = historyNumber(pieces[0]);
  const auto month = historyNumber(pieces[1]);
  const auto year = historyNumber(pieces[2]);
  // The checks come before the casts to unsigned, which would turn a negative day or month into a
  // large number.
  if (!day || !month || !year || *month < 1 || *month > 12 || *day < 1 || *day > 31 ||
      *year < 2000) {
    return std::nullopt;
  }
  const date::year_month_day date{date::year{*year}, date::month{static_cast<unsigned>(*month)},
                                  date::day{static_cast<unsigned>(*day)}};
  // 31/04 and 29/02 of a common year would roll over into the next month.
  if (!date.ok()) {
    return std::nullopt;
  }
  return date;
}

std::string formatDateInput(const date::year_month_day& day) {
  char out[32];
  std::snprintf(out, sizeof out, "%02u/%02u/%04d", static_cast<unsigned>(day.day()),
                static_cast<unsigned>(day.month()), static_cast<int>(day.year()));
  return out;
}

std::optional<HistoryDateRange> historyDraftRange(std::string_view from, std::string_view to) {
  const auto start = parseDateInput(from);
  const auto end = parseDateInput(to);
  // Equal dates pass and mean a range of one day.
  if (!start || !end || date::sys_days{*end} < date::sys_days{*start}) {
    return std::nullopt;
  }
  return HistoryDateRange{*start, *end};
}

OrderHistoryState OrderHistoryNotifier::build(Ref& ref) {
  // The session's identity: any change starts the history again.
  ref.watch(sessionTenantIdProvider);
  ref.watch(activeStoreIdProvider);
  // Cancels a first load still waiting when this build is discarded, so it cannot run against the
  // next session's state.
  ref.onDispose([this] { start_.cancel(); });
  OrderHistoryState initial;
  initial.range = historyDefaultRange(*ref.read(clockProvider));
  AliveToken::Guard guard = aliveGuard();
  // loadInitial reads state(), which build is still producing, so the load waits for a later turn
  // of the scheduler. The guard covers a callback that fires after the notifier is gone.
  start_ = ref.read(schedulerProvider)->after(std::chrono::milliseconds(0), [this, guard] {
    if (guard.alive()) {
      loadInitial();
    }
  });
  return initial;
}

HistoryDateRange historyDefaultRange(const Clock& clock) {
  const date::time_zone& zone = historyZone(clock);
  const auto local = zone.to_local(clock.nowUtc());
  const date::year_month_day today{date::floor<date::days>(local)};
  // Six days back plus today makes seven: on 10/03 the range is 04/03 to 10/03. The subtraction
  // goes through sys_days so that it crosses month ends correctly.
  return {date::year_month_day{date::sys_days{today} - date::days{6}}, today};
}

std::vector<std::shared_ptr<OrderModel>> OrderHistoryNotifier::fetchPage(std::size_t offset) {
  const std::optional<std::string> store = ref().read(activeStoreIdProvider);
  if (!store) {
    throw std::runtime_error("Nenhuma loja selecionada");
  }
  const date::time_zone& zone = historyZone(*ref().read(clockProvider));
  const UtcTime start = historyMidnight(state().range.start, zone);
  // The next local midnight, so the whole last day counts however long it is.
  const UtcTime end = historyMidnight(
      date::year_month_day{date::sys_days{state().range.end} + date::days{1}}, zone);
  // The end instant comes before the offset and the start in this call. kPageSize is not passed,
  // so the hasMore tests rely on the repository using the same page size.
  return ref().read(orderRepositoryProvider)
      ->getCompletedInRange(end, offset, state().searchQuery, start, *store);
}

void OrderHistoryNotifier::loadInitial() {
  OrderHistoryState next = state();
  try {
    next.orders = fetchPage(0);
    // A full page is the only sign that more may follow. With exactly 50 orders hasMore becomes
    // true, and the next loadMore gets an empty page and turns it off.
    next.hasMore = next.orders.size() == kPageSize;
    next.error.reset();
  } catch (...) {
    // The orders and hasMore stay as they were; after applyFilters that means an empty list with
    // nothing more to load.
    next.error = errorText(std::current_exception());
  }
  next.isLoading = false;
  setState(std::move(next));
}

void OrderHistoryNotifier::applyFilters(HistoryDateRange range, std::string search) {
  // Drops the deferred first load if it has not run yet, since the read below replaces it.
  start_.cancel();
  OrderHistoryState next = state();
  next.range = range;
  next.searchQuery = std::move(search);
  next.orders.clear();
  next.isLoading = true;
  next.isLoadingMore = false;
  next.hasMore = false;
  next.error.reset();
  // Published before loading because fetchPage reads the range and search from state(), and so
  // that listeners see the emptied list as loading.
  setState(std::move(next));
  loadInitial();
}

void OrderHistoryNotifier::loadMore() {
  if (state().isLoading || state().isLoadingMore || !state().hasMore) {
    return;
  }
  OrderHistoryState loading = state();
  loading.isLoadingMore = true;
  setState(loading);
  OrderHistoryState next = std::move(loading);
  try {
    // The count of orders already held is the next offset: with 50 loaded, the second page starts
    // at 50. If the read throws, list and hasMore are unchanged, so another call asks for the same
    // page.
    auto page = fetchPage(next.orders.size());
    next.hasMore = page.size() == kPageSize;
    next.orders.insert(next.orders.end(), page.begin(), page.end());
  } catch (...) {
    next.error = errorText(std::current_exception());
  }
  next.isLoadingMore = false;
  setState(std::move(next));
}

const NotifierProvider<OrderHistoryNotifier> orderHistoryProvider{"orderHistoryProvider"};

}  // namespace pdv
