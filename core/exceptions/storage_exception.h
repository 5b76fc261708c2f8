#pragma once

#include <exception>
#include <string>

#include "core/exceptions/app_exception.h"

namespace pdv {

// The platform secret store failed; the platform's own error is the cause.
class StorageException : public AppException {
 public:
  static constexpr const char* kReadFailed = "READ_FAILED";
  static constexpr const char* kWriteFailed = "WRITE_FAILED";
  static constexpr const char* kDeleteFailed = "DELETE_FAILED";

  static StorageException readFailed(std::exception_ptr cause);
  static StorageException writeFailed(std::exception_ptr cause);
  static StorageException deleteFailed(std::exception_ptr cause);

 private:
  StorageException(std::string message, std::string code, std::exception_ptr cause);
};

}  // namespace pdv
