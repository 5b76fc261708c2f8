/*
 * Carries a payment method between JSON and its struct, and derives from it a label, a typed kind
 * and an index by id. The label is chosen in steps: the method's own name, then a fixed Portuguese
 * text for a known kind, then "Outro" with whatever detail is at hand. Nothing derived is stored,
 * so later changes to the name or kind show up on the next call.
 */
#include "core/models/catalog/payment_model.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"
#include "core/utils/text_utils.h"

namespace pdv {

PaymentModel PaymentModel::fromJson(const boost::json::object& json) {
  RecordReader r(json, "PaymentModel");
  PaymentModel out;
  out.id = r.text("id");
  out.tenantId = r.text("tenant_id");
  out.name = r.optText("name");
  out.internalCode = r.optText("internal_code");
  out.kind = r.text("kind");
  out.issueInvoice = r.booleanOr("issue_invoice", false);
  out.isActive = r.boolean("is_active");
  out.storeIds = r.texts("store_ids");
  out.availabilityIds = r.texts("availability_ids");
  out.availabilities = r.records<PaymentAvailability>("availabilities");
  out.createdAt = r.dateTime("created_at");
  out.updatedAt = r.dateTime("updated_at");
  return out;
}

boost::json::object PaymentModel::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("tenant_id", tenantId)
      .text("name", name)
      .text("internal_code", internalCode)
      .text("kind", kind)
      .boolean("issue_invoice", issueInvoice)
      .boolean("is_active", isActive)
      .texts("store_ids", storeIds)
      .texts("availability_ids", availabilityIds)
      .records("availabilities", availabilities)
      .dateTime("created_at", createdAt)
      .dateTime("updated_at", updatedAt)
      .take();
}

namespace {

// Last step of the label. The internal code wins over the kind: code "VR1" with kind "voucher"
// gives "Outro (VR1)", and without the code it gives "Outro (voucher)".
std::string unmappedName(const PaymentModel& method) {
  if (method.internalCode && !method.internalCode->empty()) {
    return "Outro (" + *method.internalCode + ")";
  }
  // Keeps an empty kind from showing as "Outro ()" and the generic one from showing as "Outro
  // (other)".
  if (method.kind.empty() || method.kind == "other") {
    return "Outro";
  }
  return "Outro (" + method.kind + ")";
}

// The comparison is exact and case-sensitive, so "PIX" is not matched and goes on to unmappedName.
std::string kindName(const PaymentModel& method) {
  const std::string& kind = method.kind;
  if (kind == "credit_card") {
    return "Crédito";
  }
  if (kind == "debit_card") {
    return "Débito";
  }
  if (kind == "money") {
    return "Dinheiro";
  }
  if (kind == "pix") {
    return "Pix";
  }
  if (kind == "qrcode") {
    return "QR Code";
  }
  if (kind == "food_voucher") {
    return "Vale Alimentação";
  }
  if (kind == "meal_voucher") {
    return "Vale Refeição";
  }
  return unmappedName(method);
}

}  // namespace

std::string PaymentModel::displayName() const {
  if (name) {
    // A name made up of blanks trims to nothing and falls through to the kind label, as an absent
    // name does.
    const std::string_view trimmed = trimUnicodeSpace(*name);
    if (!trimmed.empty()) {
      return std::string(trimmed);
    }
  }
  return kindName(*this);
}

PaymentType PaymentModel::paymentType() const {
  return PaymentType::fromString(kind);
}

std::map<std::string, PaymentModel, std::less<>> PaymentModel::paymentsById(
    const std::vector<PaymentModel>& methods) {
  std::map<std::string, PaymentModel, std::less<>> out;
  for (const auto& method : methods) {
    // insert_or_assign makes the later method win, where insert would keep the first: ids a, b, a
    // give two entries, with a holding the third method. The map holds copies, so it doesn't
    // depend on the input vector staying alive.
    out.insert_or_assign(method.id, method);
  }
  return out;
}

}  // namespace pdv
