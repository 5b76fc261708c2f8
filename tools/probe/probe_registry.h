#pragma once
// The single place where pdv-probe learns which records it can read and which
// pure rules it can call. Each records area registers its own entries in its
// own file (see probe_areas.h) so helpers can add areas side by side.

#include <any>
#include <boost/json.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/models/json/nullable_utc_date_time_converter.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/utils/utc_time.h"

namespace pdv::probe {

// A bad command line or argument: the probe exits with status 2.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

// How one record type is read and written. The wire forms are optional: a
// type that has them (the order, the order line) sets readWire/writeWire.
struct RecordCodec {
  std::function<std::any(const boost::json::object&)> read;
  std::function<boost::json::object(const std::any&)> write;
  std::function<std::any(const boost::json::object&)> readWire;
  std::function<boost::json::object(const std::any&)> writeWire;
};

// One pure rule callable as `pdv-probe call NAME ARG...`.
struct CallEntry {
  std::size_t arity = 0;
  // Rules with named optional arguments: the trailing arguments from this
  // position on may be left out on the command line and arrive as null.
  std::optional<std::size_t> requiredArity;
  std::function<boost::json::value(const std::vector<boost::json::value>&)> invoke;
};

// `pdv-probe enum TYPE TEXT`: the member a text maps to, described as JSON.
using EnumLookup = std::function<boost::json::object(std::string_view text)>;

// Describes an enumeration member as JSON: member name, position and every
// attribute the enumeration has (wire, label, stageLabel, logoAsset, code,
// factor, decimals).
template <typename E>
boost::json::object describeEnum(E member) {
  boost::json::object out;
  out["type"] = E::kTypeName;
  out["member"] = member.name();
  out["position"] = member.position();
  if constexpr (requires { member.wire(); }) {
    out["wire"] = member.wire();
  }
  if constexpr (requires { member.code(); }) {
    out["code"] = member.code();
  }
  if constexpr (requires { member.label(); }) {
    out["label"] = member.label();
  }
  if constexpr (requires { member.stageLabel(); }) {
    out["stageLabel"] = member.stageLabel();
  }
  if constexpr (requires { member.logoAsset(); }) {
    if (auto logo = member.logoAsset()) {
      out["logoAsset"] = *logo;
    } else {
      out["logoAsset"] = nullptr;
    }
  }
  if constexpr (requires { member.factor(); }) {
    out["factor"] = member.factor();
    out["decimals"] = member.decimals();
  }
  return out;
}

template <typename E>
E enumFromText(std::string_view text) {
  if constexpr (requires { E::fromString(text); }) {
    return E::fromString(text);
  } else if constexpr (requires { E::fromCode(text); }) {
    return E::fromCode(text);
  } else {
    // Enumerations without wire text are named by their members.
    for (const auto value : E::kValues) {
      if (E(value).name() == text) {
        return value;
      }
    }
    throw UsageError("no member " + std::string(text) + " in " + std::string(E::kTypeName));
  }
}

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
concept ProbeEnum = requires(T e) {
  T::kTypeName;
  T::kValues;
  e.name();
  e.position();
};

// Converts one JSON argument to a parameter type; a mismatch is a usage
// error naming the argument.
template <typename T>
T argumentAs(const boost::json::value& v, std::size_t index) {
  const auto bad = [&](std::string_view what) -> UsageError {
    return UsageError("argument " + std::to_string(index + 1) + ": expected " + std::string(what) +
                      ", got " + boost::json::serialize(v));
  };
  if constexpr (IsOptional<T>::value) {
    if (v.is_null()) {
      return std::nullopt;
    }
    return argumentAs<typename T::value_type>(v, index);
  } else if constexpr (std::is_same_v<T, boost::json::value>) {
    return v;
  } else if constexpr (std::is_same_v<T, boost::json::object>) {
    if (!v.is_object()) {
      throw bad("an object");
    }
    return v.get_object();
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!v.is_bool()) {
      throw bad("true or false");
    }
    return v.get_bool();
  } else if constexpr (std::is_integral_v<T>) {
    if (v.is_int64()) {
      const auto i = v.get_int64();
      if (i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max()) {
        throw bad("an integer in range");
      }
      return static_cast<T>(i);
    }
    throw bad("an integer");
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!v.is_number()) {
      throw bad("a number");
    }
    return v.to_number<double>();
  } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
    if (!v.is_string()) {
      throw bad("a string");
    }
    return T(v.get_string());
  } else if constexpr (std::is_same_v<T, UtcTime>) {
    if (!v.is_string()) {
      throw bad("a date-time string");
    }
    return UtcDateTimeConverter::fromJson(v.get_string());
  } else if constexpr (ProbeEnum<T>) {
    if (!v.is_string()) {
      throw bad("a string");
    }
    return enumFromText<T>(v.get_string());
  } else {
    static_assert(sizeof(T) == 0, "no probe conversion for this argument type");
  }
}

// A JSON array of records in their stored form, each read by T::fromJson;
// anything else is a usage error naming `what`.
template <typename T>
std::vector<T> readRecordList(const boost::json::value& list, const char* what) {
  if (!list.is_array()) {
    throw UsageError(std::string("expected an array of ") + what);
  }
  std::vector<T> out;
  for (const auto& element : list.get_array()) {
    if (!element.is_object()) {
      throw UsageError(std::string("expected an array of ") + what + " objects");
    }
    out.push_back(T::fromJson(element.get_object()));
  }
  return out;
}

