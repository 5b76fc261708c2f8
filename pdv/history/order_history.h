#pragma once
// The order history: the store's closed orders of a range of local days,
// newest first, 50 at a time, narrowed by a search. The state belongs to the
// session: a new user, company or store starts it again from the last seven
// days.

#include <date/date.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/providers/providers.h"
#include "base/time/clock.h"
#include "base/time/timer.h"
#include "core/models/order/order_model.h"

namespace pdv {

// A range of whole local calendar days, both ends included.
struct HistoryDateRange {
  date::year_month_day start;
  date::year_month_day end;

  bool operator==(const HistoryDateRange&) const = default;
};

struct OrderHistoryState {
  HistoryDateRange range;
  std::vector<std::shared_ptr<OrderModel>> orders;  // newest first
  bool isLoading = true;
  bool isLoadingMore = false;
  bool hasMore = false;
  std::string searchQuery;
  std::optional<std::string> error;
};

// "DD/MM/AAAA" as typed: exactly ten characters, three numbers split by "/",
// a real calendar day from the year 2000 on; none otherwise.
std::optional<date::year_month_day> parseDateInput(std::string_view text);
// 05/03/2025.
std::string formatDateInput(const date::year_month_day& day);
// Both texts are dates and the first is not after the second.
std::optional<HistoryDateRange> historyDraftRange(std::string_view from, std::string_view to);

// The seven local days up to today.
HistoryDateRange historyDefaultRange(const Clock& clock);

class OrderHistoryNotifier : public Notifier<OrderHistoryState> {
 public:
  static constexpr std::size_t kPageSize = 50;

  // Always reads again, even for the range and search in force: "Buscar"
  // is how the operator asks for the orders as they are now.
  void applyFilters(HistoryDateRange range, std::string search);
  // The next page, when idle and the last page was full.
  void loadMore();

 protected:
  OrderHistoryState build(Ref& ref) override;

 private:
  void loadInitial();
  // A page from `offset`; throws with the text to show.
  std::vector<std::shared_ptr<OrderModel>> fetchPage(std::size_t offset);

  Timer start_;
};

// Kept while the session lasts; rebuilt for a new user, company or store.
extern const NotifierProvider<OrderHistoryNotifier> orderHistoryProvider;

}  // namespace pdv
