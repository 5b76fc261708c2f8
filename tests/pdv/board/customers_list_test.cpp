/*
 * Drives the customer list through its provider, for the page and picker scopes, and checks
 * paging, search and error states. The container gets a gate in place of the customer source; it
 * wraps the real repository source, records the calls and can fail or delay them. Rows come from
 * the store registry, so customers are added there first. Time moves through advance, which also
 * settles pending work, after which the tests read the state back and compare the gate's records.
 */
#include "pdv/board/customers_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/pdv/board/board_fixture.h"

namespace pdv {
namespace customers_list_test {
namespace {

using namespace std::chrono_literals;

// The repository's answers, counted, and held back on demand so a test
// decides the order in which overlapping answers arrive.
class GatedSource : public CustomersListSource {
 public:
  Task<std::size_t> countByTenant(std::string tenantId) override {
    ++counts;
    if (fail) {
      // The error travels inside the returned task instead of being thrown here, so the caller
      // meets it where it awaits the answer.
      return failed<std::size_t>(std::make_exception_ptr(std::runtime_error("disco indisponível")));
    }
    return real->countByTenant(std::move(tenantId));
  }
  Task<CustomerRows> page(std::string tenantId, std::size_t offset) override {
    // Recorded before the failure check, so failed requests are listed too.
    pages.push_back(offset);
    if (fail) {
      return failed<CustomerRows>(
          std::make_exception_ptr(std::runtime_error("disco indisponível")));
    }
    return real->page(std::move(tenantId), offset);
  }
  Task<CustomerRows> search(std::string tenantId, std::string query) override {
    searches.push_back(query);
    // The real search runs at once, so a held answer carries the rows as they were at the time of
    // the call. The fail flag has no effect on searches.
    CustomerRows rows = real->search(std::move(tenantId), query).get();
    if (!hold) {
      return ready(std::move(rows));
    }
    held.push_back({query, Completer<CustomerRows>(), std::move(rows)});
    return held.back().completer.task();
  }

  // Hands out the held answer of `query`.
  void release(const std::string& query) {
    // Entries stay in the list after they are completed. A second release of the same query would
    // complete the same entry again, so a test that reuses a query clears held first.
    for (Held& h : held) {
      if (h.query == query) {
        h.completer.complete(h.rows);
      }
    }
  }

  struct Held {
    std::string query;
    Completer<CustomerRows> completer;
    CustomerRows rows;
  };
  std::shared_ptr<CustomersListSource> real;
  bool hold = false;
  bool fail = false;
  int counts = 0;
  std::vector<std::size_t> pages;
  std::vector<std::string> searches;
  std::vector<Held> held;
};

// Bases are constructed in the order they are listed, ahead of members. Keeping the gate in a base
// that comes before BoardFixture means it exists when the fixture's constructor receives the
// override that captures it; as a member of the test class it would still be unconstructed.
struct GateHolder {
  std::shared_ptr<GatedSource> gate_ = std::make_shared<GatedSource>();
};

class CustomersListTest : protected GateHolder, public test::BoardFixture {
 protected:
  CustomersListTest()
      : test::BoardFixture({overrideWith(customersListSourceProvider, [gate = gate_](Ref& ref) {
          gate->real = repositoryCustomersListSource(ref.watch(customerRepositoryProvider));
          return std::shared_ptr<CustomersListSource>(gate);
        })}) {}

  void addCustomers(const std::vector<std::string>& names, const std::string& tenant = "tenant-1",
                    bool active = true) {
    auto registry = container_.read(storeRegistryProvider);
    for (const std::string& name : names) {
      CustomerModel customer;
      customer.id = tenant + "/" + name;
      customer.tenantId = tenant;
      customer.name = name;
      // The number follows the registry's current size: starting empty, the first customer gets
      // 16990000000 and the fourth 16990000003.
      customer.phone = "169" + std::to_string(90000000 + registry->customers.length());
      customer.isActive = active;
      registry->customers.upsert(customer);
    }
  }

  // Keeps the scope's list alive and shows its latest state.
  const CustomersListState& open(CustomersListScope scope) {
    subscriptions_.push_back(
        container_.listen(customersListProvider(scope), [](const CustomersListState&) {}));
    // No time passes, but the settle inside lets the first fetch finish before the state is read.
    advance(0ms);
    return list(scope);
  }
  const CustomersListState& list(CustomersListScope scope) {
    return container_.read(customersListProvider(scope));
  }
  CustomersListNotifier& notifier(CustomersListScope scope) {
    return container_.read(customersListProvider(scope).notifier());
  }
  void advance(Scheduler::Duration d) {
    time_.advance(d);
    settle();
  }

