/*
 * Checks how a container builds, caches, overrides, invalidates and disposes providers, and how it
 * reports errors and cycles. Most tests drive changes through counterProvider: increment sets a
 * new state, watching providers are recomputed, and listeners hear the results. A provider that is
 * listened to is rebuilt as part of the change, while one without listeners is disposed and
 * rebuilt on the next read, so the expected counts depend on which subscriptions a test holds.
 * Whatever builders and onDispose callbacks capture is declared before the container, because
 * destroying the container can still run those callbacks.
 */
#include "base/providers/provider_container.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/providers/notifier.h"
#include "base/providers/notifier_provider.h"
#include "base/providers/provider.h"
#include "base/providers/provider_error.h"

namespace pdv {
namespace provider_container_test {
namespace {

class CounterNotifier : public Notifier<int> {
 public:
  int build(Ref&) override { return 0; }
  // The new value differs from the old one, so each increment passes the equality check in
  // setState and counts as a change.
  void increment() { setState(state() + 1); }
};

// The declaration carries no counter value. Each container builds its own notifier starting at 0,
// so the tests can share it.
const NotifierProvider<CounterNotifier> counterProvider{"counterProvider"};

TEST(ProviderContainerTest, BuildsLazilyOnceAndKeepsTheValue) {
  int builds = 0;
  Provider<std::string> greeting{"greeting", [&](Ref&) {
                                   ++builds;
                                   return std::string("olá");
                                 }};
  ProviderContainer container;
  EXPECT_EQ(builds, 0);
  // Neither declaring the provider nor creating the container ran the builder; exists turns true
  // only after a read has built the value.
  EXPECT_FALSE(container.exists(greeting));

  EXPECT_EQ(container.read(greeting), "olá");
  EXPECT_EQ(container.read(greeting), "olá");
  EXPECT_EQ(builds, 1);
  EXPECT_TRUE(container.exists(greeting));

  // Another container has its own state.
  ProviderContainer other;
  EXPECT_EQ(other.read(greeting), "olá");
  EXPECT_EQ(builds, 2);
}

TEST(ProviderContainerTest, CopiesOfADeclarationAreTheSameProvider) {
  int builds = 0;
  // The value is the number of the build that made it, so a read shows whether it reused a state
  // or ran a builder again.
  Provider<int> original{"original", [&](Ref&) { return ++builds; }};
  Provider<int> copy = original;
  // Has the same name but is a separate declaration. Identity follows the declaration, so this one
  // gets its own state and reads 2, while the copy shares the 1.
  Provider<int> lookalike{"original", [&](Ref&) { return ++builds; }};
  ProviderContainer container;
  EXPECT_EQ(container.read(original), 1);
  EXPECT_EQ(container.read(copy), 1);
  EXPECT_EQ(container.read(lookalike), 2);
}

TEST(ProviderContainerTest, OverridesReplaceBuildersAndTheLaterOneWins) {
  int realBuilds = 0;
  Provider<std::string> baseUrl{"baseUrl", [&](Ref&) {
                                  ++realBuilds;
                                  return std::string("https://real");
                                }};
  // This one is never overridden: its own builder runs in each container and picks up whatever
  // baseUrl is bound to there.
  Provider<std::string> endpoint{"endpoint",
                                 [&](Ref& ref) { return ref.watch(baseUrl) + "/orders"; }};

  {
    ProviderContainer container({overrideWithValue(baseUrl, "http://127.0.0.1:9")});
    EXPECT_EQ(container.read(endpoint), "http://127.0.0.1:9/orders");
  }
  {
    ProviderContainer container({
        overrideWithValue(baseUrl, "http://first"),
        overrideWith(baseUrl, [](Ref&) { return std::string("http://second"); }),
    });
    EXPECT_EQ(container.read(baseUrl), "http://second");
  }
  // Checked before the plain container is read, since that read does run the real builder.
  EXPECT_EQ(realBuilds, 0);
  ProviderContainer plain;
  EXPECT_EQ(plain.read(endpoint), "https://real/orders");
}

TEST(ProviderContainerTest, MustOverrideNamesTheProviderUnlessBound) {
  const auto config = Provider<std::string>::mustOverride("configProvider");
  Provider<std::size_t> dependent{"dependent", [&](Ref& ref) { return ref.watch(config).size(); }};

  ProviderContainer unbound;
  try {
    (void)unbound.read(config);
    FAIL() << "reading an unbound provider must fail";
  } catch (const ProviderNotOverriddenError& e) {
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(std::string(e.what()).rfind("configProvider must be overridden", 0), 0u) << e.what();
  }
  // The failure reaches whoever depends on it.
  EXPECT_THROW((void)unbound.read(dependent), ProviderNotOverriddenError);

  ProviderContainer bound({overrideWithValue(config, "prod")});
  // The dependent returns the length of the bound text, and "prod" has 4 characters.
  EXPECT_EQ(bound.read(dependent), 4u);
}

TEST(ProviderContainerTest, DependencyChangeRecomputesOnceAndNotifiesOnce) {
  int builds = 0;
  Provider<int> doubled{"doubled", [&](Ref& ref) {
                          ++builds;
                          return ref.watch(counterProvider) * 2;
                        }};
  ProviderContainer container;
  std::vector<std::pair<int, int>> seen;
  // This listener form gets the previous value as a pointer, which may be null; -1 would mark that
  // case in the log.
  auto subscription = container.listen(doubled, [&](const int* previous, const int& next) {
    seen.emplace_back(previous ? *previous : -1, next);
  });
  // Listening built the value but did not call the listener, so the first logged pair comes from
  // the first increment.
  EXPECT_EQ(builds, 1);

  container.read(counterProvider.notifier()).increment();
  EXPECT_EQ(builds, 2);
  // The counter went from 0 to 1, so the doubled value went from 0 to 2.
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 2}}));

  container.read(counterProvider.notifier()).increment();
  EXPECT_EQ(builds, 3);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 2}, {2, 4}}));
}

