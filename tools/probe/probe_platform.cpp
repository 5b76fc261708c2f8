/*
 * Makes the core input validators, the password verifier and the error-message helpers callable by
 * name, with results that can be written as JSON. registerPlatformEntries puts captureless lambdas
 * into the registry, and the helpers above it translate between JSON and C++ types. A validator's
 * optional enum passes through validationResult, which needs a matching name function for that
 * enum. In the other direction, authErrorMessage works on an exception, so failureFrom first
 * builds one from a JSON description. Exceptions that come from factories are read by describe and
 * are not thrown.
 */
#include <boost/json.hpp>

#include "core/exceptions/auth_exception.h"
#include "core/exceptions/database_exception.h"
#include "core/exceptions/network_exception.h"
#include "core/exceptions/storage_exception.h"
#include "core/exceptions/sync_queue_rejected_exception.h"
#include "core/models/json/json_format_error.h"
#include "core/store/password_verifier.h"
#include "core/utils/auth_error_message.h"
#include "core/utils/readable_error_message.h"
#include "core/validation/document_input.h"
#include "core/validation/email_input.h"
#include "core/validation/password_validator.h"
#include "core/validation/phone_input.h"
#include "core/validation/zip_code_input.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

// {"error": "<member>", "message": "<operator text>"} or null when valid.
template <class Error>
boost::json::value validationResult(const std::optional<Error>& error, const char* (*name)(Error)) {
  if (!error) {
    return nullptr;
  }
  // The name comes from the function the caller passes, while validationMessage is chosen by the
  // type of Error. Error is deduced from both parameters, so pairing a validator with another
  // enum's name function does not compile.
  return boost::json::object{{"error", name(*error)},
                             {"message", std::string(validationMessage(*error))}};
}

// Everything except empty reports "invalid", so an enumerator added later would also come out as
// "invalid" until it gets its own branch.
const char* emailName(EmailValidationError e) {
  return e == EmailValidationError::empty ? "empty" : "invalid";
}
// The parameter is unnamed because the result does not depend on it. The function exists to give
// validationResult a name function of the right type.
const char* phoneName(PhoneValidationError) {
  return "invalid";
}
const char* zipName(ZipCodeValidationError) {
  return "invalid";
}
const char* documentName(DocumentValidationError) {
  return "invalid";
}
// Two-way choice: whatever is not empty is reported as "tooShort".
const char* passwordName(PasswordValidationError e) {
  return e == PasswordValidationError::empty ? "empty" : "tooShort";
}
const char* strongName(StrongPasswordValidationError e) {
  return e == StrongPasswordValidationError::empty ? "empty" : "tooShort";
}

// Takes the base class by reference, so database and sync queue exceptions can both be described
// through AppException's code and message without slicing.
boost::json::object describe(const AppException& e) {
  return boost::json::object{{"code", e.code()}, {"message", e.message()}};
}

// Lenient lookup: a missing key and a value that is not a string both give an empty string.
// Callers that must tell these cases apart have to look at the object themselves, as failureFrom
// does for "status" and "serverMessage".
std::string textOf(const boost::json::object& spec, const char* key) {
  const auto* v = spec.if_contains(key);
  return v != nullptr && v->is_string() ? std::string(v->get_string()) : std::string();
}

// The failure described by {"kind": …}: "auth" (status, serverMessage),
// "tls" (text), "socket", "timeout", "protocol", "format", anything else.
std::exception_ptr failureFrom(const boost::json::value& spec) {
  // Checked first because get_object below requires the value to hold an object.
  if (!spec.is_object()) {
    throw UsageError("argument 1: expected an object with \"kind\"");
  }
  const auto& o = spec.get_object();
  const std::string kind = textOf(o, "kind");
  using K = NetworkException::Kind;
  if (kind == "auth") {
    const auto* status = o.if_contains("status");
    // Only a JSON integer is accepted. A status written as 401.0 is stored as a double and a
    // quoted "401" as a string, so both end in the usage error.
    if (status == nullptr || !status->is_int64()) {
      throw UsageError("argument 1: \"auth\" needs an integer \"status\"");
    }
    // Stays empty only when the key is absent. With {"kind": "auth", "status": 401} the exception
    // gets no server message, while adding "serverMessage": null gives it an empty text, because
    // textOf maps non-strings to "".
    std::optional<std::string> server;
    if (o.contains("serverMessage")) {
      server = textOf(o, "serverMessage");
    }
    // make_exception_ptr stores the exception under its static type, so every branch names the
    // concrete class. Going through a base-typed variable would slice it, and a handler for the
    // derived type would no longer match.
    return std::make_exception_ptr(
        AuthException("Sign-in request", static_cast<int>(status->get_int64()), server));
  }
  if (kind == "tls") {
    return std::make_exception_ptr(NetworkException(K::tlsHandshake, textOf(o, "text")));
  }
  if (kind == "socket") {
    return std::make_exception_ptr(NetworkException(K::socket, textOf(o, "text")));
  }
  if (kind == "timeout") {
    return std::make_exception_ptr(NetworkException(K::timeout, textOf(o, "text")));
  }
  if (kind == "protocol") {
    return std::make_exception_ptr(NetworkException(K::httpProtocol, textOf(o, "text")));
  }
  if (kind == "format") {
    return std::make_exception_ptr(JsonFormatError(textOf(o, "text")));
  }
  // Also reached when "kind" is missing or not a string, since textOf then returns "". This gives
  // callers a way to try an exception type outside the app's own hierarchy.
  return std::make_exception_ptr(std::runtime_error(textOf(o, "text")));
}

}  // namespace

