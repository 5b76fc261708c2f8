#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/utils/utc_time.h"

namespace pdv {

namespace cashier_detail {

// paymentsById may map to methods, pointers to them or shared pointers.
template <typename T>
const auto& methodOf(const T& held) {
  if constexpr (std::is_pointer_v<T>) {
    return *held;
  } else if constexpr (requires {
                         held.get();
                         *held;
                       }) {
    return *held;
  } else {
    return held;
  }
}

template <typename M>
std::string_view kindOf(const M& method) {
  if constexpr (requires { method.kind(); }) {
    return method.kind();
  } else {
    return method.kind;
  }
}

}  // namespace cashier_detail

// One movement of money of a cash-register session. kind and operation are
// held as the texts that arrived (CashierMovementType / CashierMovementOperation
// convert them where a decision is made). A movement never changes.
struct CashierMovementModel {
  std::string id;
  std::string tenantId;
  std::string storeId;
  std::optional<std::string> cashierId;
  std::optional<std::string> orderId;
  std::optional<std::string> paymentId;    // the store's payment method (PaymentModel.id)
  std::optional<std::string> paymentKind;  // a PaymentType wire text
  std::string kind;
  std::string operation;
  std::string description;
  std::int64_t amountCents = 0;
  std::string userId;
  std::string userName;
  UtcTime createdAt;
  UtcTime updatedAt;

  static CashierMovementModel fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // Label of paymentKind. These are the cash register's own words ("Cartão
  // de Crédito"), not the shorter ones payment methods fall back to.
  std::string_view paymentName() const;

  // Name of the movement's payment method when it is known, else paymentName.
  // paymentsById maps a method id to the method (or a pointer to it); the
  // method must offer displayName().
  template <typename PaymentsById>
  std::string displayName(const PaymentsById& paymentsById) const {
    if (paymentId) {
      const auto it = paymentsById.find(*paymentId);
      if (it != paymentsById.end()) {
        return std::string(cashier_detail::methodOf(it->second).displayName());
      }
    }
    return std::string(paymentName());
  }

  // Whether the movement counts under the payment method paymentId. A
  // movement recorded with a method id belongs to that method alone, even one
  // that no longer exists; one recorded without (the float, withdrawals and
  // closing differences of the drawer) counts under every method of its kind.
  template <typename PaymentsById>
  bool matchesPaymentMethod(std::string_view methodId, const PaymentsById& paymentsById) const {
    if (paymentId) {
      return *paymentId == methodId;
    }
    const auto it = paymentsById.find(std::string(methodId));
    if (it == paymentsById.end() || !paymentKind) {
      return false;
    }
    return cashier_detail::kindOf(cashier_detail::methodOf(it->second)) == *paymentKind;
  }
};

}  // namespace pdv