TEST(ProviderContainerTest, EqualValuesNotifyNobody) {
  int parityBuilds = 0;
  int labelBuilds = 0;
  // The chain runs counter, even, label. The middle step maps many counter values to the same
  // result, which lets a change stop there.
  Provider<bool> even{"even", [&](Ref& ref) {
                        ++parityBuilds;
                        return ref.watch(counterProvider) % 2 == 0;
                      }};
  Provider<std::string> label{"label", [&](Ref& ref) {
                                ++labelBuilds;
                                return std::string(ref.watch(even) ? "par" : "ímpar");
                              }};
  ProviderContainer container;
  int counterCalls = 0;
  int labelCalls = 0;
  auto counterSub = container.listen(counterProvider, [&](int) { ++counterCalls; });
  auto labelSub = container.listen(label, [&](const std::string&) { ++labelCalls; });

  auto& counter = container.read(counterProvider.notifier());
  counter.setState(0);  // same state
  EXPECT_EQ(counterCalls, 0);
  EXPECT_EQ(parityBuilds, 1);

  counter.setState(2);  // new state, same parity: label is not rebuilt
  EXPECT_EQ(counterCalls, 1);
  EXPECT_EQ(parityBuilds, 2);
  EXPECT_EQ(labelBuilds, 1);
  EXPECT_EQ(labelCalls, 0);

  // Going from 2 to 3 flips the parity, so this time the change passes through even and reaches
  // label.
  counter.setState(3);
  EXPECT_EQ(labelBuilds, 2);
  EXPECT_EQ(labelCalls, 1);
  EXPECT_EQ(container.read(label), "ímpar");
}

