#pragma once

#include <string>
#include <tl/expected.hpp>
#include <type_traits>
#include <utility>

#include "base/error.h"

namespace pdv {

template <class T, class E = Error>
using Result = tl::expected<T, E>;

template <class E>
using Unexpected = tl::unexpected<E>;

// `return makeError(x);` converts to any Result<T, decay_t<decltype(x)>>.
template <class E>
Unexpected<std::decay_t<E>> makeError(E&& error) {
  return Unexpected<std::decay_t<E>>(std::forward<E>(error));
}

inline Unexpected<Error> makeError(std::string code, std::string message) {
  return Unexpected<Error>(Error{std::move(code), std::move(message)});
}

}  // namespace pdv
