/*
 * Runs small Notifier subclasses through a real ProviderContainer. A test reaches the notifier
 * with provider.notifier(), changes its state, and checks what listeners and watching providers
 * received. Changes go either through setState, which takes a whole new state, or through
 * mutableState followed by notifyChanged, which edits the stored one. Later tests cover
 * replacement by override, by a change in a watched provider and by invalidation, after which the
 * old instance is no longer mounted. Subscriptions stay in locals because a listener hears nothing
 * once its subscription is destroyed.
 */
#include "base/providers/notifier_provider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/providers/provider.h"
#include "base/providers/provider_container.h"
#include "base/providers/provider_error.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace notifier_provider_test {
namespace {

struct CartState {
  std::vector<std::string> items;
  int discountBps = 0;
  // setState uses this comparison to drop an equal state; without it every call would count as a
  // change, as with Snapshot.
  bool operator==(const CartState&) const = default;
};

class CartNotifier : public Notifier<CartState> {
 public:
  CartState build(Ref&) override { return {}; }
  void add(const std::string& item) {
    // Works on a copy so that setState still has the untouched old state to compare with the new
    // one.
    CartState next = state();
    next.items.push_back(item);
    setState(std::move(next));
  }
  void setDiscount(int bps) {
    CartState next = state();
    next.discountBps = bps;
    setState(std::move(next));
  }
};

const NotifierProvider<CartNotifier> cartProvider{"cartProvider"};

// A state without operator==: every setState is a change.
struct Snapshot {
  int revision = 0;
};

class SnapshotNotifier : public Notifier<Snapshot> {
 public:
  Snapshot build(Ref&) override { return {}; }
};

// The draft-order case: a big object edited in place and republished.
struct Draft {
  std::vector<int> lines;
  bool operator==(const Draft&) const = default;
};

class DraftNotifier : public Notifier<Draft> {
 public:
  Draft build(Ref&) override { return {}; }
  void addLine(int cents) {
    // Edits the stored vector itself, so no old value is left to compare; notifyChanged has to
    // follow the edit to publish it.
    mutableState().lines.push_back(cents);
    notifyChanged();
  }
};

TEST(NotifierProviderTest, SetStateNotifiesOnlyOnARealChange) {
  ProviderContainer container;
  std::vector<CartState> seen;
  auto subscription =
      container.listen(cartProvider, [&](const CartState& s) { seen.push_back(s); });
  auto& cart = container.read(cartProvider.notifier());

  // The first call adds an item and notifies. The second sets the discount to the 0 it already has
  // and is dropped. The third moves it to 500 and notifies, which makes two calls in all.
  cart.add("x-burger");
  cart.setDiscount(0);  // equal state
  cart.setDiscount(500);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].items, std::vector<std::string>{"x-burger"});
  EXPECT_EQ(seen[1].discountBps, 500);
  EXPECT_EQ(container.read(cartProvider).discountBps, 500);
}

TEST(NotifierProviderTest, StatesWithoutEqualityAlwaysNotify) {
  NotifierProvider<SnapshotNotifier> snapshots{"snapshots"};
  ProviderContainer container;
  int calls = 0;
  auto subscription = container.listen(snapshots, [&](const Snapshot&) { ++calls; });
  auto& notifier = container.read(snapshots.notifier());
  // Both snapshots have revision 0, yet each one notifies because the type has no operator== to
  // show they are equal.
  notifier.setState(Snapshot{});
  notifier.setState(Snapshot{});
  EXPECT_EQ(calls, 2);
}

TEST(NotifierProviderTest, InPlaceChangesAreRepublished) {
  NotifierProvider<DraftNotifier> draftProvider{"draftProvider"};
  int totalBuilds = 0;
  Provider<int> total{"total", [&](Ref& ref) {
                        ++totalBuilds;
                        int sum = 0;
                        // Watching inside the builder makes total depend on the draft, so each
                        // republished draft runs this sum again.
                        for (int cents : ref.watch(draftProvider).lines) {
                          sum += cents;
                        }
                        return sum;
                      }};
  ProviderContainer container;
  std::vector<std::size_t> lineCounts;
  auto draftSub = container.listen(draftProvider,
                                   [&](const Draft& d) { lineCounts.push_back(d.lines.size()); });
  std::vector<int> totals;
  auto totalSub = container.listen(total, [&](int t) { totals.push_back(t); });

  auto& draft = container.read(draftProvider.notifier());
  // The address is taken before the edits so that the later comparison can tell an edited object
  // from a replaced one.
  const Draft* before = &container.read(draftProvider);
  draft.addLine(1500);
  draft.addLine(250);
  EXPECT_EQ(&container.read(draftProvider), before);  // same object
  EXPECT_EQ(lineCounts, (std::vector<std::size_t>{1, 2}));
  EXPECT_EQ(totals, (std::vector<int>{1500, 1750}));
  // One build comes from listen and one from each addLine: 1 + 2 = 3.
  EXPECT_EQ(totalBuilds, 3);
}

// Derives from CartNotifier because cartProvider.notifier() hands out a CartNotifier reference;
// only the initial state differs, and add is inherited.
class FakeCart : public CartNotifier {
 public:
  CartState build(Ref&) override { return CartState{{"fake item"}, 1000}; }
};

TEST(NotifierProviderTest, OverriddenByAFakeNotifier) {
  ProviderContainer container(
      {overrideWith(cartProvider, [] { return std::make_shared<FakeCart>(); })});
  EXPECT_EQ(container.read(cartProvider).items, std::vector<std::string>{"fake item"});
  container.read(cartProvider.notifier()).add("real item");
  // The fake's build supplies one item and the inherited add appends another, giving two.
  EXPECT_EQ(container.read(cartProvider).items.size(), 2u);
  EXPECT_NE(dynamic_cast<FakeCart*>(&container.read(cartProvider.notifier())), nullptr);
}