  static std::vector<std::string> names(const CustomersListState& state) {
    std::vector<std::string> out;
    for (const auto& customer : state.customers) {
      out.push_back(customer->name);
    }
    return out;
  }

  std::vector<ProviderSubscription> subscriptions_;
};

std::vector<std::string> numbered(int count) {
  std::vector<std::string> out;
  for (int i = count; i >= 1; --i) {  // stored in reverse name order
    // Zero padding makes text order match number order, and the alternating capital catches a
    // case-sensitive sort, which would put "Cliente 02" ahead of "cliente 01".
    out.push_back((i % 2 == 0 ? "Cliente " : "cliente ") + std::string(i < 10 ? "0" : "") +
                  std::to_string(i));
  }
  return out;
}

TEST_F(CustomersListTest, PagesOfThirtyByNameWithTheTotalCountedOnce) {
  addCustomers(numbered(42));
  // Neither of these two may show up: Aaron would sort to the front, and counting both would give
  // 44 instead of 42.
  addCustomers({"Alguém de fora"}, "tenant-2");
  addCustomers({"Aaron inativo"}, "tenant-1", false);

  EXPECT_TRUE(list(CustomersListScope::page).isLoading);
  const CustomersListState& first = open(CustomersListScope::page);
  EXPECT_FALSE(first.isLoading);
  ASSERT_EQ(first.customers.size(), 30u);
  EXPECT_EQ(first.customers.front()->name, "cliente 01");
  EXPECT_EQ(first.customers.back()->name, "Cliente 30");
  EXPECT_EQ(first.offset, 30u);
  EXPECT_TRUE(first.hasMore);
  EXPECT_EQ(first.totalCount, 42u);

  notifier(CustomersListScope::page).loadMore().detach();
  settle();
  const CustomersListState& second = list(CustomersListScope::page);
  EXPECT_EQ(second.customers.size(), 42u);
  EXPECT_EQ(second.customers.back()->name, "Cliente 42");
  EXPECT_EQ(second.offset, 42u);
  EXPECT_FALSE(second.hasMore);
  // With hasMore false this call sends no request, which is why the offsets below stop at 30.
  notifier(CustomersListScope::page).loadMore().detach();
  settle();
  EXPECT_EQ(gate_->pages, (std::vector<std::size_t>{0, 30}));
  EXPECT_EQ(gate_->counts, 1);

  // The picker pages the same way without counting.
  const CustomersListState& picker = open(CustomersListScope::picker);
  EXPECT_EQ(picker.customers.size(), 30u);
  EXPECT_EQ(picker.totalCount, 0u);
  EXPECT_EQ(gate_->counts, 1);

  // A saved customer shows first; a refresh reloads the first page.
  auto saved = std::make_shared<CustomerModel>();
  saved->name = "Zé Novo";
  // Added to the list but not to the registry, so the refresh below drops it: 30 rows, then 31,
  // then 30 again.
  notifier(CustomersListScope::picker).prepend(saved);
  EXPECT_EQ(list(CustomersListScope::picker).customers.front(), saved);
  EXPECT_EQ(list(CustomersListScope::picker).customers.size(), 31u);
  notifier(CustomersListScope::picker).refresh().detach();
  settle();
  EXPECT_EQ(list(CustomersListScope::picker).customers.size(), 30u);
}

TEST_F(CustomersListTest, SearchWaitsForTheTypingToPauseAndIgnoresBlanks) {
  addCustomers({"Ana Paula", "Anabela", "Mariana", "Beatriz", "Bea Lima"});
  open(CustomersListScope::page);
  CustomersListNotifier& page = notifier(CustomersListScope::page);

  page.onSearchChanged("ana");
  advance(300ms);
  page.onSearchChanged("anab");
  // The second keystroke restarted the 400 ms wait: 699 ms after the first one nothing has been
  // sent, and the next millisecond sends the newer text alone.
  advance(399ms);
  EXPECT_TRUE(gate_->searches.empty());
  advance(1ms);
  EXPECT_EQ(gate_->searches, std::vector<std::string>{"anab"});
  const CustomersListState& found = list(CustomersListScope::page);
  EXPECT_EQ(found.searchQuery, "anab");
  EXPECT_EQ(names(found), std::vector<std::string>{"Anabela"});
  EXPECT_FALSE(found.hasMore);
  EXPECT_FALSE(found.isLoading);

  // The trailing blank is trimmed, leaving the query already shown, so no second search goes out.
  page.onSearchChanged("anab ");
  advance(400ms);
  EXPECT_EQ(gate_->searches.size(), 1u);

  // A phone typed as it is stored finds its customer too.
  page.onSearchChanged(" 16990000003");
  advance(400ms);
  EXPECT_EQ(names(list(CustomersListScope::page)), std::vector<std::string>{"Beatriz"});

  // Emptying the field loads the first page again.
  page.onSearchChanged("");
  advance(400ms);
  EXPECT_EQ(list(CustomersListScope::page).customers.size(), 5u);
  EXPECT_EQ(gate_->pages.size(), 2u);
}

TEST_F(CustomersListTest, ClearingTheSearchReloadsOnlyOnThePage) {
  addCustomers({"Ana Paula", "Anabela", "Beatriz"});
  for (CustomersListScope scope : {CustomersListScope::page, CustomersListScope::picker}) {
    open(scope);
    notifier(scope).onSearchChanged("bea");
    advance(400ms);
    ASSERT_EQ(names(list(scope)), std::vector<std::string>{"Beatriz"});
    notifier(scope).clearSearch();
    settle();
    EXPECT_EQ(list(scope).searchQuery, "");
  }
  EXPECT_EQ(list(CustomersListScope::page).customers.size(), 3u);
  // The picker's query is cleared, but its rows stay filtered until something reloads them.
  EXPECT_EQ(names(list(CustomersListScope::picker)), std::vector<std::string>{"Beatriz"});

  // The picker resets its query when it opens again.
  notifier(CustomersListScope::picker).onSearchChanged("ana");
  advance(400ms);
  notifier(CustomersListScope::picker).resetQuery();
  settle();
  EXPECT_EQ(list(CustomersListScope::picker).searchQuery, "");
  EXPECT_EQ(list(CustomersListScope::picker).customers.size(), 3u);
}

TEST_F(CustomersListTest, OverlappingSearchesShowTheNewestQueryWhateverAnswersFirst) {
  addCustomers({"Ana Paula", "Anabela", "Beatriz", "Bea Lima"});
  open(CustomersListScope::page);
  CustomersListNotifier& page = notifier(CustomersListScope::page);
  gate_->hold = true;

  struct Case {
    std::vector<std::string> releaseOrder;
  };
  for (const Case& c : {Case{{"bea", "ana"}}, Case{{"ana", "bea"}}}) {
    page.search("ana").detach();
    page.search("bea").detach();
    EXPECT_TRUE(list(CustomersListScope::page).isLoading);
    // Whichever answer comes first, the rows for bea, asked last, must be the ones that remain.
    for (const std::string& query : c.releaseOrder) {
      gate_->release(query);
      settle();
    }
    // Matches are expected in the order they were added; sorted by name, Bea Lima would come
    // first.
    EXPECT_EQ(names(list(CustomersListScope::page)),
              (std::vector<std::string>{"Beatriz", "Bea Lima"}))
        << c.releaseOrder.front() << " answered first";
    EXPECT_FALSE(list(CustomersListScope::page).isLoading);
    // Both entries are already completed, and the next round searches for the same words.
    gate_->held.clear();
  }

  // Leaving search mode while a search is on its way: the first page wins.
  page.onSearchChanged("ana");
  advance(400ms);
  // The search has already been sent, so its answer still arrives. The two late matches for ana
  // must not replace the four rows.
  page.clearSearch();
  settle();
  gate_->release("ana");
  settle();
  EXPECT_EQ(list(CustomersListScope::page).customers.size(), 4u);
  EXPECT_EQ(list(CustomersListScope::page).searchQuery, "");
}

TEST_F(CustomersListTest, AFailedFirstFetchEndsLoadingWithARetryInBothScopes) {
  gate_->fail = true;
  addCustomers({"Ana Paula"});
  for (CustomersListScope scope : {CustomersListScope::page, CustomersListScope::picker}) {
    const CustomersListState& failedState = open(scope);
    EXPECT_FALSE(failedState.isLoading);
    EXPECT_EQ(failedState.errorMessage, "disco indisponível");
  }
  gate_->fail = false;
  for (CustomersListScope scope : {CustomersListScope::page, CustomersListScope::picker}) {
    notifier(scope).load().detach();
    settle();
    EXPECT_EQ(list(scope).errorMessage, std::nullopt);
    EXPECT_EQ(list(scope).customers.size(), 1u);
  }
}

TEST_F(CustomersListTest, WithoutATenantTheListSaysSo) {
  // The tenant is removed before the list is first built, so the error comes from the missing
  // tenant and not from a failed request. The search below must stop before it reaches the source.
  container_.read(test::testTenant.notifier()).set(std::nullopt);
  const CustomersListState& state = open(CustomersListScope::picker);
  EXPECT_FALSE(state.isLoading);
  EXPECT_EQ(state.errorMessage, "Domínio não encontrado");
  notifier(CustomersListScope::picker).search("ana").detach();
  EXPECT_TRUE(gate_->searches.empty());
}

}  // namespace
}  // namespace customers_list_test
}  // namespace pdv
