#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "base/providers/detail/value_equality.h"

namespace pdv {

// The state of an asynchronous provider: loading, data or error. While a
// refresh (an explicit invalidation) is loading, the previous value is kept
// so a screen can go on showing it; a rebuild for any other reason (a
// watched provider changed, the session ended) starts from plain loading.
template <class T>
class AsyncValue {
  static_assert(!std::is_void_v<T>, "AsyncValue needs a value type; use std::monostate");

 public:
  // Loading, without a value.
  AsyncValue() = default;

  static AsyncValue loading() { return AsyncValue(); }
  static AsyncValue data(T value) {
    AsyncValue result;
    result.loading_ = false;
    result.value_.emplace(std::move(value));
    return result;
  }
  static AsyncValue failure(std::exception_ptr error) {
    AsyncValue result;
    result.loading_ = false;
    result.error_ = std::move(error);
    return result;
  }
  template <class E>
  requires std::is_base_of_v<std::exception, E>
  static AsyncValue failure(E error) { return failure(std::make_exception_ptr(std::move(error))); }
  // Loading again, keeping the value this one holds.
  AsyncValue refreshing() const& {
    AsyncValue result;
    result.value_ = value_;
    return result;
  }

  bool isLoading() const { return loading_; }
  bool hasValue() const { return value_.has_value(); }
  bool hasError() const { return error_ != nullptr; }
  // Loading with the previous value still shown.
  bool isRefreshing() const { return loading_ && value_.has_value(); }

  // The value (also while refreshing). Rethrows the error of a failed
  // state; throws std::logic_error while loading without a value.
  const T& value() const {
    if (value_) {
      return *value_;
    }
    if (error_) {
      std::rethrow_exception(error_);
    }
    throw std::logic_error("AsyncValue::value() read while loading");
  }
  const std::optional<T>& valueIfAny() const { return value_; }
  std::exception_ptr error() const { return error_; }
  // what() of the error; empty without one.
  std::string errorMessage() const {
    if (!error_) {
      return {};
    }
    try {
      std::rethrow_exception(error_);
    } catch (const std::exception& e) {
      return e.what();
    } catch (...) {
      return "unknown error";
    }
  }

  // Calls the function for the current state: data(const T&) (also while
  // refreshing), error(std::exception_ptr) or loading(). They return the
  // same type.
  template <class OnData, class OnError, class OnLoading>
  decltype(auto) when(OnData&& onData, OnError&& onError, OnLoading&& onLoading) const {
    if (error_) {
      return std::forward<OnError>(onError)(error_);
    }
    if (value_) {
      return std::forward<OnData>(onData)(*value_);
    }
    return std::forward<OnLoading>(onLoading)();
  }

  // Same state, same value and the very same error.
  friend bool operator==(const AsyncValue& a,
                         const AsyncValue& b) requires detail::deepEqualityComparable<T> {
    return a.loading_ == b.loading_ && a.error_ == b.error_ && a.value_ == b.value_;
  }

 private:
  std::optional<T> value_;
  std::exception_ptr error_;
  bool loading_ = true;
};

namespace detail {
template <class T>
struct DeepEqualityComparable<AsyncValue<T>> : std::bool_constant<deepEqualityComparable<T>> {};
}  // namespace detail

}  // namespace pdv
