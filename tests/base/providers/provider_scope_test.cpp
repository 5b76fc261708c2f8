/*
 * Checks when a container drops provider state: on disposal of the session scope, and for
 * auto-dispose providers once the main loop runs with nobody using them. Builders count their runs
 * and register onDispose callbacks, so each test can compare what was built and torn down with
 * what later reads return. Session disposal takes effect inside the disposeScope call, whereas
 * auto-dispose needs a pumpPending call before it shows. Dependencies made with ref.watch matter
 * in both: they carry a disposal to dependents and keep a watched provider alive.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/providers/notifier_provider.h"
#include "base/providers/provider.h"
#include "base/providers/provider_container.h"
#include "base/providers/provider_family.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace provider_scope_test {
namespace {

constexpr ProviderOptions kSession{.scope = ProviderScope::session};

class OpenTabsNotifier : public Notifier<std::vector<std::string>> {
 public:
  std::vector<std::string> build(Ref&) override { return {}; }
  void open(std::string tab) {
    auto next = state();
    next.push_back(std::move(tab));
    setState(std::move(next));
  }
};

// Counts builds and disposals per provider name.
struct Ledger {
  std::map<std::string, int> built;
  std::map<std::string, int> disposed;
  // Called at the start of a builder, so one build adds one to built and its later disposal adds
  // one to disposed. The name is captured by value because the callback runs long after the
  // builder has returned.
  void track(Ref& ref, const std::string& name) {
    ++built[name];
    ref.onDispose([this, name] { ++disposed[name]; });
  }
};

class SessionScopeTest : public ::testing::Test {
 protected:
  // The builders and dispose callbacks reach this through the fixture. The container is a local of
  // each test body, so it is destroyed before the ledger.
  Ledger ledger;
  NotifierProvider<OpenTabsNotifier> openTabs{"openTabs", kSession};
  // The build count becomes part of the value, so "tenant-2" proves a second build. track has to
  // run first, or the first value would be "tenant-0".
  Provider<std::string> tenant{"tenant",
                               [this](Ref& ref) {
                                 ledger.track(ref, "tenant");
                                 return std::string("tenant-") +
                                        std::to_string(ledger.built["tenant"]);
                               },
                               kSession};
  Provider<std::string> cachePath{"cachePath",  // app scope, depends on the session
                                  [this](Ref& ref) {
                                    ledger.track(ref, "cachePath");
                                    return "/cache/" + ref.watch(tenant);
                                  }};
  // Has no tie to the session, and so must survive each disposeScope call.
  Provider<std::string> appVersion{"appVersion", [this](Ref& ref) {
                                     ledger.track(ref, "appVersion");
                                     return std::string("1.0");
                                   }};
  // No test reads this one. Its build count staying at 0 shows that disposing a scope does not
  // build what nobody asked for.
  Provider<int> neverRead{"neverRead",
                          [this](Ref& ref) {
                            ledger.track(ref, "neverRead");
                            return 0;
                          },
                          kSession};
};

TEST_F(SessionScopeTest, DisposingTheSessionRunsEachOnDisposeOnceAndStartsFresh) {
  ProviderContainer container;
  std::vector<std::string> paths;
  // The listener is what makes cachePath rebuild during the disposal. The value "/cache/tenant-1"
  // built here is not reported to it.
  auto subscription =
      container.listen(cachePath, [&](const std::string& p) { paths.push_back(p); });
  (void)container.read(appVersion);
  // Leaves a tab open, so that the empty list expected after the disposal means something.
  container.read(openTabs.notifier()).open("tab-1");

  container.disposeScope(ProviderScope::session);

  EXPECT_EQ(ledger.disposed["tenant"], 1);
  EXPECT_EQ(ledger.disposed["cachePath"], 1);  // depended on the session
  EXPECT_EQ(ledger.disposed["appVersion"], 0);
  EXPECT_EQ(ledger.built["neverRead"], 0);
  // The listened dependent was rebuilt at once, with a fresh tenant.
  EXPECT_EQ(paths, std::vector<std::string>{"/cache/tenant-2"});
  EXPECT_EQ(ledger.built["tenant"], 2);
  EXPECT_TRUE(container.read(openTabs).empty());

  // Only what was rebuilt since is disposed again, once.
  container.disposeScope(ProviderScope::session);
  EXPECT_EQ(ledger.disposed["tenant"], 2);
  EXPECT_EQ(ledger.disposed["cachePath"], 2);
  EXPECT_EQ(ledger.disposed["appVersion"], 0);
  // The listener caused a third tenant build after the second disposal, so closing the container
  // raises that count to 3, while appVersion is disposed for the first time.
  container.dispose();
  EXPECT_EQ(ledger.disposed["tenant"], 3);
  EXPECT_EQ(ledger.disposed["appVersion"], 1);
}

TEST_F(SessionScopeTest, UnlistenedSessionStateIsRebuiltOnlyWhenReadAgain) {
  ProviderContainer container;
  EXPECT_EQ(container.read(cachePath), "/cache/tenant-1");
  container.disposeScope(ProviderScope::session);
  EXPECT_EQ(ledger.disposed["tenant"], 1);
  EXPECT_EQ(ledger.disposed["cachePath"], 1);
  // Without a listener both entries stay absent after the disposal, and the read at the end is
  // what builds the second tenant.
  EXPECT_FALSE(container.exists(tenant));
  EXPECT_FALSE(container.exists(cachePath));
  EXPECT_EQ(container.read(cachePath), "/cache/tenant-2");
}

TEST_F(SessionScopeTest, SessionFamiliesAreDisposedMemberByMember) {
  std::vector<std::string> disposedMembers;
  ProviderFamily<Provider<std::string>, std::string> orderById{
      "orderById",
      [&](Ref& ref, const std::string& id) {
        // id is copied into the callback, since the reference is only the builder's parameter and
        // the callback runs later.
        ref.onDispose([&disposedMembers, id] { disposedMembers.push_back(id); });
        return "order " + id;
      },
      kSession};
  ProviderContainer container;
  (void)container.read(orderById("a"));
  (void)container.read(orderById("b"));
  container.disposeScope(ProviderScope::session);
  // The order in which members are disposed is not part of the expectation, so the names are
  // sorted before comparing.
  std::sort(disposedMembers.begin(), disposedMembers.end());
  EXPECT_EQ(disposedMembers, (std::vector<std::string>{"a", "b"}));
}

TEST(AutoDisposeTest, UnusedProvidersGoOnTheNextMainLoopIteration) {
  int builds = 0;
  int disposals = 0;
  // Returns its own build number: a repeated value means the state was kept, a higher one means it
  // was rebuilt.
  Provider<int> status{"status",
                       [&](Ref& ref) {
                         ref.onDispose([&] { ++disposals; });
                         return ++builds;
                       },
                       {.autoDispose = true}};
  Provider<int> viewer{
      "viewer", [&](Ref& ref) { return ref.watch(status) * 10; }, {.autoDispose = true}};
  ProviderContainer container;
  {
    auto subscription = container.listen(viewer, [](int) {});
    test::pumpPending();
    EXPECT_EQ(disposals, 0);  // kept by the listener through the dependent
  }
  // The subscription ended with the block above, yet both providers remain until the loop runs.
  // This gap lets a new user pick the state up without a rebuild.
  EXPECT_TRUE(container.exists(status));
  test::pumpPending();
  // One pump is enough for the whole chain: viewer goes, and with it the last use of status.
  EXPECT_EQ(disposals, 1);
  EXPECT_FALSE(container.exists(status));
  EXPECT_FALSE(container.exists(viewer));

  // A plain read keeps it only until the loop runs.
  EXPECT_EQ(container.read(status), 2);
  test::pumpPending();
  EXPECT_EQ(disposals, 2);
  // The value 2 was dropped by the pump, so this read builds a third time.
  EXPECT_EQ(container.read(status), 3);
}

TEST(AutoDisposeTest, FamilyMembersLiveWhileWatched) {
  std::vector<std::string> disposed;
  ProviderFamily<Provider<std::string>, std::string> gridById{
      "gridById",
      [&](Ref& ref, const std::string& id) {
        ref.onDispose([&disposed, id] { disposed.push_back(id); });
        return "grid " + id;
      },
      {.autoDispose = true}};
  ProviderContainer container;
  // Only g1 has a listener. g2 is merely read, so the first pump takes it and leaves g1.
  auto watched = container.listen(gridById("g1"), [](const std::string&) {});
  (void)container.read(gridById("g2"));
  test::pumpPending();
  EXPECT_EQ(disposed, std::vector<std::string>{"g2"});
  EXPECT_TRUE(container.exists(gridById("g1")));
  // Ends the use of g1 while the variable is still in scope. The disposal again waits for the next
  // pump, which puts "g1" after "g2".
  watched.cancel();
  test::pumpPending();
  EXPECT_EQ(disposed, (std::vector<std::string>{"g2", "g1"}));
}

}  // namespace
}  // namespace provider_scope_test
}  // namespace pdv
