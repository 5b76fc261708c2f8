#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace pdv::detail {

inline std::size_t combineHash(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

template <class T>
concept StdHashable = requires(const T& v) {
  { std::hash<T>{}(v) } -> std::convertible_to<std::size_t>;
};

template <class T>
concept TupleLike = requires {
  typename std::tuple_size<T>::type;
};

template <class T>
concept Streamable = requires(std::ostream& os, const T& v) {
  os << v;
};

// Hash of a family argument: std::hash where it exists, element-wise for
// pairs and tuples (records of several keys).
template <class T>
std::size_t hashArg(const T& value) {
  if constexpr (StdHashable<T>) {
    return std::hash<T>{}(value);
  } else if constexpr (TupleLike<T>) {
    return std::apply(
        [](const auto&... parts) {
          std::size_t seed = 0;
          ((seed = combineHash(seed, hashArg(parts))), ...);
          return seed;
        },
        value);
  } else {
    static_assert(StdHashable<T>,
                  "A family argument needs std::hash (specialise it) or must be a pair/tuple");
    return 0;
  }
}

template <class T>
void describeArg(std::ostream& os, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    os << (value ? "true" : "false");
  } else if constexpr (Streamable<T>) {
    os << value;
  } else if constexpr (TupleLike<T>) {
    std::apply(
        [&os](const auto&... parts) {
          bool first = true;
          ((os << (first ? "" : ", "), describeArg(os, parts), first = false), ...);
        },
        value);
  } else {
    os << "...";
  }
}

// Argument of a family member, type-erased so that members of every family
// share one element table. Only compared with arguments of the same family,
// hence of the same type.
class ArgBase {
 public:
  virtual ~ArgBase() = default;
  virtual std::size_t hash() const = 0;
  virtual bool equals(const ArgBase& other) const = 0;
  virtual std::string describe() const = 0;
};

template <class Arg>
class ArgHolder final : public ArgBase {
 public:
  explicit ArgHolder(Arg value) : value_(std::move(value)) {}

  const Arg& value() const { return value_; }
  std::size_t hash() const override { return hashArg(value_); }
  bool equals(const ArgBase& other) const override {
    return static_cast<bool>(value_ == static_cast<const ArgHolder&>(other).value_);
  }
  std::string describe() const override {
    std::ostringstream os;
    describeArg(os, value_);
    return os.str();
  }

 private:
  Arg value_;
};

// Identity of a provider in a container: its declaration (or its family's)
// and, for a family member, the argument. The declaration is held, not just
// pointed at, so an address is never reused while a key exists.
class ProviderKey {
 public:
  ProviderKey() = default;
  ProviderKey(std::shared_ptr<const void> origin, std::shared_ptr<const ArgBase> arg)
      : origin_(std::move(origin)), arg_(std::move(arg)) {
    hash_ = std::hash<const void*>{}(origin_.get());
    if (arg_) {
      hash_ = combineHash(hash_, arg_->hash());
    }
  }

  const void* origin() const { return origin_.get(); }
  const ArgBase* arg() const { return arg_.get(); }
  std::size_t hash() const { return hash_; }

  friend bool operator==(const ProviderKey& a, const ProviderKey& b) {
    if (a.origin_.get() != b.origin_.get() || a.hash_ != b.hash_) {
      return false;
    }
    if (!a.arg_ || !b.arg_) {
      return !a.arg_ && !b.arg_;
    }
    return a.arg_->equals(*b.arg_);
  }

 private:
  std::shared_ptr<const void> origin_;
  std::shared_ptr<const ArgBase> arg_;
  std::size_t hash_ = 0;
};

struct ProviderKeyHash {
  std::size_t operator()(const ProviderKey& key) const { return key.hash(); }
};

}  // namespace pdv::detail
