#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace pdv {

// A refused or failed call of the courier REST API. status is the HTTP
// status of the answer, 0 for a transport failure; code is the server's
// error code, or the client's own "network" / "bad_response"; message is
// the operator's Portuguese text. Every courier screen maps status and code
// to its own texts.
class CourierAppException : public std::runtime_error {
 public:
  CourierAppException(int status, std::optional<std::string> code, std::string message);

  int status() const { return status_; }
  const std::optional<std::string>& code() const { return code_; }
  const std::string& message() const { return message_; }

  // "CourierAppException(<status>, <code or null>, <message>)", also what().
  std::string toString() const;

  // The client's own failures.
  static CourierAppException timedOut();               // (0, "network", "Tempo esgotado")
  static CourierAppException offline();                // (0, "network", "Sem conexão")
  static CourierAppException badResponse(int status);  // "Resposta inesperada do servidor"

  bool operator==(const CourierAppException& other) const {
    return status_ == other.status_ && code_ == other.code_ && message_ == other.message_;
  }

 private:
  int status_;
  std::optional<std::string> code_;
  std::string message_;
};

}  // namespace pdv
