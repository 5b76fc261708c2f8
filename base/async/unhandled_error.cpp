#include "base/async/unhandled_error.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

#include "base/thrown_type_name.h"

namespace pdv {
namespace {

void printToStderr(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Unhandled asynchronous error: %s\n", e.what());
  } catch (...) {
    // Not a std::exception (a Glib::Error, say): its type is all there is to
    // tell where it came from.
    const std::string type = thrownTypeName(error);
    std::fprintf(stderr, "Unhandled asynchronous error of type %s\n",
                 type.empty() ? "unknown" : type.c_str());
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
