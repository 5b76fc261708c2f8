#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace pdv {

enum class InboxFailureCode {
  forbidden,
  badRequest,
  validation,
  notFound,
  unavailable,
  timeout,
  internal
};

// "forbidden", "badRequest", … as the text form shows it.
std::string_view inboxFailureCodeName(InboxFailureCode code);

// The one failure of every inbox remote call. Screens map the code to their
// own Portuguese texts; the message is the sync client's or the server's,
// or the reason a reply could not be read. what() is the text form used in
// logs: "InboxFailure(timeout: O servidor demorou para responder)".
class InboxFailure : public std::exception {
 public:
  InboxFailure(InboxFailureCode code, std::string message);

  InboxFailureCode code() const noexcept { return code_; }
  const std::string& message() const noexcept { return message_; }
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  InboxFailureCode code_;
  std::string message_;
  std::string text_;
};

// The failure of a remote call that answered `code` (the sync client's own
// codes or the server's): "timeout" and "disconnected" are time-outs (the
// server may or may not have acted), so is an "internal" error whose message
// says the AI agent timed out; "not_connected" is unavailable; any code
// outside the table, or none, is internal. The message is kept as it is.
InboxFailure inboxFailureFor(std::string_view code, std::string_view message);

}  // namespace pdv
