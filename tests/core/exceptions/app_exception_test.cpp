/*
 * Checks the text and fields of AppException and one subclass, then that a stored cause survives a
 * throw and a catch through a base type. The text form is built as type name, message and code in
 * parentheses, and what() returns it.
 */
#include "core/exceptions/app_exception.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/exceptions/order_wire_validation_exception.h"

namespace pdv {
namespace app_exception_test {
namespace {

TEST(AppExceptionTest, TextFormNamesTypeMessageAndCode) {
  const AppException plain("Fila cheia", "QUEUE_FULL");
  EXPECT_STREQ(plain.what(), "AppException: Fila cheia (QUEUE_FULL)");
  EXPECT_EQ(plain.message(), "Fila cheia");
  EXPECT_EQ(plain.code(), "QUEUE_FULL");
  EXPECT_EQ(plain.cause(), nullptr);

  const OrderWireValidationException wire("Pagamento sem forma de pagamento");
  EXPECT_STREQ(wire.what(),
               "OrderWireValidationException: Pagamento sem forma de pagamento "
               "(ORDER_WIRE_INVALID)");
  EXPECT_EQ(wire.code(), "ORDER_WIRE_INVALID");
  EXPECT_EQ(wire.cause(), nullptr);
  EXPECT_EQ(wire.typeName(), "OrderWireValidationException");
}

TEST(AppExceptionTest, KeepsItsCauseAndIsCaughtAsTheBase) {
  std::exception_ptr cause;
  try {
    throw std::runtime_error("disk full");
  } catch (...) {
    cause = std::current_exception();
  }
  try {
    throw AppException("Falha ao salvar", "STORAGE_ERROR", cause);
  } catch (const std::exception& e) {
    // A reference cast throws std::bad_cast when the caught object is not an AppException, so a
    // wrong type fails the test instead of giving a null to check.
    const auto& app = dynamic_cast<const AppException&>(e);
    ASSERT_NE(app.cause(), nullptr);
    EXPECT_THROW(std::rethrow_exception(app.cause()), std::runtime_error);
  }
  EXPECT_THROW(throw OrderWireValidationException("x"), AppException);
}

}  // namespace
}  // namespace app_exception_test
}  // namespace pdv
