#pragma once

#include <exception>
#include <functional>

namespace pdv {

using UnhandledTaskErrorHandler = std::function<void(std::exception_ptr)>;

// Where errors go that no code can observe any more: a failed Task whose
// result nobody consumed, an exception thrown by a Signal listener, a timer
// callback or an onComplete callback. The application routes them to its log;
// the default prints to stderr. Returns the previous handler. UI thread only.
UnhandledTaskErrorHandler setUnhandledTaskErrorHandler(UnhandledTaskErrorHandler handler);

// Hands `error` to the current handler; never throws.
void reportUnhandledTaskError(std::exception_ptr error) noexcept;

}  // namespace pdv
