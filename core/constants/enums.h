#pragma once
// The enumerations shared by the whole application. Records never hold a
// member: they keep the wire text exactly as received and code converts it
// with fromString/fromCode when it has to decide something. The conversion
// never fails; each enumeration has a fixed fallback member.
//
// Each enumeration is declared once, as the list of its members with their
// wire texts and labels; core/constants/wire_enum.h makes the class of it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/constants/wire_enum.h"

namespace pdv {

#define PDV_ORDER_TYPES(X)           \
  X(balcony, "balcony", "Retirada")  \
  X(table, "table", "Mesa")          \
  X(command, "command", "Comanda")   \
  X(delivery, "delivery", "Entrega") \
  X(takeout, "takeout", "Para viagem")

// The order's modality. Matching lower-cases the text first.
class OrderType {
  PDV_WIRE_ENUM(OrderType, PDV_ORDER_TYPES, LabelledWireEntry)

 public:
  static OrderType fromString(std::string_view text) {
    return fromWire(text, WireMatch::lowerCase, balcony);
  }
  std::string_view label() const noexcept { return kEntries[value_].label; }
};
#undef PDV_ORDER_TYPES

#define PDV_ORDER_STATUSES(X)                                                   \
  X(processing, "processing", "Preparando")                                     \
  X(refused, "refused", "Recusado")                                             \
  X(refunded, "refunded", "Estornado")                                          \
  X(paid, "paid", "Pago")                                                       \
  X(open, "open", "Novo")                                                       \
  X(scheduled, "scheduled", "Agendado")                                         \
  X(pending, "pending", "Pendente")                                             \
  X(ready, "ready", "Pronto")                                                   \
  X(delivery, "delivery", "Em entrega")                                         \
  X(finished, "finished", "Finalizado")                                         \
  X(canceling, "canceling", "Cancelando")                                       \
  X(canceled, "canceled", "Cancelado")                                          \
  X(cancellationRequested, "cancellation_requested", "Cancelamento solicitado") \
  X(newItems, "new_items", "Novos Itens")

// The order's status. Matching lower-cases the text first; anything else,
// including the editor's "draft", reads as pending.
class OrderStatusValue {
  PDV_WIRE_ENUM(OrderStatusValue, PDV_ORDER_STATUSES, LabelledWireEntry)

 public:
  static OrderStatusValue fromString(std::string_view text) {
    return fromWire(text, WireMatch::lowerCase, pending);
  }
  std::string_view label() const noexcept { return kEntries[value_].label; }
  // The stage of work shown in the order's bar and badge: a pending order is
  // already being prepared.
  std::string_view stageLabel() const noexcept {
    return value_ == pending ? kEntries[processing].label : label();
  }
};
#undef PDV_ORDER_STATUSES

#define PDV_PAYMENT_TYPES(X)     \
  X(creditCard, "credit_card")   \
  X(debitCard, "debit_card")     \
  X(money, "money")              \
  X(pix, "pix")                  \
  X(qrcode, "qrcode")            \
  X(foodVoucher, "food_voucher") \
  X(mealVoucher, "meal_voucher") \
  X(other, "other")

// The kind of a payment and of a payment method. Exact, case-sensitive
// match; anything else is other.
class PaymentType {
  PDV_WIRE_ENUM(PaymentType, PDV_PAYMENT_TYPES, WireEntry)

 public:
  static PaymentType fromString(std::string_view text) {
    return fromWire(text, WireMatch::exact, other);
  }
};
#undef PDV_PAYMENT_TYPES

#define PDV_SALES_CHANNELS(X)                    \
  X(pdv, "pdv", "PDV")                           \
  X(site, "site", "Site")                        \
  X(ifood, "ifood", "iFood")                     \
  X(queranafood, "querana_food", "Querana Food") \
  X(food99, "food99", "99Food")

// Where an order came from. Exact, case-sensitive match ("iFood", the label,
// is not a wire value); anything else is pdv.
class SalesChannel {
  PDV_WIRE_ENUM(SalesChannel, PDV_SALES_CHANNELS, LabelledWireEntry)

 public:
  static SalesChannel fromString(std::string_view text) {
    return fromWire(text, WireMatch::exact, pdv);
  }
  std::string_view label() const noexcept { return kEntries[value_].label; }
  // Path of the channel's logo among the assets; the own channels have none.
  std::optional<std::string_view> logoAsset() const noexcept;
};
#undef PDV_SALES_CHANNELS

#define PDV_CASHIER_MOVEMENT_TYPES(X) \
  X(entry, "entry")                   \
  X(withdrawal, "withdrawal")

// Direction of a cash movement. Matching lower-cases the text first;
// anything else is an entry.
class CashierMovementType {
  PDV_WIRE_ENUM(CashierMovementType, PDV_CASHIER_MOVEMENT_TYPES, WireEntry)

