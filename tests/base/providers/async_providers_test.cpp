/*
 * Exercises providers whose values arrive later, from tasks or from streams, and the AsyncValue
 * states they pass through. Tests complete tasks or emit events by hand, run the main loop with
 * the pump helpers, then compare container reads and recorded notifications. describe() turns a
 * state into short text so that a whole sequence can be compared as a list. The recurring rules
 * are that results of abandoned builds are dropped, that reloading keeps the old value while a
 * changed dependency does not, and that disposal releases the source.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace async_providers_test {
namespace {

// Turns a state into text by the branch that when() picks. A refreshing state still takes the data
// branch, so the suffix is what sets "data 7 (refreshing)" apart from "data 7".
std::string describe(const AsyncValue<int>& v) {
  std::string text = v.when([](int value) { return "data " + std::to_string(value); },
                            [&](std::exception_ptr) { return "error " + v.errorMessage(); },
                            [] { return std::string("loading"); });
  return v.isRefreshing() ? text + " (refreshing)" : text;
}

TEST(AsyncValueTest, AccessorsFollowTheState) {
  struct Case {
    AsyncValue<int> value;
    std::string described;
    bool loading, hasValue, hasError;
  };
  // The last row is the one where two flags hold together: while refreshing, the state is loading
  // and still has its value.
  const Case cases[] = {
      {AsyncValue<int>::loading(), "loading", true, false, false},
      {AsyncValue<int>::data(7), "data 7", false, true, false},
      {AsyncValue<int>::failure(std::runtime_error("sem conexão")), "error sem conexão", false,
       false, true},
      {AsyncValue<int>::data(7).refreshing(), "data 7 (refreshing)", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.described);
    EXPECT_EQ(describe(c.value), c.described);
    EXPECT_EQ(c.value.isLoading(), c.loading);
    EXPECT_EQ(c.value.hasValue(), c.hasValue);
    EXPECT_EQ(c.value.hasError(), c.hasError);
  }
  // With nothing to return, value() throws logic_error while loading. On a failure it throws the
  // stored error, here a runtime_error.
  EXPECT_THROW((void)AsyncValue<int>::loading().value(), std::logic_error);
  EXPECT_THROW((void)cases[2].value.value(), std::runtime_error);
  EXPECT_EQ(AsyncValue<int>::data(1), AsyncValue<int>::data(1));
  // Refreshing counts in the comparison, although both sides hold 1.
  EXPECT_NE(AsyncValue<int>::data(1), AsyncValue<int>::data(1).refreshing());
}

// Each build hands out a task the test completes by hand.
struct PendingLoads {
  // Kept in build order, so at(0) belongs to the first build and at(1) to the second. at() throws
  // if that build never started.
  std::vector<Completer<int>> completers;
  Task<int> next() {
    completers.emplace_back();
    return completers.back().task();
  }
};

class FutureProviderTest : public ::testing::Test {
 protected:
  PendingLoads loads;
  // Each build of the provider takes a new task from loads, so the number of completers is also
  // the number of builds.
  FutureProvider<int> remoteCount{"remoteCount", [this](Ref) { return loads.next(); }};
};

TEST_F(FutureProviderTest, GoesFromLoadingToData) {
  ProviderContainer container;
  std::vector<std::string> seen;
  auto subscription = container.listen(
      remoteCount, [&](const AsyncValue<int>& v) { seen.push_back(describe(v)); }, true);
  // The final true in listen() delivers the current state at once, which is why "loading" heads
  // the list below.
  EXPECT_TRUE(container.read(remoteCount).isLoading());

  loads.completers.at(0).complete(42);
  ASSERT_TRUE(test::pumpUntil([&] { return container.read(remoteCount).hasValue(); }));
  EXPECT_EQ(container.read(remoteCount).value(), 42);
  EXPECT_EQ(seen, (std::vector<std::string>{"loading", "data 42"}));
}

TEST_F(FutureProviderTest, GoesFromLoadingToError) {
  ProviderContainer container;
  std::vector<std::string> seen;
  auto subscription =
      container.listen(remoteCount, [&](const AsyncValue<int>& v) { seen.push_back(describe(v)); });
  loads.completers.at(0).fail(std::make_exception_ptr(std::runtime_error("timeout")));
  ASSERT_TRUE(test::pumpUntil([&] { return container.read(remoteCount).hasError(); }));
  // Without that final true the listener hears changes only, so the initial loading state is
  // missing here.
  EXPECT_EQ(seen, std::vector<std::string>{"error timeout"});
  EXPECT_THROW((void)container.read(remoteCount).value(), std::runtime_error);
}

TEST_F(FutureProviderTest, RefreshKeepsTheValueAndDropsStaleResults) {
  ProviderContainer container;
  std::vector<std::string> seen;
  auto subscription =
      container.listen(remoteCount, [&](const AsyncValue<int>& v) { seen.push_back(describe(v)); });
  loads.completers.at(0).complete(1);
  ASSERT_TRUE(test::pumpUntil([&] { return container.read(remoteCount).hasValue(); }));

  container.invalidate(remoteCount);
  // Invalidating reloads but keeps the last value visible, so the state is loading and still has
  // 1.
  EXPECT_EQ(describe(container.read(remoteCount)), "data 1 (refreshing)");
  container.invalidate(remoteCount);  // a second reload overtakes the first
  // Build 0 gave 1, build 1 is overtaken and build 2 is current. The answers arrive in reverse
  // order, so accepting the late one would replace 3 with 2.
  loads.completers.at(2).complete(3);
  loads.completers.at(1).complete(2);  // late answer of the abandoned load
  ASSERT_TRUE(test::pumpUntil([&] { return !container.read(remoteCount).isLoading(); }));
  // The wait above may end as soon as 3 is in. Running the remaining work gives the stale 2 its
  // chance to do damage before the checks.
  test::pumpPending();
  EXPECT_EQ(container.read(remoteCount).value(), 3);
  EXPECT_EQ(seen, (std::vector<std::string>{"data 1", "data 1 (refreshing)", "data 3"}));
}

TEST_F(FutureProviderTest, ADependencyChangeStartsFromPlainLoading) {
  class Tenant : public Notifier<std::string> {
   public:
    std::string build(Ref&) override { return "t1"; }
  };
  NotifierProvider<Tenant> tenant{"tenant"};
  // The tenant is watched before the first suspension, which makes it a dependency. The yield then
  // keeps the task unfinished for a while, so the loading state can be seen.
  FutureProvider<std::string> tenantName{"tenantName", [&](Ref ref) -> Task<std::string> {
                                           std::string id = ref.watch(tenant);
                                           co_await yieldToLoop();
                                           co_return "Loja " + id;
                                         }};
  // Maps the three states to plain text, so a title still showing the old name would reveal a
  // value kept from the previous tenant.
  Provider<std::string> title{"title", [&](Ref& ref) {
                                return ref.watch(tenantName)
                                    .when([](const std::string& name) { return name; },
                                          [](std::exception_ptr) { return std::string("erro"); },
                                          [] { return std::string("carregando"); });
                              }};
  ProviderContainer container;
  std::vector<std::string> titles;
  auto subscription = container.listen(
      title, [&](const std::string& t) { titles.push_back(t); }, true);
  ASSERT_TRUE(test::pumpUntil([&] { return container.read(title) == "Loja t1"; }));
  // Unlike invalidate(), a changed dependency makes the old result an answer to another question.
  // The state goes back to loading without a value, and when() takes its last branch.
  container.read(tenant.notifier()).setState("t2");
  EXPECT_EQ(container.read(title), "carregando");  // the old tenant is not shown
  ASSERT_TRUE(test::pumpUntil([&] { return container.read(title) == "Loja t2"; }));
  EXPECT_EQ(titles, (std::vector<std::string>{"carregando", "Loja t1", "carregando", "Loja t2"}));
}

TEST_F(FutureProviderTest, AFinishedTaskNeedsNoLoadingState) {
  // This coroutine never suspends, so its task is already finished when the provider receives it,
  // and the read below has a value without pumping the loop.
  FutureProvider<int> immediate{"immediate", [](Ref) -> Task<int> { co_return 5; }};
  // This is no coroutine: it throws before a task exists. The exception must still end up as an
  // error state, not escape from read().
  FutureProvider<int> throwing{"throwing",
                               [](Ref) -> Task<int> { throw std::runtime_error("no config"); }};
  ProviderContainer container;
  EXPECT_EQ(container.read(immediate).value(), 5);
  EXPECT_EQ(container.read(throwing).errorMessage(), "no config");
}

TEST_F(FutureProviderTest, FutureGivesTheNextSettledValue) {
  ProviderContainer container;
  // The future is taken while build 0 is still open, so it has to wait for the completion that
  // follows.
  Task<int> first = container.read(remoteCount.future());
  loads.completers.at(0).complete(10);
  EXPECT_EQ(test::runToCompletion(std::move(first)), 10);
  // Once a value has settled, a new future yields it without a further completion.
  EXPECT_EQ(test::runToCompletion(container.read(remoteCount.future())), 10);

  // Awaited afresh after an invalidation.
  container.invalidate(remoteCount);
  // After the invalidation the future waits for build 1 instead of returning the old 10, so the
  // failure of that build reaches the caller.
  Task<int> again = container.read(remoteCount.future());
  loads.completers.at(1).fail(std::make_exception_ptr(std::runtime_error("offline")));
  EXPECT_THROW(test::runToCompletion(std::move(again)), std::runtime_error);
}

TEST_F(FutureProviderTest, AnAwaitedFutureFollowsARebuildOfItsProvider) {
  class Page : public Notifier<int> {
   public:
    int build(Ref&) override { return 1; }
  };
  NotifierProvider<Page> page{"page"};
  // The page is watched only to create the dependency; its value is discarded. A page change
  // therefore starts another load.
  FutureProvider<int> pageCount{"pageCount", [&](Ref ref) {
                                  (void)ref.watch(page);
                                  return loads.next();
                                }};
  ProviderContainer container;
  Task<int> awaited = container.read(pageCount.future());
  container.read(page.notifier()).setState(2);  // nobody listens, but someone waits
  // The second build must have started already, since the next lines complete both by index.
  ASSERT_EQ(loads.completers.size(), 2u);
  // This 10 belongs to the build the page change abandoned. The waiting task has to ignore it and
  // deliver the 20 of the current build.
  loads.completers.at(0).complete(10);
  loads.completers.at(1).complete(20);
  EXPECT_EQ(test::runToCompletion(std::move(awaited)), 20);
}

TEST_F(FutureProviderTest, OverridesAndFamilies) {
  ProviderFamily<FutureProvider<std::string>, std::string> customerName{
      "customerName", [](Ref, std::string id) -> Task<std::string> {
        co_await yieldToLoop();
        co_return "cliente " + id;
      }};
  // One override replaces a provider with a fixed state, the other replaces the builder of a
  // single family member, the one for "vip".
  ProviderContainer container({
      overrideWithValue(remoteCount, AsyncValue<int>::data(99)),
      overrideWith(customerName("vip"), [](Ref) -> Task<std::string> { co_return "VIP"; }),
  });
  EXPECT_EQ(container.read(remoteCount).value(), 99);
  // The fixed state stands in for the build, so no load was ever requested.
  EXPECT_TRUE(loads.completers.empty());
  EXPECT_EQ(container.read(customerName("vip")).value(), "VIP");
  // An argument without an override still uses the family's own builder, which yields first and so
  // needs the loop to run.
  EXPECT_EQ(test::runToCompletion(container.read(customerName("c-7").future())), "cliente c-7");
}

TEST(StreamProviderTest, LoadingUntilTheFirstEventThenEachEvent) {
  auto signal = std::make_shared<Signal<int>>();
  // The weak pointer observes the signal without keeping it alive, so it shows when the last owner
  // lets go.
  std::weak_ptr<Signal<int>> weakSignal = signal;
  StreamProvider<int> queueSize{"queueSize", [&](Ref&) -> StreamSource<int> { return signal; }};
  ProviderContainer container;
  std::vector<std::string> seen;
  auto subscription = container.listen(
      queueSize, [&](const AsyncValue<int>& v) { seen.push_back(describe(v)); }, true);
  signal->emit(3);
  signal->emit(3);
  signal->emit(4);
  test::pumpPending();
  // Three events give two notifications, because the second 3 equals the state already held.
  EXPECT_EQ(seen, (std::vector<std::string>{"loading", "data 3", "data 4"}));

  // The state owns the signal it was given; disposal lets it go.
  signal.reset();
  // The test has given up its own pointer, so only the provider's state can still be keeping the
  // signal alive.
  EXPECT_FALSE(weakSignal.expired());
  // The listener goes first so that nothing needs the state any more. A rebuild would call the
  // builder again, which would now return an empty pointer.
  subscription.cancel();
  container.invalidate(queueSize);
  EXPECT_TRUE(weakSignal.expired());
}

TEST(StreamProviderTest, BorrowedSourcesAreUnsubscribedOnDisposal) {
  // Both sources are declared before the container, so they are destroyed after it and remain
  // valid while it is subscribed to them.
  Value<std::string> connection{"offline"};
  Signal<int> failures;
  StreamProvider<std::string> status{"status",
                                     [&](Ref&) -> StreamSource<std::string> { return connection; }};
  StreamProvider<int> checked{"checked", [&](Ref&) {
                                // A source can also be a function that receives the two callbacks
                                // and returns the subscription. This one sorts the codes itself:
                                // negative ones become errors, zero and above become data.
                                return StreamSource<int>([&](auto onData, auto onError) {
                                  return failures.listen([onData, onError](int code) {
                                    if (code < 0) {
                                      onError(std::make_exception_ptr(
                                          std::runtime_error("código " + std::to_string(code))));
                                    } else {
                                      onData(code);
                                    }
                                  });
                                });
                              }};
  ProviderContainer container;
  // Even a source with a current value delivers it through the loop, so the first read is still
  // loading.
  EXPECT_TRUE(container.read(status).isLoading());
  test::pumpPending();
  EXPECT_EQ(container.read(status).value(), "offline");  // the current value first
  connection.set("online");
  test::pumpPending();
  EXPECT_EQ(container.read(status).value(), "online");

  (void)container.read(checked);
  // The read just before has built the provider and subscribed it; the signal keeps no value, so
  // an earlier event would have been missed.
  failures.emit(-2);
  test::pumpPending();
  EXPECT_EQ(container.read(checked).errorMessage(), "código -2");
  // An error does not end the stream: the next event replaces it with data. Zero is the smallest
  // code that counts as data.
  failures.emit(0);
  test::pumpPending();
  EXPECT_EQ(container.read(checked).value(), 0);

  // The count is taken before and after dispose(), so the drop from 1 to 0 is the container giving
  // up its subscription.
  EXPECT_EQ(failures.listenerCount(), 1u);
  container.dispose();
  EXPECT_EQ(failures.listenerCount(), 0u);
}

}  // namespace
}  // namespace async_providers_test
}  // namespace pdv
