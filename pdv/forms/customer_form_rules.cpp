/*
 * Carries a customer through the form in three steps: the stored record becomes masked texts, the
 * texts are checked, and the accepted texts become a record again. The masks exist only while
 * editing, so buildCustomer strips what initialCustomerFields added. buildCustomer does not
 * validate, so the caller has to run validateCustomerForm first and go on only when any() is
 * false.
 */
#include "pdv/forms/customer_form_rules.h"

#include "core/repositories/customer_repository.h"
#include "core/utils/text_utils.h"
#include "core/validation/document_input.h"
#include "core/validation/email_input.h"
#include "core/validation/phone_input.h"
#include "pdv/input/input_masks.h"

namespace pdv {

CustomerFormFields initialCustomerFields(const std::optional<CustomerModel>& customer,
                                         const std::optional<std::string>& initialName,
                                         const std::optional<std::string>& initialPhone) {
  CustomerFormFields fields;
  // An empty stored name gives way to the proposed one. The phone below differs: a stored phone
  // that is present wins even when its text is empty.
  fields.name = customer && !customer->name.empty() ? customer->name : initialName.value_or("");
  std::string phone;
  if (customer && customer->phone) {
    phone = *customer->phone;
  } else if (initialPhone) {
    phone = *initialPhone;
  }
  fields.phone = InputMasks::formatPhone(CustomerRepository::formPhone(phone));
  fields.email = customer ? customer->email.value_or("") : "";
  fields.document =
      customer && customer->document ? InputMasks::formatDocument(*customer->document) : "";
  return fields;
}

CustomerFormErrors validateCustomerForm(const CustomerFormFields& fields) {
  CustomerFormErrors errors;
  if (trimUnicodeSpace(fields.name).empty()) {
    errors.name = "Nome é obrigatório";
  }
  if (auto error = PhoneInput::dirty(fields.phone).error()) {
    errors.phone = std::string(validationMessage(*error));
  }
  // A blank email skips the check, which makes the field optional. Phone and document go to their
  // validators even when blank, so those decide whether blank is accepted.
  if (!trimUnicodeSpace(fields.email).empty()) {
    if (auto error = EmailInput::dirty(fields.email).error()) {
      errors.email = std::string(validationMessage(*error));
    }
  }
  if (auto error = DocumentInput::dirty(fields.document).error()) {
    errors.document = std::string(validationMessage(*error));
  }
  return errors;
}

CustomerModel buildCustomer(const std::optional<CustomerModel>& original,
                            const CustomerFormFields& fields,
                            std::vector<CustomerAddress> addresses) {
  CustomerModel customer;
  // Starting from a full copy keeps the fields the form does not show; building from an empty
  // record would lose them on every edit.
  if (original) {
    customer = *original;
  }
  customer.name = std::string(trimUnicodeSpace(fields.name));
  customer.phone = InputMasks::digitsOnly(fields.phone);
  const std::string_view email = trimUnicodeSpace(fields.email);
  customer.email = email.empty() ? std::nullopt : std::optional<std::string>(email);
  // Digits and the upper-case letters of a CNPJ of the new form.
  const std::string document = DocumentInput::normalized(fields.document);
  // A document with nothing left after normalisation is saved as absent, not as an empty text, and
  // the email above follows the same rule.
  customer.document = document.empty() ? std::nullopt : std::optional<std::string>(document);
  // The given list replaces the stored addresses as a whole, so an address missing from it is gone
  // from the record.
  customer.addresses = std::move(addresses);
  return customer;
}

}  // namespace pdv