TEST(ProviderContainerTest, DiamondRecomputesTheJoinOncePerChangeWithoutGlitches) {
  struct Builds {
    int b = 0, c = 0, d = 0;
  } builds;
  std::vector<std::pair<int, int>> joinInputs;
  Provider<int> left{"left", [&](Ref& ref) {
                       ++builds.b;
                       return ref.watch(counterProvider) + 1;
                     }};
  Provider<int> right{"right", [&](Ref& ref) {
                        ++builds.c;
                        return ref.watch(counterProvider) * 10;
                      }};
  // The join depends on the counter along two paths. Recomputing it as soon as one side changed
  // would run it twice per increment, the first time with one new and one old input.
  Provider<int> join{"join", [&](Ref& ref) {
                       ++builds.d;
                       int l = ref.watch(left);
                       int r = ref.watch(right);
                       joinInputs.emplace_back(l, r);
                       return l + r;
                     }};
  ProviderContainer container;
  std::vector<int> notified;
  auto subscription = container.listen(join, [&](int value) { notified.push_back(value); });

  // Counter 1 gives 2 + 10 = 12, counter 2 gives 3 + 20 = 23, and counter 3 gives 4 + 30 = 34.
  for (int i = 0; i < 3; ++i) {
    container.read(counterProvider.notifier()).increment();
  }
  // Each provider is built once by listen and once for each of the three increments.
  EXPECT_EQ(builds.b, 4);
  EXPECT_EQ(builds.c, 4);
  EXPECT_EQ(builds.d, 4);
  // Every build of the join saw both sides from the same counter value.
  for (auto [l, r] : joinInputs) {
    // Left minus one is the counter and right is ten times it. A mixed pair such as 2 and 0 would
    // fail, since (2 - 1) * 10 is 10.
    EXPECT_EQ((l - 1) * 10, r);
  }
  EXPECT_EQ(notified, (std::vector<int>{12, 23, 34}));
}

TEST(ProviderContainerTest, UnlistenedDependentsAreDisposedAndRebuiltOnRead) {
  int builds = 0;
  int disposals = 0;
  Provider<int> tripled{"tripled", [&](Ref& ref) {
                          ++builds;
                          // Registered anew by each build, so the count rises once per disposed
                          // state.
                          ref.onDispose([&] { ++disposals; });
                          return ref.watch(counterProvider) * 3;
                        }};
  ProviderContainer container;
  EXPECT_EQ(container.read(tripled), 0);
  container.read(counterProvider.notifier()).increment();
  container.read(counterProvider.notifier()).increment();
  // The first increment disposes the state. The second finds nothing built, so there is neither
  // another disposal nor a rebuild.
  EXPECT_EQ(disposals, 1);
  EXPECT_EQ(builds, 1);
  // The read builds straight from the current counter, 2 * 3 = 6; the value for counter 1 was
  // never computed.
  EXPECT_EQ(container.read(tripled), 6);
  EXPECT_EQ(builds, 2);
}

TEST(ProviderContainerTest, InvalidateDisposesAndRebuildsLazilyOrAtOnceWhenListened) {
  int builds = 0;
  int disposals = 0;
  Provider<int> stamp{"stamp", [&](Ref& ref) {
                        ref.onDispose([&] { ++disposals; });
                        return ++builds;
                      }};
  ProviderContainer container;
  EXPECT_EQ(container.read(stamp), 1);
  container.invalidate(stamp);
  EXPECT_EQ(disposals, 1);
  EXPECT_EQ(builds, 1);  // nobody listens: rebuilt on the next read
  EXPECT_EQ(container.read(stamp), 2);

  std::vector<int> seen;
  auto subscription = container.listen(stamp, [&](int v) { seen.push_back(v); });
  // With a listener present, disposal, rebuild and notification have all happened by the time this
  // returns.
  container.invalidate(stamp);
  EXPECT_EQ(disposals, 2);
  EXPECT_EQ(builds, 3);
  EXPECT_EQ(seen, std::vector<int>{3});
  // refresh rebuilds and returns the new value in one call, and the listener hears it too.
  EXPECT_EQ(container.refresh(stamp), 4);
  EXPECT_EQ(seen, (std::vector<int>{3, 4}));

  // Invalidating something never built does nothing.
  Provider<int> untouched{"untouched", [](Ref&) { return 0; }};
  container.invalidate(untouched);
  EXPECT_FALSE(container.exists(untouched));
}

TEST(ProviderContainerTest, InvalidateSelfRebuildsFromOutsideTheBuild) {
  std::optional<Ref> kept;
  int builds = 0;
  Provider<int> ticking{"ticking", [&](Ref& ref) {
                          // Every build overwrites this copy, so kept refers to the latest state.
                          kept = ref;
                          return ++builds;
                        }};
  ProviderContainer container;
  std::vector<int> seen;
  auto subscription = container.listen(ticking, [&](int v) { seen.push_back(v); });
  // Copied out before invalidating, because the rebuild replaces kept with the Ref of the second
  // state.
  Ref first = *kept;
  first.invalidateSelf();  // e.g. from a timer the builder started
  EXPECT_EQ(seen, std::vector<int>{2});
  first.invalidateSelf();  // belongs to a disposed state: nothing happens
  EXPECT_EQ(builds, 2);
  // This Ref came from the second build and is still mounted, so it triggers the third.
  kept->invalidateSelf();
  EXPECT_EQ(seen, (std::vector<int>{2, 3}));
}

