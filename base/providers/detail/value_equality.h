#pragma once

#include <concepts>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

namespace pdv::detail {

// Whether values of T can really be compared with ==. std::equality_comparable
// alone is not enough: the standard containers, pair, tuple and variant
// declare operator== for any element type and only fail when it is
// instantiated, so they are looked into element by element.
template <class T>
struct DeepEqualityComparable;

template <class T>
inline constexpr bool deepEqualityComparable = DeepEqualityComparable<std::remove_cv_t<T>>::value;

template <class T>
concept RangeOfValues = requires {
  typename T::value_type;
  typename T::const_iterator;
};

template <class T>
struct DeepEqualityComparable : std::bool_constant<std::equality_comparable<T>> {};

template <RangeOfValues T>
requires(!std::is_same_v<typename T::value_type, T>) struct DeepEqualityComparable<T>
    : std::bool_constant<std::equality_comparable<T> &&
                         deepEqualityComparable<typename T::value_type>> {
};

template <class A, class B>
struct DeepEqualityComparable<std::pair<A, B>>
    : std::bool_constant<deepEqualityComparable<A> && deepEqualityComparable<B>> {};

template <class... Ts>
struct DeepEqualityComparable<std::tuple<Ts...>>
    : std::bool_constant<(deepEqualityComparable<Ts> && ...)> {};

template <class... Ts>
struct DeepEqualityComparable<std::variant<Ts...>>
    : std::bool_constant<(deepEqualityComparable<Ts> && ...)> {};

// Equal when T can be compared and compares equal; values that cannot be
// compared are always taken as changed.
template <class T>
bool valuesEqual(const T& a, const T& b) {
  if constexpr (deepEqualityComparable<T>) {
    return static_cast<bool>(a == b);
  } else {
    return false;
  }
}

}  // namespace pdv::detail
