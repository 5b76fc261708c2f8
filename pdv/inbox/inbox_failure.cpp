#include "pdv/inbox/inbox_failure.h"

namespace pdv {

std::string_view inboxFailureCodeName(InboxFailureCode code) {
  switch (code) {
    case InboxFailureCode::forbidden:
      return "forbidden";
    case InboxFailureCode::badRequest:
      return "badRequest";
    case InboxFailureCode::validation:
      return "validation";
    case InboxFailureCode::notFound:
      return "notFound";
    case InboxFailureCode::unavailable:
      return "unavailable";
    case InboxFailureCode::timeout:
      return "timeout";
    case InboxFailureCode::internal:
      return "internal";
  }
  return "internal";
}

InboxFailure::InboxFailure(InboxFailureCode code, std::string message)
    : code_(code),
      message_(std::move(message)),
      text_("InboxFailure(" + std::string(inboxFailureCodeName(code)) + ": " + message_ + ")") {}

InboxFailure inboxFailureFor(std::string_view code, std::string_view message) {
  using Code = InboxFailureCode;
  Code mapped = Code::internal;
  if (code == "forbidden") {
    mapped = Code::forbidden;
  } else if (code == "bad_request") {
    mapped = Code::badRequest;
  } else if (code == "validation") {
    mapped = Code::validation;
  } else if (code == "not_found") {
    mapped = Code::notFound;
  } else if (code == "unavailable" || code == "not_connected") {
    mapped = Code::unavailable;
  } else if (code == "timeout" || code == "disconnected") {
    mapped = Code::timeout;
  } else if (code == "internal" && message.find("ai-agent timed out") != std::string_view::npos) {
    mapped = Code::timeout;
  }
  return InboxFailure(mapped, std::string(message));
}

}  // namespace pdv
