/*
 * Pairs each kind of local-data failure with its Portuguese sentence and its code. The constructor
 * is private, so outside code obtains these pairs through the factories. A save or query failure
 * keeps the underlying error as its cause, while notFound has none.
 */
#include "core/exceptions/database_exception.h"

#include <utility>

namespace pdv {

DatabaseException::DatabaseException(std::string message, std::string code,
                                     std::exception_ptr cause)
    : AppException("DatabaseException", std::move(message), std::move(code), std::move(cause)) {}

DatabaseException DatabaseException::saveFailed(std::string_view entity, std::exception_ptr cause) {
  return DatabaseException("Falha ao salvar " + std::string(entity), kSaveFailed, std::move(cause));
}

DatabaseException DatabaseException::queryFailed(std::string_view entity,
                                                 std::exception_ptr cause) {
  return DatabaseException("Falha ao consultar " + std::string(entity), kQueryFailed,
                           std::move(cause));
}

// For "Order" and "42", what() gives "DatabaseException: Order não encontrado (ID: 42)
// (NOT_FOUND)".
DatabaseException DatabaseException::notFound(std::string_view entity, std::string_view id) {
  return DatabaseException(std::string(entity) + " não encontrado (ID: " + std::string(id) + ")",
                           kNotFound, nullptr);
}

}  // namespace pdv
