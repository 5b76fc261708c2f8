#include "core/models/cashier/cashier_movement_model.h"

#include <array>

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

CashierMovementModel CashierMovementModel::fromJson(const boost::json::object& json) {
  RecordReader r(json, "CashierMovementModel");
  CashierMovementModel out;
  out.id = r.text("id");
  out.tenantId = r.text("tenant_id");
  out.storeId = r.text("store_id");
  out.cashierId = r.optText("cashier_id");
  out.orderId = r.optText("order_id");
  out.paymentId = r.optText("payment_id");
  out.paymentKind = r.optText("payment_kind");
  out.kind = r.text("kind");
  out.operation = r.text("operation");
  out.description = r.text("description");
  out.amountCents = r.integer("amount_cents");
  out.userId = r.text("user_id");
  out.userName = r.text("user_name");
  out.createdAt = r.dateTime("created_at");
  out.updatedAt = r.dateTime("updated_at");
  return out;
}

boost::json::object CashierMovementModel::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("tenant_id", tenantId)
      .text("store_id", storeId)
      .text("cashier_id", cashierId)
      .text("order_id", orderId)
      .text("payment_id", paymentId)
      .text("payment_kind", paymentKind)
      .text("kind", kind)
      .text("operation", operation)
      .text("description", description)
      .integer("amount_cents", amountCents)
      .text("user_id", userId)
      .text("user_name", userName)
      .dateTime("created_at", createdAt)
      .dateTime("updated_at", updatedAt)
      .take();
}

std::string_view CashierMovementModel::paymentName() const {
  struct Label {
    std::string_view kind;
    std::string_view label;
  };
  static constexpr std::array<Label, 7> kLabels{{
      {"credit_card", "Cartão de Crédito"},
      {"debit_card", "Cartão de Débito"},
      {"money", "Dinheiro"},
      {"pix", "Pix"},
      {"qrcode", "QR Code"},
      {"food_voucher", "Vale Alimentação"},
      {"meal_voucher", "Vale Refeição"},
  }};
  if (paymentKind) {
    for (const Label& l : kLabels) {
      if (l.kind == *paymentKind) {
        return l.label;
      }
    }
  }
  return "Outro";
}

}  // namespace pdv
