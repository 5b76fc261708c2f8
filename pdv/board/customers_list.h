#pragma once
// The tenant's customers as a paged, searchable list: one instance for the
// customers page and one for the order editor's customer picker. Every
// operation that replaces the rows starts a new generation, and an answer
// of an older generation is dropped, so overlapping searches always end
// with the newest query's rows whatever order their answers come in.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "base/time/scheduler.h"
#include "base/time/timer.h"
#include "core/models/customer/customer_model.h"
#include "core/repositories/customer_repository.h"

namespace pdv {

using CustomerRows = std::vector<std::shared_ptr<CustomerModel>>;

// Where the list reads: the customer repository, answering as tasks.
class CustomersListSource {
 public:
  virtual ~CustomersListSource() = default;
  virtual Task<std::size_t> countByTenant(std::string tenantId) = 0;
  // Sorted by lower-cased name, at most 30 from `offset`.
  virtual Task<CustomerRows> page(std::string tenantId, std::size_t offset) = 0;
  // At most 50, by name or phone.
  virtual Task<CustomerRows> search(std::string tenantId, std::string query) = 0;
};

// The repository's answers, at once.
std::shared_ptr<CustomersListSource> repositoryCustomersListSource(
    std::shared_ptr<CustomerRepository> repository);

extern const Provider<std::shared_ptr<CustomersListSource>> customersListSourceProvider;

enum class CustomersListScope { page, picker };

struct CustomersListBehaviour {
  bool countsTotal;     // the first page also fetches the number of all customers
  bool reloadsOnClear;  // clearSearch reloads the first page
};
CustomersListBehaviour customersListBehaviour(CustomersListScope scope);

struct CustomersListState {
  std::string searchQuery;  // the search in force, trimmed
  CustomerRows customers;
  bool isLoading = true;
  bool hasMore = true;
  std::size_t offset = 0;  // customers fetched so far while paging
  std::size_t totalCount = 0;
  std::optional<std::string> errorMessage;

  struct Changes {
    std::optional<std::string> searchQuery = std::nullopt;
    std::optional<CustomerRows> customers = std::nullopt;
    std::optional<bool> isLoading = std::nullopt;
    std::optional<bool> hasMore = std::nullopt;
    std::optional<std::size_t> offset = std::nullopt;
    std::optional<std::size_t> totalCount = std::nullopt;
    // Returns the new message; a function so the message can become none.
    std::function<std::optional<std::string>()> errorMessage = nullptr;
  };
  CustomersListState copyWith(Changes changes) const;

  bool operator==(const CustomersListState&) const = default;
};

class CustomersListNotifier : public Notifier<CustomersListState> {
 public:
  static constexpr std::size_t kPageSize = 30;
  static constexpr std::chrono::milliseconds kDebounce{400};

  explicit CustomersListNotifier(CustomersListScope scope) : scope_(scope) {}

  // The first page from scratch; nothing while a first page is on its way.
  Task<void> load();
  // The next page, when paging and idle.
  Task<void> loadMore();
  Task<void> search(std::string query);
  // The search field's change handler: acts 400 ms after the last change.
  void onSearchChanged(std::string text);
  // Leaves search mode; the page also reloads.
  void clearSearch();
  // Leaves search mode and reloads, unless no search is in force.
  void resetQuery();
  // Redoes the search in force, else the first page.
  Task<void> refresh();
  // A customer just saved, shown first.
  void prepend(std::shared_ptr<CustomerModel> customer);

 protected:
  CustomersListState build(Ref& ref) override;

 private:
  Task<void> fetch(std::uint64_t generation);
  Task<void> runSearch(std::uint64_t generation, std::string tenantId, std::string query);
  std::optional<std::string> tenantId();
  bool current(std::uint64_t generation) const;
  void fail(std::uint64_t generation, std::exception_ptr error);

  CustomersListScope scope_;
  std::shared_ptr<CustomersListSource> source_;
  std::shared_ptr<Scheduler> scheduler_;
  std::uint64_t generation_ = 0;
  // The generation of a first-page fetch still running, if that is the
  // newest operation.
  std::optional<std::uint64_t> firstPage_;
  Timer debounce_;
  Timer start_;
};

// The customers page's count line: "1 cliente", "3 clientes"; with a
// search, "1 cliente encontrado", "0 clientes encontrados".
std::string customersCountLine(bool searching, std::size_t count);

// One list per scope, gone when nothing watches it.
extern const ProviderFamily<NotifierProvider<CustomersListNotifier>, CustomersListScope>
    customersListProvider;

}  // namespace pdv
