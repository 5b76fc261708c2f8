#pragma once

#include <exception>
#include <string>

namespace pdv {

// Base of the application's own errors: a Portuguese message the operator can
// read, an UPPER_SNAKE code that code can branch on, and optionally the error
// that caused it. what() is the text form logged everywhere:
// "TypeName: message (CODE)".
class AppException : public std::exception {
 public:
  AppException(std::string message, std::string code, std::exception_ptr cause = nullptr);

  const std::string& message() const noexcept { return message_; }
  const std::string& code() const noexcept { return code_; }
  const std::exception_ptr& cause() const noexcept { return cause_; }
  const std::string& typeName() const noexcept { return typeName_; }

  const char* what() const noexcept override { return text_.c_str(); }
  const std::string& toString() const noexcept { return text_; }

 protected:
  // Subclasses pass their own type name so the text form names them.
  AppException(std::string typeName, std::string message, std::string code,
               std::exception_ptr cause);

 private:
  std::string typeName_;
  std::string message_;
  std::string code_;
  std::exception_ptr cause_;
  std::string text_;
};

}  // namespace pdv