void registerPlatformEntries(ProbeRegistry& registry) {
  registry.addFunction("readableErrorMessage",
                       [](std::string raw) { return readableErrorMessage(raw); });
  registry.addFunction("readableErrorMessageOr", [](std::string raw, std::string fallback) {
    return readableErrorMessage(raw, fallback);
  });
  // The failure arrives as raw JSON, and failureFrom checks its shape. A malformed description
  // therefore ends in UsageError before authErrorMessage is called.
  registry.addFunction("authErrorMessage", [](boost::json::value failure, bool companyLogin) {
    return authErrorMessage(failureFrom(failure), companyLogin);
  });

  registry.addFunction("EmailInput.validator", [](std::string text) {
    return validationResult(EmailInput::validator(text), emailName);
  });
  registry.addFunction("PhoneInput.validator", [](std::string text) {
    return validationResult(PhoneInput::validator(text), phoneName);
  });
  registry.addFunction("ZipCodeInput.validator", [](std::string text) {
    return validationResult(ZipCodeInput::validator(text), zipName);
  });
  registry.addFunction("DocumentInput.validator", [](std::string text) {
    return validationResult(DocumentInput::validator(text), documentName);
  });
  // This entry and the three DocumentInput entries after it return the function's own result
  // directly, without the error object that validationResult builds.
  registry.addFunction("DocumentInput.isValidCpf",
                       [](std::string digits) { return DocumentInput::isValidCpf(digits); });
  registry.addFunction("DocumentInput.isValidCnpj", [](std::string characters) {
    return DocumentInput::isValidCnpj(characters);
  });
  registry.addFunction("DocumentInput.normalized",
                       [](std::string text) { return DocumentInput::normalized(text); });
  registry.addFunction("DocumentInput.cnpjCheckDigits", [](std::string twelve) {
    return DocumentInput::cnpjCheckDigits(twelve);
  });
  registry.addFunction("PasswordValidator.validate", [](std::string text) {
    return validationResult(PasswordValidator::validate(text), passwordName);
  });
  registry.addFunction("PasswordValidator.validateStrong", [](std::string text) {
    return validationResult(PasswordValidator::validateStrong(text), strongName);
  });

  // Both parameters are plain strings, so swapping them would still compile. The password comes
  // first and the stored verifier second.
  registry.addFunction("PasswordVerifier.verify", [](std::string password, std::string verifier) {
    return PasswordVerifier::verify(password, verifier);
  });
  registry.addFunction("PasswordVerifier.create",
                       [](std::string password) { return PasswordVerifier::create(password); });

  // The second factory argument is fixed to nullptr here and in queryFailed, so the entity is the
  // only input a caller can vary.
  registry.addFunction("DatabaseException.saveFailed", [](std::string entity) {
    return describe(DatabaseException::saveFailed(entity, nullptr));
  });
  registry.addFunction("DatabaseException.queryFailed", [](std::string entity) {
    return describe(DatabaseException::queryFailed(entity, nullptr));
  });
  registry.addFunction("DatabaseException.notFound", [](std::string entity, std::string id) {
    return describe(DatabaseException::notFound(entity, id));
  });
  registry.addFunction("SyncQueueRejectedException.queueFull",
                       [](std::string resource, std::int64_t pending) {
                         return describe(SyncQueueRejectedException::queueFull(resource, pending));
                       });
  registry.addFunction(
      "SyncQueueRejectedException.payloadTooLarge", [](std::string resource, std::int64_t bytes) {
        return describe(SyncQueueRejectedException::payloadTooLarge(resource, bytes));
      });
}

}  // namespace pdv::probe
