#pragma once
// Who is operating, as the order workflow stamps it on orders.

#include <memory>
#include <optional>
#include <string>

#include "base/providers/providers.h"
#include "core/models/auth/auth_user.h"

namespace pdv {

struct OperatorIdentity {
  std::string userId;
  std::string userName;
  std::string tenantId;
  std::string storeId;
  std::string companyId;
};

class OperatorSessionPort {
 public:
  virtual ~OperatorSessionPort() = default;

  // The signed-in user, or nothing.
  virtual std::optional<AuthUser> currentUser() const = 0;
  // Throws StateError when nobody is signed in or no store is active.
  virtual OperatorIdentity identity() const = 0;
};

inline const Provider<std::shared_ptr<OperatorSessionPort>> operatorSessionPortProvider =
    Provider<std::shared_ptr<OperatorSessionPort>>::mustOverride("operatorSessionPortProvider");

}  // namespace pdv
