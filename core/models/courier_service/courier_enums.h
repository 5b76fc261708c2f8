/*
 * Gives each enumeration of the replies a small value type that turns wire text into a member and
 * a member back into text. A traits struct supplies the enum and its tables, and WireEnum inherits
 * from it, so members are written as CourierRouteStatus::active. Reading goes from parse() to
 * match(), which searches the wire table, and kMiss then picks at compile time what an unmatched
 * value becomes. The enum value itself indexes the name and wire tables, so the tables must follow
 * the order of the enum.
 */
#pragma once
// Enumerations of the courier service's replies. A JSON value matches a member
// when it is a text equal to the member's wire text (exact, case-sensitive);
// what happens to anything else depends on the enumeration (see parse()).

#include <array>
#include <boost/json/value.hpp>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pdv {

// What parse() gives for a value that matches no member.
enum class WireEnumMiss : std::uint8_t {
  fallback,       // the fallback member
  none,           // nothing
  formatError,    // a CourierFormatError
  noneOrFallback  // nothing for a missing or null value, else the fallback
};

// Traits must provide Value, kValues, kNames, kWires and kMiss. kFallback is needed only by the
// two policies that fall back, and failUnknown only by formatError, because parse() discards the
// other branches before they are instantiated.
template <typename Traits>
class WireEnum : public Traits {
 public:
  using Value = typename Traits::Value;

  constexpr WireEnum(Value value) noexcept : value_(value) {}  // NOLINT: members convert
  // Comparisons go through this conversion, as the class declares no operator== of its own:
  // route.status != CourierRouteStatus::active compares two plain enum values. It also allows a
  // switch over the members.
  constexpr operator Value() const noexcept { return value_; }
  // The zero-based place in the enum, so onRoute of CourierShiftState gives 1. Reordering an enum
  // changes these numbers.
  constexpr int position() const noexcept { return value_; }
  // Indexed without a bounds check, so the value has to be a declared member; a Value cast from
  // some other integer would read past the table.
  constexpr std::string_view name() const noexcept { return Traits::kNames[value_]; }
  constexpr std::string_view wire() const noexcept { return Traits::kWires[value_]; }

  // The member with exactly this wire text.
  static std::optional<WireEnum> match(std::string_view text) {
    for (const Value v : Traits::kValues) {
      if (Traits::kWires[v] == text) {
        return WireEnum(v);
      }
    }
    return std::nullopt;
  }
  static std::optional<WireEnum> match(const boost::json::value* json) {
    // The null test comes first because a missing key arrives as nullptr. A number or boolean is
    // not turned into text, so it counts as no match.
    if (json == nullptr || !json->is_string()) {
      return std::nullopt;
    }
    return match(std::string_view(json->get_string()));
  }

  // The enumeration reader of the replies; json is nullptr for a missing key.
  // Returns the member, or std::optional of it for enumerations that can
  // read as nothing.
  static auto parse(const boost::json::value* json) {
    // The branches below return different types, a member or an optional member. With if constexpr
    // one branch remains per enumeration and auto has a single type to deduce; with a plain if
    // this would not compile.
    const std::optional<WireEnum> found = match(json);
    if constexpr (Traits::kMiss == WireEnumMiss::fallback) {
      // The received text is not kept: a route status of "paused" becomes unknown, and the caller
      // can no longer see what was sent.
      return found.value_or(WireEnum(Traits::kFallback));
    } else if constexpr (Traits::kMiss == WireEnumMiss::none) {
      return found;
    } else if constexpr (Traits::kMiss == WireEnumMiss::noneOrFallback) {
      // For StopFailureReason a missing or null reason stays nothing and "refused" gives refused,
      // while an unlisted text such as "lost", or a number, passes this test and becomes other.
      if (found || json == nullptr || json->is_null()) {
        return found;
      }
      return std::optional<WireEnum>(WireEnum(Traits::kFallback));
    } else {
      // failUnknown never returns, so the dereference below is reached only with a match.
      if (!found) {
        Traits::failUnknown(json);
      }
      return *found;
    }
  }

