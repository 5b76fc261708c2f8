/*
 * Pins the exact texts and codes that the exception factories produce, and which of them carry a
 * cause. One table runs the shared checks for the AppException family; AuthException is tested
 * apart because its text shows a status instead of a code and it can pull a server message out of
 * a response body. The Portuguese messages are compared in full, so a change of wording has to be
 * made here too.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/exceptions/auth_exception.h"
#include "core/exceptions/database_exception.h"
#include "core/exceptions/order_wire_validation_exception.h"
#include "core/exceptions/storage_exception.h"
#include "core/exceptions/sync_queue_rejected_exception.h"
#include "core/exceptions/validation_exception.h"

namespace pdv {
namespace exception_family_test {
namespace {

std::exception_ptr someCause() {
  return std::make_exception_ptr(std::runtime_error("disk full"));
}

struct FamilyCase {
  // Held by value as the base, so each subclass object is sliced on the way in. The checks pass
  // only if the type name, message, code and cause live in AppException itself; a type name
  // supplied by a virtual override would be lost here.
  AppException error;
  const char* typeName;
  const char* message;
  const char* code;
  bool hasCause;
};

TEST(ExceptionFamilyTest, MessagesCodesAndTextForms) {
  // The payload sizes pin rounding to the nearest KB: 1536 / 1024 is 1.5 and reads as 2 KB, 1535 /
  // 1024 is just under 1.5 and reads as 1 KB, and 0 stays 0 KB.
  const FamilyCase cases[] = {
      {DatabaseException::saveFailed("Order", someCause()), "DatabaseException",
       "Falha ao salvar Order", "SAVE_FAILED", true},
      {DatabaseException::queryFailed("SettingsModel", someCause()), "DatabaseException",
       "Falha ao consultar SettingsModel", "QUERY_FAILED", true},
      {DatabaseException::notFound("Cashier", "c-9"), "DatabaseException",
       "Cashier não encontrado (ID: c-9)", "NOT_FOUND", false},
      {StorageException::readFailed(someCause()), "StorageException",
       "Falha ao ler dados armazenados", "READ_FAILED", true},
      {StorageException::writeFailed(someCause()), "StorageException", "Falha ao salvar dados",
       "WRITE_FAILED", true},
      {StorageException::deleteFailed(someCause()), "StorageException", "Falha ao excluir dados",
       "DELETE_FAILED", true},
      {SyncQueueRejectedException::queueFull("orders", 5000), "SyncQueueRejectedException",
       "Fila de sincronização cheia (5000 itens pendentes); orders não foi enfileirado",
       "QUEUE_FULL", false},
      {SyncQueueRejectedException::payloadTooLarge("orders", 1536), "SyncQueueRejectedException",
       "Registro de orders grande demais para a fila (2 KB)", "QUEUE_PAYLOAD_TOO_LARGE", false},
      {SyncQueueRejectedException::payloadTooLarge("orders", 1535), "SyncQueueRejectedException",
       "Registro de orders grande demais para a fila (1 KB)", "QUEUE_PAYLOAD_TOO_LARGE", false},
      {SyncQueueRejectedException::payloadTooLarge("customers", 0), "SyncQueueRejectedException",
       "Registro de customers grande demais para a fila (0 KB)", "QUEUE_PAYLOAD_TOO_LARGE", false},
      {OrderWireValidationException::paymentWithoutMethod("Pix"), "OrderWireValidationException",
       "O pagamento \"Pix\" está sem forma de pagamento cadastrada. Remova e lance o pagamento "
       "novamente antes de enviar o pedido.",
       "ORDER_WIRE_INVALID", false},
      {ValidationException::alreadyClosed(), "ValidationException", "Caixa já está fechado",
       "ALREADY_CLOSED", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(c.error.typeName(), c.typeName);
    EXPECT_EQ(c.error.message(), c.message);
    EXPECT_EQ(c.error.code(), c.code);
    EXPECT_EQ(c.error.cause() != nullptr, c.hasCause);
    // Rebuilds the whole text from the parts, so toString() cannot drift from the separate
    // getters.
    EXPECT_EQ(c.error.toString(), std::string(c.typeName) + ": " + c.message + " (" + c.code + ")");
  }
}

TEST(ExceptionFamilyTest, CauseIsTheCaughtError) {
  const auto error = StorageException::writeFailed(someCause());
  try {
    // An error of another type would pass the handler below and fail the test as an uncaught
    // exception.
    std::rethrow_exception(error.cause());
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "disk full");
  }
  EXPECT_THROW(throw DatabaseException::notFound("Order", "1"), AppException);
}

TEST(AuthExceptionTest, TextFormAndServerMessageExtraction) {
  const AuthException error("Login request failed", 401, std::string("Usuário bloqueado"));
  // The server's message stays out of the text form and is reached through serverMessage() alone.
  EXPECT_STREQ(error.what(), "AuthException: Login request failed (status: 401)");
  EXPECT_EQ(error.statusCode(), 401);
  EXPECT_EQ(error.serverMessage(), "Usuário bloqueado");

  struct BodyCase {
    const char* body;
    std::optional<std::string> expected;
  };
  // A message is found at the top level or as the detail inside an error object. A body without
  // one, or one that cannot be read as an object, gives nullopt and must not throw.
  const BodyCase bodies[] = {
      {R"({"message":"Usuário bloqueado"})", "Usuário bloqueado"},
      {R"({"error":{"detail":"Conta suspensa"}})", "Conta suspensa"},
      {R"({"status":"fail"})", std::nullopt},  // no message: nothing extracted
      {"Bad gateway", std::nullopt},           // not JSON
      {R"(["a"])", std::nullopt},              // not an object
      {"", std::nullopt},
  };
  for (const auto& c : bodies) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(AuthException::serverMessageFromBody(c.body), c.expected);
  }
}

}  // namespace
}  // namespace exception_family_test
}  // namespace pdv
