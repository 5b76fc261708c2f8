/*
 * Gives a failed read, write or delete in the secret store a fixed Portuguese sentence and its own
 * code. The sentence says nothing about the platform's error, so code that needs the details must
 * look into cause().
 */
#include "core/exceptions/storage_exception.h"

#include <utility>

namespace pdv {

StorageException::StorageException(std::string message, std::string code, std::exception_ptr cause)
    : AppException("StorageException", std::move(message), std::move(code), std::move(cause)) {}

StorageException StorageException::readFailed(std::exception_ptr cause) {
  return StorageException("Falha ao ler dados armazenados", kReadFailed, std::move(cause));
}

StorageException StorageException::writeFailed(std::exception_ptr cause) {
  return StorageException("Falha ao salvar dados", kWriteFailed, std::move(cause));
}

StorageException StorageException::deleteFailed(std::exception_ptr cause) {
  return StorageException("Falha ao excluir dados", kDeleteFailed, std::move(cause));
}

}  // namespace pdv
