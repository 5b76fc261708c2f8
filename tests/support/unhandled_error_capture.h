#pragma once

#include <exception>
#include <string>
#include <vector>

#include "base/async/unhandled_error.h"

namespace pdv::test {

// Collects what would go to the unhandled-error handler while it lives, so a
// test can assert that an error was (or was not) reported.
class UnhandledErrorCapture {
 public:
  UnhandledErrorCapture()
      : previous_(setUnhandledTaskErrorHandler(
            [this](std::exception_ptr error) { errors_.push_back(std::move(error)); })) {}
  UnhandledErrorCapture(const UnhandledErrorCapture&) = delete;
  UnhandledErrorCapture& operator=(const UnhandledErrorCapture&) = delete;
  ~UnhandledErrorCapture() { setUnhandledTaskErrorHandler(std::move(previous_)); }

  const std::vector<std::exception_ptr>& errors() const { return errors_; }

  // what() of every captured error, in order ("?" for non-std exceptions).
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const auto& error : errors_) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        out.emplace_back(e.what());
      } catch (...) {
        out.emplace_back("?");
      }
    }
    return out;
  }

 private:
  UnhandledTaskErrorHandler previous_;
  std::vector<std::exception_ptr> errors_;
};

}  // namespace pdv::test
