#pragma once
// An optional JSON value that copies share instead of duplicating. A data
// frame of a full pull holds hundreds of records and reaches every listener
// of the sync stream as a copy of its event; the rows are never changed
// after the frame is read, so all those copies can point at one tree.

#include <boost/json/value.hpp>
#include <concepts>
#include <memory>
#include <optional>
#include <utility>

namespace pdv {

class SharedJson {
 public:
  SharedJson() = default;
  SharedJson(std::nullopt_t) {}  // NOLINT: reads like an empty optional
  template <class T>
  requires(!std::same_as<std::remove_cvref_t<T>, SharedJson> &&
           !std::same_as<std::remove_cvref_t<T>, std::nullopt_t> &&
           std::constructible_from<boost::json::value, T&&>)
      SharedJson(T&& value)  // NOLINT: a value converts like it does into an optional
      : value_(std::make_shared<const boost::json::value>(std::forward<T>(value))) {}

  bool has_value() const { return value_ != nullptr; }
  explicit operator bool() const { return has_value(); }

  const boost::json::value& operator*() const { return *value_; }
  const boost::json::value* operator->() const { return value_.get(); }
  const boost::json::value& value() const {
    if (!value_) {
      throw std::bad_optional_access();
    }
    return *value_;
  }
  boost::json::value value_or(boost::json::value fallback) const {
    return value_ ? *value_ : std::move(fallback);
  }
  void reset() { value_.reset(); }

  friend bool operator==(const SharedJson& a, const SharedJson& b) {
    if (!a.value_ || !b.value_) {
      return !a.value_ && !b.value_;
    }
    return a.value_ == b.value_ || *a.value_ == *b.value_;
  }
  friend bool operator==(const SharedJson& a, std::nullopt_t) { return !a.value_; }

 private:
  std::shared_ptr<const boost::json::value> value_;
};

}  // namespace pdv
