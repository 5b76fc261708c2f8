#include "base/async/unhandled_error.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace pdv {
namespace {

void printToStderr(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Unhandled asynchronous error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "Unhandled asynchronous error of unknown type\n");
  }
}

UnhandledTaskErrorHandler& currentHandler() {
  static UnhandledTaskErrorHandler handler = printToStderr;
  return handler;
}

}  // namespace

UnhandledTaskErrorHandler setUnhandledTaskErrorHandler(UnhandledTaskErrorHandler handler) {
  if (!handler) {
    handler = printToStderr;
  }
  return std::exchange(currentHandler(), std::move(handler));
}

void reportUnhandledTaskError(std::exception_ptr error) noexcept {
  if (!error) {
    return;
  }
  try {
    // A copy, so a handler that replaces itself does not destroy the running
    // function object.
    UnhandledTaskErrorHandler handler = currentHandler();
    handler(error);
  } catch (...) {
    std::fputs("Unhandled asynchronous error handler failed\n", stderr);
  }
}

}  // namespace pdv