TEST(NotifierProviderTest, MustOverrideNotifierNamesItself) {
  const auto logStore = NotifierProvider<CartNotifier>::mustOverride("logStoreProvider");
  ProviderContainer unbound;
  try {
    (void)unbound.read(logStore);
    // Reached only when the read does not throw; without it a missing exception would pass
    // unnoticed.
    FAIL();
  } catch (const ProviderNotOverriddenError& e) {
    EXPECT_NE(std::string(e.what()).find("logStoreProvider must be overridden"), std::string::npos);
  }
  ProviderContainer bound({overrideWith(logStore, [] { return std::make_shared<FakeCart>(); })});
  EXPECT_EQ(bound.read(logStore).discountBps, 1000);
}

class TenantNotifier : public Notifier<std::string> {
 public:
  std::string build(Ref&) override { return "tenant-a"; }
};

// Rebuilds from what it watches: a new notifier per build.
class StoreListNotifier : public Notifier<std::vector<std::string>> {
 public:
  // Static because each build gets a new notifier, so a per-object counter would start again at
  // zero. It outlives any container, which is why the test resets it first.
  static inline int built = 0;
  std::vector<std::string> build(Ref& ref) override;
  void addStore(std::string id) {
    auto next = state();
    next.push_back(std::move(id));
    setState(std::move(next));
  }
};

const NotifierProvider<TenantNotifier> tenantProvider{"tenantProvider"};
const NotifierProvider<StoreListNotifier> storesProvider{"storesProvider"};

std::vector<std::string> StoreListNotifier::build(Ref& ref) {
  ++built;
  return {ref.watch(tenantProvider) + "/main"};
}

TEST(NotifierProviderTest, BuildWatchesProvidersAndANewNotifierReplacesTheOld) {
  StoreListNotifier::built = 0;
  ProviderContainer container;
  auto& first = container.read(storesProvider.notifier());
  first.addStore("tenant-a/annex");
  EXPECT_EQ(container.read(storesProvider).size(), 2u);

  // Nobody listens to storesProvider, so this change disposes its state and the rebuild waits for
  // the next read. The calls through first below rely on the old object still being allocated.
  container.read(tenantProvider.notifier()).setState("tenant-b");
  EXPECT_FALSE(first.mounted());
  first.addStore("late");  // a disposed notifier's update is dropped
  // The rebuilt list starts from build alone: the annex went with the old state, and "late" never
  // reached the new one.
  EXPECT_EQ(container.read(storesProvider), std::vector<std::string>{"tenant-b/main"});
  EXPECT_EQ(StoreListNotifier::built, 2);
  EXPECT_NE(&container.read(storesProvider.notifier()), &first);
}

TEST(NotifierProviderTest, WatchingTheNotifierFollowsTheInstanceNotTheState) {
  int builds = 0;
  Provider<CartNotifier*> cartHandle{"cartHandle", [&](Ref& ref) {
                                       ++builds;
                                       // The value is the notifier's address, which a state change
                                       // leaves as it was; only a new instance gives a different
                                       // one.
                                       return &ref.watch(cartProvider.notifier());
                                     }};
  ProviderContainer container;
  auto subscription = container.listen(cartHandle, [](CartNotifier*) {});
  container.read(cartProvider.notifier()).add("soda");
  EXPECT_EQ(builds, 1);
  container.invalidate(cartProvider);
  // cartHandle has a listener, so it is rebuilt before invalidate returns, without waiting for a
  // read.
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(container.read(cartHandle), &container.read(cartProvider.notifier()));
}

class GuardedNotifier : public Notifier<int> {
 public:
  int build(Ref&) override { return 0; }
  AliveToken::Guard guard() const { return aliveGuard(); }
  Ref& exposedRef() { return ref(); }
};

TEST(NotifierProviderTest, DisposalEndsTheNotifiersGuardAndRef) {
  NotifierProvider<GuardedNotifier> guarded{"guarded"};
  ProviderContainer container;
  auto& notifier = container.read(guarded.notifier());
  // The guard and the Ref are held by value, so they can be queried after the disposal without
  // going through the old notifier.
  AliveToken::Guard guard = notifier.guard();
  Ref ref = notifier.exposedRef();
  EXPECT_TRUE(guard.alive());
  EXPECT_TRUE(ref.mounted());
  container.invalidate(guarded);
  EXPECT_FALSE(guard.alive());
  EXPECT_FALSE(ref.mounted());
}

// A method that disposes its own provider may still touch its members
// afterwards: the notifier object outlives the call.
class SelfResettingNotifier : public Notifier<int> {
 public:
  int build(Ref&) override { return 0; }
  void reset() {
    ref().invalidateSelf();
    ++resets_;
  }
  int resets() const { return resets_; }

 private:
  int resets_ = 0;
};

TEST(NotifierProviderTest, ANotifierSurvivesItsOwnInvalidationUntilTheLoopRuns) {
  NotifierProvider<SelfResettingNotifier> resettable{"resettable"};
  ProviderContainer container;
  auto subscription = container.listen(resettable, [](int) {});
  auto& old = container.read(resettable.notifier());
  old.reset();
  EXPECT_EQ(old.resets(), 1);
  // The replacement already exists while old is still allocated, so the two addresses are bound to
  // differ.
  EXPECT_NE(&container.read(resettable.notifier()), &old);
  // Lets the loop do its pending work while the container still exists; old must not be used after
  // this.
  test::pumpPending();
}

}  // namespace
}  // namespace notifier_provider_test
}  // namespace pdv
