/*
 * Keeps a tenant's customer list in step with paging, typing and reloading. Operations that ask
 * the source for rows take a new number from generation_, and after each wait the coroutine goes
 * on only if its number is still the newest. firstPage_ additionally marks a first-page fetch
 * under way, so that a second load does not start another. fetch appends pages and runSearch
 * replaces the rows; both hand their exceptions to fail, which puts the message into the state.
 * State changes go through copyWith, which alters just the fields it is given.
 */
#include "pdv/board/customers_list.h"

#include "base/error_text.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/repositories/customer_repository.h"
#include "core/utils/text_utils.h"
#include "pdv/session/session_providers.h"

namespace pdv {

namespace {

constexpr std::string_view kNoTenant = "Domínio não encontrado";

// The repository is called directly and its result wrapped in a finished task. An exception from
// it is thrown by the call itself and not by the wait, which is why the notifier makes these calls
// inside its try blocks.
class RepositoryCustomersListSource : public CustomersListSource {
 public:
  explicit RepositoryCustomersListSource(std::shared_ptr<CustomerRepository> repository)
      : repository_(std::move(repository)) {}

  Task<std::size_t> countByTenant(std::string tenantId) override {
    return ready(repository_->countByTenant(tenantId));
  }
  Task<CustomerRows> page(std::string tenantId, std::size_t offset) override {
    return ready(repository_->getByTenantPaginated(tenantId, offset));
  }
  Task<CustomerRows> search(std::string tenantId, std::string query) override {
    return ready(repository_->search(tenantId, query));
  }