 private:
  // There is no default constructor, so a record holding a WireEnum has to give it an initial
  // member or set it when constructed.
  Value value_;
};

// A state this terminal does not know reads as unknown, so one new state in a reply does not make
// the shift unreadable.
struct CourierShiftStateTraits {
  enum Value : std::uint8_t { atStore, onRoute, busyElsewhere, unknown };
  static constexpr std::string_view kTypeName = "CourierShiftState";
  static constexpr std::array<Value, 4> kValues{atStore, onRoute, busyElsewhere, unknown};
  // The array sizes are written out by hand. A new member needs a larger size and an entry in all
  // three tables; a forgotten name or wire text still compiles and leaves an empty entry.
  static constexpr std::array<std::string_view, 4> kNames{"atStore", "onRoute", "busyElsewhere",
                                                          "unknown"};
  static constexpr std::array<std::string_view, 4> kWires{"at_store", "on_route", "busy_elsewhere",
                                                          ""};
  static constexpr WireEnumMiss kMiss = WireEnumMiss::fallback;
  static constexpr Value kFallback = unknown;
};
using CourierShiftState = WireEnum<CourierShiftStateTraits>;

// A missing status also reads as unknown, so a settlement shows as confirmed only when the reply
// says so.
struct CourierSettlementStatusTraits {
  enum Value : std::uint8_t { confirmed, reopened, unknown };
  static constexpr std::string_view kTypeName = "CourierSettlementStatus";
  static constexpr std::array<Value, 3> kValues{confirmed, reopened, unknown};
  static constexpr std::array<std::string_view, 3> kNames{"confirmed", "reopened", "unknown"};
  static constexpr std::array<std::string_view, 3> kWires{"confirmed", "reopened", ""};
  static constexpr WireEnumMiss kMiss = WireEnumMiss::fallback;
  static constexpr Value kFallback = unknown;
};
using CourierSettlementStatus = WireEnum<CourierSettlementStatusTraits>;

// The only enumeration whose reader fails: an adjustment of a kind this
// terminal does not know must not be settled as something else.
struct SettlementAdjustmentKindTraits {
  // Here other is a real kind with its own wire text, not a fallback: an adjustment reads as other
  // only when the service sends exactly that.
  enum Value : std::uint8_t { extraTrip, advance, bonus, other };
  static constexpr std::string_view kTypeName = "SettlementAdjustmentKind";
  static constexpr std::array<Value, 4> kValues{extraTrip, advance, bonus, other};
  static constexpr std::array<std::string_view, 4> kNames{"extraTrip", "advance", "bonus", "other"};
  static constexpr std::array<std::string_view, 4> kWires{"extra_trip", "advance", "bonus",
                                                          "other"};
  static constexpr WireEnumMiss kMiss = WireEnumMiss::formatError;
  // Throws CourierFormatError: Unknown adjustment kind "<value>".
  [[noreturn]] static void failUnknown(const boost::json::value* json);
};
using SettlementAdjustmentKind = WireEnum<SettlementAdjustmentKindTraits>;

// As with the other statuses that fall back, a missing value and an unlisted one both read as
// unknown.
struct CourierPairingStatusTraits {
  enum Value : std::uint8_t { open, claimed, approved, rejected, expired, unknown };
  static constexpr std::string_view kTypeName = "CourierPairingStatus";
  static constexpr std::array<Value, 6> kValues{open,     claimed, approved,
                                                rejected, expired, unknown};
  static constexpr std::array<std::string_view, 6> kNames{"open",     "claimed", "approved",
                                                          "rejected", "expired", "unknown"};
  static constexpr std::array<std::string_view, 6> kWires{"open",     "claimed", "approved",
                                                          "rejected", "expired", ""};
  static constexpr WireEnumMiss kMiss = WireEnumMiss::fallback;
  static constexpr Value kFallback = unknown;
};
using CourierPairingStatus = WireEnum<CourierPairingStatusTraits>;

