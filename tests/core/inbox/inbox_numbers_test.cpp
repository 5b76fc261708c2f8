// Phone display and the number filter's choices.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>

#include "core/inbox/inbox_number_options.h"
#include "core/inbox/inbox_phone.h"
#include "core/models/json/json_text.h"

namespace pdv {
namespace inbox_numbers_test {
namespace {

// A number is formatted only when its digits start with 55 and count 12 or 13: two for the
// country, two for the area, then the subscriber number with its last four after the hyphen.
// Thirteen digits give 98765-4321, twelve give 3265-4321. Punctuation in the input is ignored for
// this. Other input comes back as it was: no 55 in front, fourteen digits, letters, or empty.
TEST(InboxFormatPhoneTest, BrazilianNumbersWithCountryCode) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"5511987654321", "+55 (11) 98765-4321"},
      {"551132654321", "+55 (11) 3265-4321"},
      {"+55 (11) 98765-4321", "+55 (11) 98765-4321"},
      {"55 11 3265.4321", "+55 (11) 3265-4321"},
      {"11987654321", "11987654321"},
      {"4411987654321", "4411987654321"},
      {"55119876543210", "55119876543210"},
      {"abc", "abc"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(inboxFormatPhone(c.in), c.out) << c.in;
  }
}

InboxInstance instance(std::string_view json) {
  return InboxInstance::fromJson(parseJsonText(json).as_object());
}

InboxConversation conversation(std::string_view json) {
  return InboxConversation::fromJson(parseJsonText(json).as_object());
}

// Stands in for the store directory. " Shopping " and the blank "C" exercise trimming and the
// dropping of empty names, and an id missing here, such as "Z", yields nullopt. The transparent
// std::less<> lets find take the string_view without building a string.
const InboxStoreName kStores = [](std::string_view id) -> std::optional<std::string> {
  static const std::map<std::string, std::string, std::less<>> names{
      {"A", "Centro"}, {"B", " Shopping "}, {"C", "  "}};
  const auto it = names.find(id);
  return it == names.end() ? std::nullopt : std::optional(it->second);
};

// Five instances give four options because i1 and i2 share a phone and merge into one. "solo"
// takes its trimmed name, "blank" has neither a usable name nor a store name and falls back to its
// instance id, and "fixo" has only the unknown store "Z", so its phone stands alone as the label.
TEST(InboxNumberOptionsTest, GroupsLabelsAndSorts) {
  const std::vector<InboxInstance> instances{
      instance(R"({"instance":"i1","store_ids":["A"],"store_address":"5511987654321",
                   "is_active":false})"),
      instance(R"({"instance":"i2","store_ids":["B","A","Z"],"store_address":"5511987654321",
                   "is_active":false})"),
      instance(R"({"instance":"solo","name":"  Atendimento  "})"),
      instance(R"({"instance":"blank","name":"   ","store_ids":["C"]})"),
      instance(R"({"instance":"fixo","store_address":"551132654321","store_ids":["Z"]})"),
  };
  const auto options = inboxNumberOptions(instances, std::nullopt, kStores);
  ASSERT_EQ(options.size(), 4u);
  // By character code: "+" before capitals, capitals before small letters.
  EXPECT_EQ(options[0].label, "+55 (11) 3265-4321");
  EXPECT_EQ(options[0].key, "551132654321");
  EXPECT_EQ(options[1].label, "Atendimento");
  EXPECT_EQ(options[1].key, "solo");
  EXPECT_EQ(options[1].phone, std::nullopt);
  // The stores of i1 (A) and i2 (B, A, Z) are joined without repeating A, and the unknown Z is
  // left out. Both instances are inactive, hence the suffix.
  EXPECT_EQ(options[2].label, "Centro, Shopping · +55 (11) 98765-4321 (inativo)");
  EXPECT_EQ(options[2].key, "5511987654321");
  EXPECT_EQ(options[2].phone, "5511987654321");
  EXPECT_EQ(options[2].instances, (std::set<std::string>{"i1", "i2"}));
  EXPECT_EQ(options[3].label, "blank");
}

// With store B active, "only-a" is dropped, while "every" stays because it names no store at all.
// The label of "a-and-b" still shows both its stores, not just the active one.
TEST(InboxNumberOptionsTest, ActiveStoreLeavesOutInstancesOfOtherStores) {
  const std::vector<InboxInstance> instances{
      instance(R"({"instance":"only-a","store_ids":["A"]})"),
      instance(R"({"instance":"every","name":"Todas"})"),
      instance(R"({"instance":"a-and-b","store_ids":["A","B"]})"),
  };
  const auto options = inboxNumberOptions(instances, "B", kStores);
  std::vector<std::string> keys;
  for (const auto& option : options) {
    keys.push_back(option.key);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"a-and-b", "every"}));
  EXPECT_EQ(options[0].label, "Centro, Shopping");
}

// A conversation's address decides alone when the option has a phone: 5599 fails although i1
// belongs to the option. The instance name counts only when the conversation has no address, or
// when the option has no phone.
TEST(InboxNumberOptionsTest, MatchingByPhoneThenInstance) {
  InboxNumberOption withPhone{"5511", "x", "5511", {"i1", "i2"}};
  InboxNumberOption noPhone{"solo", "x", std::nullopt, {"solo"}};
  const struct {
    // Held by reference, so both options must be declared before the table and outlive it.
    const InboxNumberOption& option;
    const char* conversation;
    bool matches;
  } cases[] = {
      {withPhone, R"({"id":"c","store_address":"5511","instance_name":"other"})", true},
      {withPhone, R"({"id":"c","store_address":"5599","instance_name":"i1"})", false},
      {withPhone, R"({"id":"c","instance_name":"i2"})", true},
      {withPhone, R"({"id":"c"})", false},
      {noPhone, R"({"id":"c","store_address":"5511","instance_name":"solo"})", true},
      {noPhone, R"({"id":"c","store_address":"5511"})", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.option.matches(conversation(c.conversation)), c.matches) << c.conversation;
  }
}

}  // namespace
}  // namespace inbox_numbers_test
}  // namespace pdv
