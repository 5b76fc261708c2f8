/*
 * Exercises provider families, where calling a family with an argument yields the provider for
 * that argument's value, and a ProviderContainer holds the state built for it. Every test makes
 * its own container, so tabDraftProvider can be shared at namespace level without state passing
 * from one test to the next. A read builds a member on first use and later reads return the held
 * state until it is invalidated. Overrides are handed to the container when it is constructed and
 * change what a member builds there.
 */
#include "base/providers/provider_family.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/providers/notifier_provider.h"
#include "base/providers/provider.h"
#include "base/providers/provider_container.h"

namespace pdv {
namespace provider_family_test {
namespace {

class TabDraftNotifier : public Notifier<std::vector<std::string>> {
 public:
  explicit TabDraftNotifier(std::string tabId) : tabId_(std::move(tabId)) {}
  std::vector<std::string> build(Ref&) override { return {"draft of " + tabId_}; }
  // Works on a copy of the state and publishes it with setState. Without that last step the new
  // line would stay in the local vector and no watcher would be told.
  void add(std::string line) {
    auto next = state();
    next.push_back(std::move(line));
    setState(std::move(next));
  }

 private:
  std::string tabId_;
};

// No builder is given: the argument goes to the TabDraftNotifier constructor, so member "tab-1"
// starts as {"draft of tab-1"}.
const ProviderFamily<NotifierProvider<TabDraftNotifier>, std::string> tabDraftProvider{
    "tabDraftProvider"};

TEST(ProviderFamilyTest, MembersAreKeyedByTheArgumentsValue) {
  // Records each run of the lengthOf builder, which tells a cached read from a fresh build.
  std::vector<std::string> built;
  ProviderFamily<Provider<std::size_t>, std::string> lengthOf{"lengthOf",
                                                              [&](Ref&, const std::string& text) {
                                                                built.push_back(text);
                                                                return text.size();
                                                              }};
  ProviderFamily<Provider<std::int64_t>, std::int64_t> squareOf{
      "squareOf", [](Ref&, const std::int64_t& n) { return n * n; }};
  using TenantAndCategory = std::pair<std::string, std::string>;
  ProviderFamily<Provider<std::string>, TenantAndCategory> complementsKey{
      "complementsKey",
      [](Ref&, const TenantAndCategory& key) { return key.first + ":" + key.second; }};

  ProviderContainer container;
  std::string key = "pizza";
  EXPECT_EQ(container.read(lengthOf(key)), 5u);
  EXPECT_EQ(container.read(lengthOf(std::string("piz") + "za")), 5u);  // equal value, same member
  EXPECT_EQ(container.read(lengthOf("pastel")), 6u);
  // Three reads but two builds: the joined "piz" + "za" found the member already built for
  // "pizza".
  EXPECT_EQ(built, (std::vector<std::string>{"pizza", "pastel"}));

  EXPECT_EQ(container.read(squareOf(12)), 144);
  EXPECT_EQ(container.read(complementsKey({"t1", "c9"})), "t1:c9");
  EXPECT_TRUE(container.exists(complementsKey({"t1", "c9"})));
  // Calling the family only names a member. Without a read, nothing for c8 is held in the
  // container.
  EXPECT_FALSE(container.exists(complementsKey({"t1", "c8"})));

  EXPECT_EQ(lengthOf("pizza").name(), "lengthOf(pizza)");
  EXPECT_EQ(complementsKey({"t1", "c9"}).name(), "complementsKey(t1, c9)");
}

TEST(ProviderFamilyTest, NotifierMembersHoldSeparateStates) {
  ProviderContainer container;
  // The initial state must be in place before add copies it, which is why "draft of tab-1" comes
  // ahead of "coxinha".
  container.read(tabDraftProvider("tab-1").notifier()).add("coxinha");
  EXPECT_EQ(container.read(tabDraftProvider("tab-1")),
            (std::vector<std::string>{"draft of tab-1", "coxinha"}));
  EXPECT_EQ(container.read(tabDraftProvider("tab-2")), std::vector<std::string>{"draft of tab-2"});

  // Closing a tab discards only its draft.
  container.invalidate(tabDraftProvider("tab-1"));
  EXPECT_EQ(container.read(tabDraftProvider("tab-1")), std::vector<std::string>{"draft of tab-1"});
  // Gives tab-2 something to lose. Otherwise the last expectation would hold even if invalidating
  // the family did nothing.
  container.read(tabDraftProvider("tab-2").notifier()).add("suco");
  container.invalidate(tabDraftProvider);  // every member
  EXPECT_EQ(container.read(tabDraftProvider("tab-2")), std::vector<std::string>{"draft of tab-2"});
}

TEST(ProviderFamilyTest, OverridesForTheFamilyOrOneMemberFollowListOrder) {
  ProviderFamily<Provider<std::string>, int> tableName{
      "tableName", [](Ref&, const int& n) { return "Mesa " + std::to_string(n); }};
  {
    // Both entries cover key 7 and the later one wins, giving "Varanda", while key 1 is covered by
    // the family entry alone.
    ProviderContainer container({
        overrideWith(tableName, [](Ref&, const int& n) { return "T" + std::to_string(n); }),
        overrideWithValue(tableName(7), std::string("Varanda")),
    });
    EXPECT_EQ(container.read(tableName(1)), "T1");
    EXPECT_EQ(container.read(tableName(7)), "Varanda");
  }
  {
    // With the entries swapped, the family entry comes last and replaces the fixed value, so key 7
    // gives "T7".
    ProviderContainer container({
        overrideWithValue(tableName(7), std::string("Varanda")),
        overrideWith(tableName, [](Ref&, const int& n) { return "T" + std::to_string(n); }),
    });
    EXPECT_EQ(container.read(tableName(7)), "T7");
  }
  {
    // A notifier family is overridden with a factory that takes the argument. build still runs on
    // the replacement, hence "draft of fake x".
    ProviderContainer container({overrideWith(tabDraftProvider, [](const std::string& id) {
      auto fake = std::make_shared<TabDraftNotifier>("fake " + id);
      return fake;
    })});
    EXPECT_EQ(container.read(tabDraftProvider("x")), std::vector<std::string>{"draft of fake x"});
  }
}

TEST(ProviderFamilyTest, MembersWatchOtherProvidersLikeAnyProvider) {
  // Passes its own argument on, so lineCount("tab-9") depends on the draft of tab-9 and on no
  // other tab.
  ProviderFamily<Provider<std::size_t>, std::string> lineCount{
      "lineCount",
      [](Ref& ref, const std::string& tab) { return ref.watch(tabDraftProvider(tab)).size(); }};
  ProviderContainer container;
  std::vector<std::size_t> counts;
  auto subscription =
      container.listen(lineCount("tab-9"), [&](std::size_t n) { counts.push_back(n); });
  container.read(tabDraftProvider("tab-9").notifier()).add("a");
  container.read(tabDraftProvider("tab-8").notifier()).add("b");
  // The initial count of 1 is not reported. Adding "a" makes it 2 and gives the single call, and
  // the change to tab-8 gives none.
  EXPECT_EQ(counts, std::vector<std::size_t>{2});
}

}  // namespace
}  // namespace provider_family_test
}  // namespace pdv
