#pragma once
// The shape every enumeration of core/constants/enums.h shares, written once.
//
// An enumeration is a small class around an unscoped member list, so members
// read as OrderType::delivery, compare with ==, work in switch statements and
// still carry their texts. Its members and their texts are one list, an
// X-macro naming each member with the other fields of its entry type, one
// X(order, "order", "Pedido") per member; PDV_WIRE_ENUM(PrintType, LIST,
// LabelledWireEntry) inside the class declares the rest. A member's name
// (the first field of every entry) is its identifier as written. Each class
// still says, with fromWire, how a received text is matched and what an
// unknown one reads as; enums.h has the examples.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pdv {

// Entry types: one per set of texts an enumeration carries.
struct NamedEntry {
  std::string_view name;
};

struct WireEntry {
  std::string_view name;
  std::string_view wire;
};

struct LabelledWireEntry {
  std::string_view name;
  std::string_view wire;
  std::string_view label;
};

// How a received text is compared with the wire texts.
enum class WireMatch : std::uint8_t {
  exact,
  // ASCII letters and the Kelvin sign (U+212A, "k") lower-cased first.
  lowerCase,
  // ASCII letters upper-cased first.
  upperCase,
};

namespace wire_enum {

// The text as `match` compares it (lower- or upper-cased).
std::string folded(std::string_view text, WireMatch match);

// The position of the entry whose wire text equals `text` as `match`
// prepares it, or `N` when none does.
template <typename Entry, std::size_t N>
std::size_t find(std::string_view text, WireMatch match, const std::array<Entry, N>& entries) {
  if (match != WireMatch::exact) {
    return find(folded(text, match), WireMatch::exact, entries);
  }
  for (std::size_t i = 0; i < N; ++i) {
    if (entries[i].wire == text) {
      return i;
    }
  }
  return N;
}

// "TypeName.member".
std::string describe(std::string_view typeName, std::string_view member);

}  // namespace wire_enum
}  // namespace pdv

#define PDV_ENUM_MEMBER_(member, ...) member,
#define PDV_ENUM_ENTRY_(member, ...) {#member, __VA_ARGS__},

// The members, their list and texts, conversions, position, name() and
// toString(). Leaves the class body in its private part.
#define PDV_NAMED_ENUM(Type, MEMBERS, Entry)                                               \
 public:                                                                                   \
  enum Value : std::uint8_t { MEMBERS(PDV_ENUM_MEMBER_) };                                 \
  static constexpr std::string_view kTypeName = #Type;                                     \
  static constexpr auto kValues = std::to_array<Value>({MEMBERS(PDV_ENUM_MEMBER_)});       \
                                                                                           \
  constexpr Type(Value value) noexcept : value_(value) {} /* NOLINT: members convert */    \
  constexpr operator Value() const noexcept {                                              \
    return value_;                                                                         \
  }                                                                                        \
  constexpr int position() const noexcept {                                                \
    return value_;                                                                         \
  }                                                                                        \
                                                                                           \
  std::string_view name() const noexcept {                                                 \
    return kEntries[value_].name;                                                          \
  }                                                                                        \
  std::string toString() const {                                                           \
    return ::pdv::wire_enum::describe(kTypeName, name());                                  \
  }                                                                                        \
                                                                                           \
 private:                                                                                  \
  static constexpr std::array<Entry, kValues.size()> kEntries{{MEMBERS(PDV_ENUM_ENTRY_)}}; \
  Value value_;

// PDV_NAMED_ENUM and the wire text: wire() and fromWire(), the lookup each
// class's fromString is written with.
#define PDV_WIRE_ENUM(Type, MEMBERS, Entry)                                       \
  PDV_NAMED_ENUM(Type, MEMBERS, Entry)                                            \
                                                                                  \
 public:                                                                          \
  std::string_view wire() const noexcept {                                        \
    return kEntries[value_].wire;                                                 \
  }                                                                               \
                                                                                  \
 private:                                                                         \
  static Value fromWire(std::string_view text, WireMatch match, Value fallback) { \
    const std::size_t at = ::pdv::wire_enum::find(text, match, kEntries);         \
    return at < kValues.size() ? kValues[at] : fallback;                          \
  }
