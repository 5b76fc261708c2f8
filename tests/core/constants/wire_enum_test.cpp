#include "core/constants/wire_enum.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "core/constants/enums.h"

namespace pdv {
namespace wire_enum_test {
namespace {

TEST(WireEnumFoldingTest, FoldsOnlyWhatCanMatchAWireText) {
  struct Case {
    std::string_view text;
    WireMatch match;
    std::string_view expected;
  };
  const Case cases[] = {
      {"New_Items", WireMatch::exact, "New_Items"},
      {"New_Items", WireMatch::lowerCase, "new_items"},
      {"New_Items", WireMatch::upperCase, "NEW_ITEMS"},
      {"", WireMatch::lowerCase, ""},
      // The Kelvin sign is the one non-ASCII character whose lower case is an
      // ASCII letter; its upper case is itself.
      {"\u212Ag", WireMatch::lowerCase, "kg"},
      {"\u212Ag", WireMatch::upperCase, "\u212AG"},
      // A cut-off sign and other non-ASCII letters stay as they are.
      {"\xE2\x84", WireMatch::lowerCase, "\xE2\x84"},
      {"AÇÃO", WireMatch::lowerCase, "aÇÃo"},
      {"ação", WireMatch::upperCase, "AçãO"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wire_enum::folded(c.text, c.match), c.expected)
        << '"' << c.text << "\" rule " << static_cast<int>(c.match);
  }
}

std::string asciiCased(std::string_view text, bool upper) {
  std::string out(text);
  for (char& c : out) {
    if (upper && c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (!upper && c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

// The members' names are their identifiers, each unique, in declaration
// order.
template <typename E>
void expectMembersInOrder() {
  std::set<std::string_view> names;
  for (std::size_t i = 0; i < E::kValues.size(); ++i) {
    const E member = E::kValues[i];
    EXPECT_EQ(member.position(), static_cast<int>(i)) << member.toString();
    EXPECT_TRUE(names.insert(member.name()).second) << member.toString();
    // Appended: GCC 12 reports a false array-bounds warning for operator+.
    std::string described(E::kTypeName);
    described.append(".").append(member.name());
    EXPECT_EQ(member.toString(), described);
  }
}

template <typename E>
E readWireText(std::string_view text) {
  if constexpr (requires { E::fromCode(text); }) {
    return E::fromCode(text);
  } else {
    return E::fromString(text);
  }
}

// Every member reads back from its wire text, and from that text in the other
// case exactly when the enumeration folds case; a text that is no member's
// reads as `fallback`.
template <typename E>
void expectWireTable(WireMatch match, E fallback) {
  SCOPED_TRACE(E::kTypeName);
  expectMembersInOrder<E>();
  std::set<std::string_view> wires;
  for (const E member : E::kValues) {
    const std::string_view wire = member.wire();
    SCOPED_TRACE(wire);
    EXPECT_TRUE(wires.insert(wire).second) << "wire text repeated";
    EXPECT_EQ(readWireText<E>(wire), member);

    const std::string lower = asciiCased(wire, false);
    const std::string upper = asciiCased(wire, true);
    EXPECT_EQ(readWireText<E>(lower),
              match == WireMatch::exact && lower != wire ? fallback : member);
    EXPECT_EQ(readWireText<E>(upper),
              match == WireMatch::exact && upper != wire ? fallback : member);

    EXPECT_EQ(readWireText<E>(" " + std::string(wire)), fallback);
    EXPECT_EQ(readWireText<E>(std::string(wire) + " "), fallback);
  }
  EXPECT_EQ(readWireText<E>(""), fallback);
}

TEST(WireEnumTableTest, EveryMemberReadsBackFromItsWireTextAndUnknownTextsFallBack) {
  expectWireTable<OrderType>(WireMatch::lowerCase, OrderType::balcony);
  expectWireTable<OrderStatusValue>(WireMatch::lowerCase, OrderStatusValue::pending);
  expectWireTable<PaymentType>(WireMatch::exact, PaymentType::other);
  expectWireTable<SalesChannel>(WireMatch::exact, SalesChannel::pdv);
  expectWireTable<CashierMovementType>(WireMatch::lowerCase, CashierMovementType::entry);
  expectWireTable<CashierMovementOperation>(WireMatch::exact, CashierMovementOperation::others);
  expectWireTable<UnitType>(WireMatch::upperCase, UnitType::un);
  expectWireTable<PrintType>(WireMatch::lowerCase, PrintType::order);
  expectWireTable<PrinterConnectionType>(WireMatch::exact, PrinterConnectionType::tcp);
}

TEST(WireEnumTableTest, EnumerationsWithoutWireTextStillNameTheirMembers) {
  expectMembersInOrder<ProductDetailStep>();
}

}  // namespace
}  // namespace wire_enum_test
}  // namespace pdv
