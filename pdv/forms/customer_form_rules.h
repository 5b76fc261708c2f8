#pragma once
// The customer form's rules without its widgets: initial texts, field
// checks and the record handed to the caller.

#include <optional>
#include <string>
#include <vector>

#include "core/models/customer/customer_model.h"

namespace pdv {

struct CustomerFormFields {
  std::string name;
  std::string phone;
  std::string email;
  std::string document;
};

struct CustomerFormErrors {
  std::optional<std::string> name;
  std::optional<std::string> phone;
  std::optional<std::string> email;
  std::optional<std::string> document;

  bool any() const { return name || phone || email || document; }
};

// The texts the form opens with: the customer's values, else the proposed
// name and phone; the phone normalised the way it is stored and masked, the
// document masked.
CustomerFormFields initialCustomerFields(const std::optional<CustomerModel>& customer,
                                         const std::optional<std::string>& initialName,
                                         const std::optional<std::string>& initialPhone);

CustomerFormErrors validateCustomerForm(const CustomerFormFields& fields);

// An edited customer keeps every field but the five the form owns; a new
// one carries only those (the caller gives it its identity).
CustomerModel buildCustomer(const std::optional<CustomerModel>& original,
                            const CustomerFormFields& fields,
                            std::vector<CustomerAddress> addresses);

}  // namespace pdv