 private:
  std::shared_ptr<CustomerRepository> repository_;
};

}  // namespace

std::shared_ptr<CustomersListSource> repositoryCustomersListSource(
    std::shared_ptr<CustomerRepository> repository) {
  return std::make_shared<RepositoryCustomersListSource>(std::move(repository));
}

// Watches the repository, so a replaced repository gives a new source, and through build a list
// that starts over.
const Provider<std::shared_ptr<CustomersListSource>> customersListSourceProvider{
    "customersListSourceProvider",
    [](Ref& ref) { return repositoryCustomersListSource(ref.watch(customerRepositoryProvider)); }};

CustomersListBehaviour customersListBehaviour(CustomersListScope scope) {
  // The page scope turns both options on; the picker neither counts the customers nor reloads when
  // its search is cleared.
  return scope == CustomersListScope::page ? CustomersListBehaviour{true, true}
                                           : CustomersListBehaviour{false, false};
}

CustomersListState CustomersListState::copyWith(Changes changes) const {
  CustomersListState next = *this;
  if (changes.searchQuery) {
    next.searchQuery = std::move(*changes.searchQuery);
  }
  if (changes.customers) {
    next.customers = std::move(*changes.customers);
  }
  if (changes.isLoading) {
    next.isLoading = *changes.isLoading;
  }
  if (changes.hasMore) {
    next.hasMore = *changes.hasMore;
  }
  if (changes.offset) {
    next.offset = *changes.offset;
  }
  if (changes.totalCount) {
    next.totalCount = *changes.totalCount;
  }
  // Tests whether a function was given, not what it returns: a function returning nullopt clears
  // the message, while no function leaves it as it was.
  if (changes.errorMessage) {
    next.errorMessage = changes.errorMessage();
  }
  return next;
}

CustomersListState CustomersListNotifier::build(Ref& ref) {
  source_ = ref.watch(customersListSourceProvider);
  scheduler_ = ref.watch(schedulerProvider);
  ref.onDispose([this] {
    debounce_.cancel();
    start_.cancel();
  });
  // A rebuild takes a new generation too, so answers meant for the earlier build are dropped.
  const std::uint64_t generation = ++generation_;
  // Set before the timer fires, so a load called in between returns at once instead of fetching
  // the first page twice.
  firstPage_ = generation;
  AliveToken::Guard guard = aliveGuard();
  // The first fetch is put off with a zero delay because it calls setState, and the initial state
  // exists only once build has returned. The default state already says isLoading, so the list
  // shows as loading meanwhile.
  start_ = scheduler_->after(Scheduler::Duration::zero(), [this, guard, generation] {
    if (guard.alive()) {
      fetch(generation).detach();
    }
  });
  return {};
}

bool CustomersListNotifier::current(std::uint64_t generation) const {
  return mounted() && generation == generation_;
}

std::optional<std::string> CustomersListNotifier::tenantId() {
  return ref().read(currentTenantIdProvider);
}

void CustomersListNotifier::fail(std::uint64_t generation, std::exception_ptr error) {
  if (!current(generation)) {
    return;
  }
  // Without this reset load would take the failed fetch for a running one and refuse every retry.
  if (firstPage_ == generation) {
    firstPage_.reset();
  }
  const std::string message = errorText(error);
  // Rows, offset and hasMore stay as they are, so after a failed loadMore the next call asks for
  // the same page again.
  setState(state().copyWith({.isLoading = false, .errorMessage = [message] {
                               return std::optional<std::string>(message);
                             }}));
}

Task<void> CustomersListNotifier::fetch(std::uint64_t generation) {
  if (!current(generation)) {
    co_return;
  }
  const std::optional<std::string> tenant = tenantId();
  // No tenant ends the operation like a failure: loading stops, the message is set and a later
  // load may try again.
  if (!tenant) {
    if (firstPage_ == generation) {
      firstPage_.reset();
    }
    setState(state().copyWith({.isLoading = false, .errorMessage = [] {
                                 return std::optional<std::string>(kNoTenant);
                               }}));
    co_return;
  }
  std::exception_ptr failure;
  try {
    AliveToken::Guard guard = aliveGuard();
    // Only the fetch at offset 0 counts, and the total goes into the state before the rows arrive.
    // Later pages keep that total.
    if (customersListBehaviour(scope_).countsTotal && state().offset == 0) {
      Task<std::size_t> counting = guarded(source_->countByTenant(*tenant), guard);
      const std::size_t total = co_await counting;
      if (!current(generation)) {
        co_return;
      }
      setState(state().copyWith({.totalCount = total}));
    }
    Task<CustomerRows> paging = guarded(source_->page(*tenant, state().offset), guard);
    CustomerRows page = co_await paging;
    // A newer operation may have started during the wait; its rows must not be mixed with this
    // page, so the answer is dropped without touching the state.
    if (!current(generation)) {
      co_return;
    }
    if (firstPage_ == generation) {
      firstPage_.reset();
    }
    const std::size_t received = page.size();
    CustomerRows rows = state().customers;
    rows.insert(rows.end(), std::make_move_iterator(page.begin()),
                std::make_move_iterator(page.end()));
    // A full page of 30 means there may be more, a shorter one is the last. With exactly 60
    // customers the second page still leaves hasMore true, and a third fetch with no rows ends the
    // paging.
    setState(state().copyWith({.customers = std::move(rows),
                               .isLoading = false,
                               .hasMore = received == kPageSize,
                               .offset = state().offset + received}));
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    fail(generation, failure);
  }
}

Task<void> CustomersListNotifier::load() {
  if (firstPage_) {
    co_return;
  }
  const std::uint64_t generation = ++generation_;
  firstPage_ = generation;
  // Emptying the rows and setting offset to 0 is what makes fetch read the first page, since it
  // appends to the state's rows from the state's offset.
  setState(state().copyWith({.customers = CustomerRows{},
                             .isLoading = true,
                             .hasMore = true,
                             .offset = 0,
                             .totalCount = 0,
                             .errorMessage = [] { return std::optional<std::string>(); }}));
  Task<void> fetching = fetch(generation);
  co_await fetching;
}

Task<void> CustomersListNotifier::loadMore() {
  // A search sets hasMore to false, so its results are never extended with pages of the full list.
  if (state().isLoading || !state().hasMore) {
    co_return;
  }
  const std::uint64_t generation = ++generation_;
  setState(state().copyWith({.isLoading = true}));
  Task<void> fetching = fetch(generation);
  co_await fetching;
}

Task<void> CustomersListNotifier::search(std::string query) {
  const std::optional<std::string> tenant = tenantId();
  if (!tenant) {
    co_return;
  }
  const std::uint64_t generation = ++generation_;
  // The first-page fetch this search overtakes will drop its answer without clearing firstPage_.
  // Left set, it would make the load that follows an emptied search do nothing.
  firstPage_.reset();
  // The old rows stay visible until the answer comes. searchQuery is not set here; onSearchChanged
  // stores it before calling.
  setState(state().copyWith({.isLoading = true, .hasMore = false, .errorMessage = [] {
                               return std::optional<std::string>();
                             }}));
  Task<void> searching = runSearch(generation, *tenant, std::move(query));
  co_await searching;
}

Task<void> CustomersListNotifier::runSearch(std::uint64_t generation, std::string tenantId,
                                            std::string query) {
  std::exception_ptr failure;
  try {
    AliveToken::Guard guard = aliveGuard();
    Task<CustomerRows> searching = guarded(source_->search(tenantId, query), guard);
    CustomerRows rows = co_await searching;
    if (!current(generation)) {
      co_return;
    }
    setState(state().copyWith({.customers = std::move(rows), .isLoading = false}));
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    fail(generation, failure);
  }
}

void CustomersListNotifier::onSearchChanged(std::string text) {
  AliveToken::Guard guard = aliveGuard();
  // Each change puts its timer in place of the earlier one in debounce_, so only the last text
  // typed is acted on.
  debounce_ = scheduler_->after(kDebounce, [this, guard, text = std::move(text)] {
    if (!guard.alive()) {
      return;
    }
    std::string trimmed(trimUnicodeSpace(text));
    // Adding a space after "ana" trims to the query already in force and starts no second search.
    if (trimmed == state().searchQuery) {
      return;
    }
    setState(state().copyWith({.searchQuery = trimmed}));
    if (trimmed.empty()) {
      load().detach();
    } else {
      search(std::move(trimmed)).detach();
    }
  });
}

void CustomersListNotifier::clearSearch() {
  setState(state().copyWith({.searchQuery = std::string()}));
  // In the picker only the query is emptied; the rows last found stay.
  if (customersListBehaviour(scope_).reloadsOnClear) {
    load().detach();
  }
}

void CustomersListNotifier::resetQuery() {
  if (state().searchQuery.empty()) {
    return;
  }
  // A change still waiting for its delay would otherwise bring a search back right after the
  // reset.
  debounce_.cancel();
  setState(state().copyWith({.searchQuery = std::string()}));
  load().detach();
}

Task<void> CustomersListNotifier::refresh() {
  if (!state().searchQuery.empty()) {
    return search(state().searchQuery);
  }
  return load();
}

// Takes no new generation, so an operation under way still delivers: a page is appended behind the
// new customer, while a search answer replaces the rows, this one included. offset is left alone,
// as it counts fetched rows.
void CustomersListNotifier::prepend(std::shared_ptr<CustomerModel> customer) {
  CustomerRows rows;
  rows.reserve(state().customers.size() + 1);
  rows.push_back(std::move(customer));
  rows.insert(rows.end(), state().customers.begin(), state().customers.end());
  setState(state().copyWith({.customers = std::move(rows)}));
}

const ProviderFamily<NotifierProvider<CustomersListNotifier>, CustomersListScope>
    customersListProvider{"customersListProvider", {.autoDispose = true}};

std::string customersCountLine(bool searching, std::size_t count) {
  const std::string n = std::to_string(count);
  if (searching) {
    return count == 1 ? n + " cliente encontrado" : n + " clientes encontrados";
  }
  return count == 1 ? n + " cliente" : n + " clientes";
}

}  // namespace pdv
