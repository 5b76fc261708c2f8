#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "core/exceptions/app_exception.h"

namespace pdv {

// A read or write of local data failed. The entity name appears in the
// operator's text, so callers pass the record's type name ("Order",
// "Cashier", "SyncQueueItem", "SettingsModel").
class DatabaseException : public AppException {
 public:
  static constexpr const char* kSaveFailed = "SAVE_FAILED";
  static constexpr const char* kQueryFailed = "QUERY_FAILED";
  static constexpr const char* kNotFound = "NOT_FOUND";

  static DatabaseException saveFailed(std::string_view entity, std::exception_ptr cause);
  static DatabaseException queryFailed(std::string_view entity, std::exception_ptr cause);
  static DatabaseException notFound(std::string_view entity, std::string_view id);

 private:
  DatabaseException(std::string message, std::string code, std::exception_ptr cause);
};

}  // namespace pdv