// Converts a result to JSON; nothing becomes null.
template <typename R>
boost::json::value resultToJson(const R& r) {
  if constexpr (IsOptional<R>::value) {
    return r ? resultToJson(*r) : boost::json::value(nullptr);
  } else if constexpr (std::is_same_v<R, boost::json::value>) {
    return r;
  } else if constexpr (std::is_same_v<R, boost::json::object>) {
    return r;
  } else if constexpr (std::is_same_v<R, bool>) {
    return r;
  } else if constexpr (std::is_integral_v<R>) {
    return static_cast<std::int64_t>(r);
  } else if constexpr (std::is_floating_point_v<R>) {
    return static_cast<double>(r);
  } else if constexpr (std::is_convertible_v<R, std::string_view>) {
    return boost::json::string(std::string_view(r));
  } else if constexpr (std::is_same_v<R, UtcTime>) {
    return boost::json::string(UtcDateTimeConverter::toJson(r));
  } else if constexpr (ProbeEnum<R>) {
    return describeEnum(r);
  } else {
    static_assert(sizeof(R) == 0, "no probe conversion for this result type");
  }
}

class ProbeRegistry {
 public:
  // A record read by T::fromJson and written by T::toJson.
  template <typename T>
  RecordCodec& addRecord(const std::string& name) {
    return addRecord<T>(name, &T::fromJson, &T::toJson);
  }

  template <typename T>
  RecordCodec& addRecord(const std::string& name, T (*reader)(const boost::json::object&),
                         boost::json::object (T::*writer)() const) {
    RecordCodec codec;
    codec.read = [reader](const boost::json::object& json) { return std::any(reader(json)); };
    codec.write = [writer](const std::any& record) {
      return (std::any_cast<const T&>(record).*writer)();
    };
    return addRecordCodec(name, std::move(codec));
  }

  // Adds the wire forms to a record registered above.
  template <typename T>
  void setWireForms(const std::string& name, T (*wireReader)(const boost::json::object&),
                    boost::json::object (T::*wireWriter)() const) {
    RecordCodec& codec = records_.at(name);
    codec.readWire = [wireReader](const boost::json::object& json) {
      return std::any(wireReader(json));
    };
    codec.writeWire = [wireWriter](const std::any& record) {
      return (std::any_cast<const T&>(record).*wireWriter)();
    };
  }

  RecordCodec& addRecordCodec(const std::string& name, RecordCodec codec);

  // A pure rule under the name code and documents use ("percentOf",
  // "CurrencyUtils.format"). Arguments and the result are converted by
  // argumentAs/resultToJson.
  template <typename R, typename... A>
  void addFunction(const std::string& name, std::function<R(A...)> fn) {
    CallEntry entry;
    entry.arity = sizeof...(A);
    entry.invoke = [fn = std::move(fn)](const std::vector<boost::json::value>& args) {
      return invokeWith<R, A...>(fn, args, std::index_sequence_for<A...>{});
    };
    addCall(name, std::move(entry));
  }
  template <typename F>
  void addFunction(const std::string& name, F fn) {
    addFunction(name, std::function(std::move(fn)));
  }

  void addCall(const std::string& name, CallEntry entry);
  // Lets the arguments of a registered rule from position `required` on be
  // left out (their parameters must be std::optional).
  void setRequiredArity(const std::string& name, std::size_t required);

  // `pdv-probe enum E TEXT` and the call "E.fromString" / "E.fromCode".
  template <ProbeEnum E>
  void addEnum() {
    const std::string type(E::kTypeName);
    enums_[type] = [](std::string_view text) { return describeEnum(enumFromText<E>(text)); };
    if constexpr (requires { E::fromString(std::string_view{}); }) {
      addFunction(type + ".fromString", [](std::string text) { return E::fromString(text); });
    }
    if constexpr (requires { E::fromCode(std::string_view{}); }) {
      addFunction(type + ".fromCode", [](std::optional<std::string> code) {
        return code ? E::fromCode(std::string_view(*code)) : E::fromCode(std::nullopt);
      });
    }
  }

  const RecordCodec* findRecord(std::string_view name) const;
  const CallEntry* findCall(std::string_view name) const;
  const EnumLookup* findEnum(std::string_view name) const;

  std::vector<std::string> recordNames() const;
  std::vector<std::string> callNames() const;
  std::vector<std::string> enumNames() const;

 private:
  template <typename R, typename... A, std::size_t... I>
  static boost::json::value invokeWith(const std::function<R(A...)>& fn,
                                       const std::vector<boost::json::value>& args,
                                       std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
      fn(argumentAs<std::decay_t<A>>(args[I], I)...);
      return nullptr;
    } else {
      return resultToJson(fn(argumentAs<std::decay_t<A>>(args[I], I)...));
    }
  }

  std::map<std::string, RecordCodec, std::less<>> records_;
  std::map<std::string, CallEntry, std::less<>> calls_;
  std::map<std::string, EnumLookup, std::less<>> enums_;
};

}  // namespace pdv::probe
