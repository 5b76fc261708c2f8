/*
 * Assembles the text form once, at construction, so what() can return a pointer into a member
 * without any work that might throw.
 */
#include "core/exceptions/app_exception.h"

#include <utility>

namespace pdv {

AppException::AppException(std::string message, std::string code, std::exception_ptr cause)
    : AppException("AppException", std::move(message), std::move(code), std::move(cause)) {}

AppException::AppException(std::string typeName, std::string message, std::string code,
                           std::exception_ptr cause)
    : typeName_(std::move(typeName)),
      message_(std::move(message)),
      code_(std::move(code)),
      cause_(std::move(cause)) {
  // Reads the members because the parameters have already been moved from.
  text_ = typeName_ + ": " + message_ + " (" + code_ + ")";
}

}  // namespace pdv