TEST(ProviderContainerTest, DynamicDependenciesFollowTheLastBuild) {
  int builds = 0;
  class Flag : public Notifier<bool> {
   public:
    bool build(Ref&) override { return true; }
  };
  NotifierProvider<Flag> flag{"flag"};
  Provider<int> picked{"picked", [&](Ref& ref) {
                         ++builds;
                         // Only the branch taken calls watch. With flag true the build depends on
                         // flag and the counter, with flag false on flag alone.
                         return ref.watch(flag) ? ref.watch(counterProvider) : -1;
                       }};
  ProviderContainer container;
  auto subscription = container.listen(picked, [](int) {});
  // This rebuild takes the other branch and so drops the counter from the dependencies.
  container.read(flag.notifier()).setState(false);
  EXPECT_EQ(builds, 2);
  container.read(counterProvider.notifier()).increment();
  EXPECT_EQ(builds, 2);  // no longer watched
  EXPECT_EQ(container.read(picked), -1);
}

TEST(ProviderContainerTest, BuilderErrorsAreKeptDeliveredAndRecovered) {
  Provider<int> checked{"checked", [](Ref& ref) {
                          int value = ref.watch(counterProvider);
                          // Fails for a single counter value, so two increments carry the provider
                          // into the error and out again.
                          if (value == 1) {
                            throw std::runtime_error("one is not allowed");
                          }
                          return value;
                        }};
  Provider<int> plusOne{"plusOne", [&](Ref& ref) { return ref.watch(checked) + 1; }};
  ProviderContainer container;
  std::vector<std::string> events;
  // The second callback receives build failures as an exception_ptr, which has to be rethrown to
  // get at its message.
  auto subscription = container.listen(
      plusOne, [&](int v) { events.push_back("value " + std::to_string(v)); },
      [&](std::exception_ptr error) {
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          events.push_back(std::string("error ") + e.what());
        }
      });
  auto& counter = container.read(counterProvider.notifier());
  counter.increment();
  EXPECT_THROW((void)container.read(checked), std::runtime_error);
  // plusOne has no failure of its own: watching checked throws the kept error inside its builder.
  EXPECT_THROW((void)container.read(plusOne), std::runtime_error);
  counter.increment();
  // At counter 2 the check passes again, so the result is 2 + 1 = 3 and the listener gets a value
  // after the error.
  EXPECT_EQ(container.read(plusOne), 3);
  EXPECT_EQ(events, (std::vector<std::string>{"error one is not allowed", "value 3"}));
}

TEST(ProviderContainerTest, CyclesFailNamingTheChain) {
  // The lambda may refer to the variable being declared because it runs only on a read, when
  // selfish is fully constructed.
  Provider<int> selfish{"selfish", [&](Ref& ref) { return ref.watch(selfish) + 1; }};
  ProviderContainer container;
  try {
    (void)container.read(selfish);
    FAIL();
  } catch (const ProviderCycleError& e) {
    // The chain ends with the provider it started from, so even a self-cycle lists two entries.
    EXPECT_EQ(e.chain(), (std::vector<std::string>{"selfish", "selfish"}));
  }
}

// A cycle that only closes on a later build: first is built without
// watching second; then first changes its mind.
TEST(ProviderContainerTest, CycleClosedByALaterBuildIsRefused) {
  class Switch : public Notifier<bool> {
   public:
    bool build(Ref&) override { return false; }
  };
  NotifierProvider<Switch> closeLoop{"closeLoop"};
  // The two providers refer to each other, so one has to be declared before it can be filled in.
  // It must be emplaced before anything reads first with closeLoop on.
  std::optional<Provider<int>> second;
  Provider<int> first{"first",
                      [&](Ref& ref) { return ref.watch(closeLoop) ? ref.watch(*second) : 1; }};
  second.emplace("second", [&](Ref& ref) { return ref.watch(first) + 1; });
  ProviderContainer container;
  std::exception_ptr failure;
  auto subscription = container.listen(
      *second, [](int) {}, [&](std::exception_ptr error) { failure = error; });
  // With the switch off, first is 1 without touching second, so second is 1 + 1 = 2.
  EXPECT_EQ(container.read(*second), 2);
  // Now first watches second, whose earlier build already depends on first, so the loop closes
  // through a dependency recorded before this build.
  container.read(closeLoop.notifier()).setState(true);
  try {
    (void)container.read(*second);
    FAIL();
  } catch (const ProviderCycleError& e) {
    EXPECT_NE(std::string(e.what()).find("first -> second -> first"), std::string::npos)
        << e.what();
  }
  // The error also reaches the subscription's error callback, not just whoever reads the provider.
  EXPECT_TRUE(failure);
}