 public:
  static CashierMovementType fromString(std::string_view text) {
    return fromWire(text, WireMatch::lowerCase, entry);
  }
};
#undef PDV_CASHIER_MOVEMENT_TYPES

#define PDV_CASHIER_MOVEMENT_OPERATIONS(X) \
  X(cashierOpening, "cashier_opening")     \
  X(sangria, "sangria")                    \
  X(sale, "sale")                          \
  X(change, "change")                      \
  X(reversal, "reversal")                  \
  X(others, "others")                      \
  X(closingSangria, "closing_sangria")     \
  X(cashierClosing, "cashier_closing")

// What a cash movement records. Exact, case-sensitive match; anything else
// is others.
class CashierMovementOperation {
  PDV_WIRE_ENUM(CashierMovementOperation, PDV_CASHIER_MOVEMENT_OPERATIONS, WireEntry)

 public:
  static CashierMovementOperation fromString(std::string_view text) {
    return fromWire(text, WireMatch::exact, others);
  }
};
#undef PDV_CASHIER_MOVEMENT_OPERATIONS

// A sale unit's texts and its scale: quantities are stored as integers equal
// to the amount in the unit times factor, and an operator may type
// `decimals` places.
struct UnitEntry {
  std::string_view name;
  std::string_view wire;
  std::string_view label;
  std::int64_t factor;
  int decimals;
};

#define PDV_UNIT_TYPES(X)    \
  X(un, "UN", "un", 1, 0)    \
  X(kg, "KG", "kg", 1000, 3) \
  X(g, "G", "g", 1, 0)       \
  X(l, "L", "L", 1000, 3)    \
  X(ml, "ML", "ml", 1, 0)

// The sale unit of a product and of an order line. Quantities are stored as
// integers equal to the amount in the unit times factor().
class UnitType {
  PDV_WIRE_ENUM(UnitType, PDV_UNIT_TYPES, UnitEntry)

 public:
  // No text gives un; otherwise the text is upper-cased and must equal a code.
  static UnitType fromCode(std::optional<std::string_view> code) {
    return code ? fromWire(*code, WireMatch::upperCase, un) : un;
  }
  // The wire value.
  std::string_view code() const noexcept { return wire(); }
  std::string_view label() const noexcept { return kEntries[value_].label; }
  std::int64_t factor() const noexcept { return kEntries[value_].factor; }
  // Decimal places an operator may type for the unit (0: whole units only).
  int decimals() const noexcept { return kEntries[value_].decimals; }

  // The stored quantity of an amount in this unit, rounded half away from
  // zero. Throws AppException (MONEY_OUT_OF_RANGE) for a non-finite amount
  // or one whose quantity does not fit in 64 bits.
  std::int64_t quantityOf(double amount) const;
  // The money of a stored quantity at a unit price, in cents. The product is
  // checked: an overflow throws AppException (MONEY_OUT_OF_RANGE) instead of
  // wrapping.
  std::int64_t lineTotalCents(std::int64_t unitPriceCents, std::int64_t quantity) const;
};
#undef PDV_UNIT_TYPES

#define PDV_PRINT_TYPES(X)                         \
  X(order, "order", "Pedido")                      \
  X(production, "production", "Ordem de Produção") \
  X(cashier, "cashier", "Caixa")                   \
  X(nfce, "nfce", "Nota Fiscal")

// Kind of printed copy. Matching lower-cases the text first; anything else
// is an order copy.
class PrintType {
  PDV_WIRE_ENUM(PrintType, PDV_PRINT_TYPES, LabelledWireEntry)

 public:
  static PrintType fromString(std::string_view text) {
    return fromWire(text, WireMatch::lowerCase, order);
  }
  std::string_view label() const noexcept { return kEntries[value_].label; }
};
#undef PDV_PRINT_TYPES

#define PDV_PRINTER_CONNECTION_TYPES(X) \
  X(tcp, "TCP")                         \
  X(serial, "Serial")                   \
  X(usb, "USB")

// How a configured printer is reached. Exact, case-sensitive match; anything
// else is tcp.
class PrinterConnectionType {
  PDV_WIRE_ENUM(PrinterConnectionType, PDV_PRINTER_CONNECTION_TYPES, WireEntry)

 public:
  static PrinterConnectionType fromString(std::string_view text) {
    return fromWire(text, WireMatch::exact, tcp);
  }
};
#undef PDV_PRINTER_CONNECTION_TYPES

#define PDV_PRODUCT_DETAIL_STEPS(X) \
  X(initial)                        \
  X(questions)                      \
  X(compositionGroups)              \
  X(final_)

// The steps of the product configurator; never travels, so it has no wire
// text.
class ProductDetailStep {
  PDV_NAMED_ENUM(ProductDetailStep, PDV_PRODUCT_DETAIL_STEPS, NamedEntry)
};
#undef PDV_PRODUCT_DETAIL_STEPS

}  // namespace pdv