// stopsOfActiveRoutes indexes the stops of active routes alone, so a route whose status reads as
// unknown adds no stops to the board's index.
struct CourierRouteStatusTraits {
  enum Value : std::uint8_t { active, finished, canceled, unknown };
  static constexpr std::string_view kTypeName = "CourierRouteStatus";
  static constexpr std::array<Value, 4> kValues{active, finished, canceled, unknown};
  static constexpr std::array<std::string_view, 4> kNames{"active", "finished", "canceled",
                                                          "unknown"};
  static constexpr std::array<std::string_view, 4> kWires{"active", "finished", "canceled", ""};
  static constexpr WireEnumMiss kMiss = WireEnumMiss::fallback;
  static constexpr Value kFallback = unknown;
};
using CourierRouteStatus = WireEnum<CourierRouteStatusTraits>;

struct CourierStopStatusTraits {
  enum Value : std::uint8_t { pending, delivered, failed, canceled, unknown };
  static constexpr std::string_view kTypeName = "CourierStopStatus";
  static constexpr std::array<Value, 5> kValues{pending, delivered, failed, canceled, unknown};
  static constexpr std::array<std::string_view, 5> kNames{"pending", "delivered", "failed",
                                                          "canceled", "unknown"};
  // The match is exact: "canceled" is recognised, but "cancelled" or "Canceled" would read as
  // unknown.
  static constexpr std::array<std::string_view, 5> kWires{"pending", "delivered", "failed",
                                                          "canceled", ""};
  static constexpr WireEnumMiss kMiss = WireEnumMiss::fallback;
  static constexpr Value kFallback = unknown;
};
using CourierStopStatus = WireEnum<CourierStopStatusTraits>;

// How exactly a stop's position is known, from the customer's pin down to
// not at all.
struct StopPrecisionTraits {
  // Declared from most to least exact, so position() grows as precision drops: pin is 0, street is
  // 4 and none is 5.
  enum Value : std::uint8_t { pin, exact, interpolated, near, street, none };
  static constexpr std::string_view kTypeName = "StopPrecision";
  static constexpr std::array<Value, 6> kValues{pin, exact, interpolated, near, street, none};
  static constexpr std::array<std::string_view, 6> kNames{"pin",  "exact",  "interpolated",
                                                          "near", "street", "none"};
  static constexpr std::array<std::string_view, 6> kWires{"pin",  "exact",  "interpolated",
                                                          "near", "street", "none"};
  static constexpr WireEnumMiss kMiss = WireEnumMiss::fallback;
  // none is both a value the service can send and the fallback, so after reading the two cases
  // look the same.
  static constexpr Value kFallback = none;
};
using StopPrecision = WireEnum<StopPrecisionTraits>;

// Read as an optional: a resolver that is missing or not listed gives nothing. This policy uses no
// fallback, so no kFallback is declared.
struct StopResolverTraits {
  enum Value : std::uint8_t { courier, store };
  static constexpr std::string_view kTypeName = "StopResolver";
  static constexpr std::array<Value, 2> kValues{courier, store};
  static constexpr std::array<std::string_view, 2> kNames{"courier", "store"};
  static constexpr std::array<std::string_view, 2> kWires{"courier", "store"};
  static constexpr WireEnumMiss kMiss = WireEnumMiss::none;
};
using StopResolver = WireEnum<StopResolverTraits>;

struct StopFailureReasonTraits {
  enum Value : std::uint8_t { noAnswer, addressNotFound, refused, other };
  static constexpr std::string_view kTypeName = "StopFailureReason";
  static constexpr std::array<Value, 4> kValues{noAnswer, addressNotFound, refused, other};
  static constexpr std::array<std::string_view, 4> kNames{"noAnswer", "addressNotFound", "refused",
                                                          "other"};
  static constexpr std::array<std::string_view, 4> kWires{"no_answer", "address_not_found",
                                                          "refused", "other"};
  static constexpr WireEnumMiss kMiss = WireEnumMiss::noneOrFallback;
  // other stands both for a reason sent as "other" and for one this terminal does not know; only a
  // missing or null reason reads as nothing.
  static constexpr Value kFallback = other;
};
using StopFailureReason = WireEnum<StopFailureReasonTraits>;

}  // namespace pdv