TEST(ProviderContainerTest, IndirectCycleNamesEveryStep) {
  // Left empty at first because a has to name it before b, which it watches, is declared.
  std::optional<Provider<int>> c;
  Provider<int> a{"a", [&](Ref& ref) { return ref.watch(*c); }};
  Provider<int> b{"b", [&](Ref& ref) { return ref.watch(a); }};
  c.emplace("c", [&](Ref& ref) { return ref.watch(b); });
  ProviderContainer container;
  try {
    (void)container.read(a);
    FAIL();
  } catch (const ProviderCycleError& e) {
    // The names follow the watch calls from the provider that was read: a watches c, c watches b,
    // and b watches a.
    EXPECT_STREQ(e.what(), "Provider dependency cycle: a -> c -> b -> a");
  }
}

TEST(ProviderContainerTest, ChangesFromListenersAreDeliveredAfterTheCurrentRound) {
  ProviderContainer container;
  auto& counter = container.read(counterProvider.notifier());
  std::vector<std::string> log;
  auto first = container.listen(counterProvider, [&](int v) {
    log.push_back("first saw " + std::to_string(v));
    // Reacts to 1 only; otherwise each round would set off another and the test would not end.
    if (v == 1) {
      counter.increment();  // must not re-enter this round
      log.push_back("first set 2");
    }
  });
  auto second = container.listen(counterProvider,
                                 [&](int v) { log.push_back("second saw " + std::to_string(v)); });
  counter.increment();
  // The line "first set 2" comes before "second saw 1": the nested increment returns without
  // notifying, the running round finishes with 1, and then both listeners get 2.
  EXPECT_EQ(log, (std::vector<std::string>{"first saw 1", "first set 2", "second saw 1",
                                           "first saw 2", "second saw 2"}));
}

TEST(ProviderContainerTest, AThrowingListenerDoesNotStopTheOthers) {
  ProviderContainer container;
  int reached = 0;
  auto throwing =
      container.listen(counterProvider, [](int) { throw std::runtime_error("listener broke"); });
  auto healthy = container.listen(counterProvider, [&](int) { ++reached; });
  // The exception comes out of increment, but only after the healthy listener has had its turn.
  EXPECT_THROW(container.read(counterProvider.notifier()).increment(), std::runtime_error);
  EXPECT_EQ(reached, 1);
  // The failed listener does not undo the change: the counter stays at 1.
  EXPECT_EQ(container.read(counterProvider), 1);
}

TEST(ProviderContainerTest, SubscriptionsEndListeningAndFireImmediatelyWhenAsked) {
  ProviderContainer container;
  std::vector<int> seen;
  {
    // The final true calls the listener at once with the current value, which is where the 0 in
    // the expected list comes from.
    auto subscription = container.listen(
        counterProvider, [&](int v) { seen.push_back(v); }, true);
    container.read(counterProvider.notifier()).increment();
  }
  // The subscription ended with the block above, so the move to 2 is not recorded.
  container.read(counterProvider.notifier()).increment();
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
}

TEST(ProviderContainerTest, MisuseIsReportedClearly) {
  std::optional<Ref> kept;
  Provider<int> keeper{"keeper", [&](Ref& ref) {
                         kept = ref;
                         return 1;
                       }};
  Provider<int> meddler{"meddler", [&](Ref& ref) {
                          // Changes another provider from within a build, which the container
                          // refuses with an error naming both providers.
                          ref.read(counterProvider.notifier()).increment();
                          return 0;
                        }};
  ProviderContainer container;
  (void)container.read(keeper);
  try {
    (void)kept->watch(counterProvider);
    FAIL();
  } catch (const ProviderError& e) {
    // The state behind kept is still mounted here, so what is refused is the moment of the call:
    // watch belongs to the build.
    EXPECT_NE(std::string(e.what()).find("outside the build of keeper"), std::string::npos);
  }
  try {
    (void)container.read(meddler);
    FAIL();
  } catch (const ProviderError& e) {
    EXPECT_STREQ(e.what(), "counterProvider cannot change while meddler is being built");
  }
  // Nobody listens to keeper, so no rebuild follows that would overwrite kept with a mounted Ref.
  container.invalidate(keeper);
  EXPECT_FALSE(kept->mounted());
  EXPECT_THROW((void)kept->read(counterProvider), ProviderError);

  // Workers never touch providers.
  bool refused = false;
  // The error is caught inside the thread because an exception leaving a thread function ends the
  // program. Joining before the check orders the write to refused ahead of the read.
  std::thread worker([&] {
    try {
      (void)container.read(counterProvider);
    } catch (const ProviderError&) {
      refused = true;
    }
  });
  worker.join();
  EXPECT_TRUE(refused);
}

TEST(ProviderContainerTest, RefListenLastsAsLongAsTheState) {
  std::vector<int> heard;
  Provider<int> echo{"echo", [&](Ref& ref) {
                       // Hears the counter without watching it, so changes do not rebuild echo. No
                       // subscription is stored, since the listener is tied to the state being
                       // built.
                       ref.listen(counterProvider, [&](int v) { heard.push_back(v); });
                       return 0;
                     }};
  ProviderContainer container;
  (void)container.read(echo);
  auto& counter = container.read(counterProvider.notifier());
  counter.increment();
  // Drops the listener with the state. Nothing rebuilds echo afterwards, so no new listener is
  // added and the value 2 goes unheard.
  container.invalidate(echo);
  counter.increment();
  EXPECT_EQ(heard, std::vector<int>{1});
}

TEST(ProviderContainerTest, DisposeRunsEveryOnDisposeDependentsFirst) {
  std::vector<std::string> order;
  Provider<int> root{"root", [&](Ref& ref) {
                       ref.onDispose([&] { order.push_back("root"); });
                       return 1;
                     }};
  Provider<int> leaf{"leaf", [&](Ref& ref) {
                       ref.onDispose([&] { order.push_back("leaf"); });
                       return ref.watch(root) + 1;
                     }};
  // Declared outside the block so that it outlives the container it subscribes to.
  ProviderSubscription outliving;
  {
    ProviderContainer container;
    outliving = container.listen(leaf, [](int) {});
    container.dispose();
    // The leaf watches the root, so it is disposed first and its cleanup runs before that of the
    // provider it depends on.
    EXPECT_EQ(order, (std::vector<std::string>{"leaf", "root"}));
    EXPECT_TRUE(container.disposed());
    EXPECT_THROW((void)container.read(root), ProviderError);
  }
  EXPECT_FALSE(outliving.active());
  outliving.cancel();
  // Still two entries: neither destroying the container after dispose nor the late cancel ran the
  // callbacks again.
  EXPECT_EQ(order.size(), 2u);
}

TEST(ProviderContainerTest, DestructionDisposesEverything) {
  int disposals = 0;
  Provider<int> resource{"resource", [&](Ref& ref) {
                           ref.onDispose([&] { ++disposals; });
                           return 0;
                         }};
  {
    ProviderContainer container;
    (void)container.read(resource);
  }
  // No explicit dispose was called; the container's destructor ran the callback.
  EXPECT_EQ(disposals, 1);
}

TEST(ProviderContainerTest, ARefCanReachTheContainerForServicesThatKeepIt) {
  struct Session {
    // A plain pointer that does not keep the container alive, so a Session must not be used after
    // its container is gone.
    ProviderContainer* container;
    int count() const { return container->read(counterProvider); }
  };
  Provider<std::shared_ptr<Session>> session{
      "session", [](Ref& ref) { return std::make_shared<Session>(Session{&ref.container()}); }};
  ProviderContainer container;
  auto source = container.read(session);
  container.read(counterProvider.notifier()).increment();
  // The count is read from the container at call time, so the session built before the increment
  // still returns 1.
  EXPECT_EQ(source->count(), 1);
}

}  // namespace
}  // namespace provider_container_test
}  // namespace pdv
