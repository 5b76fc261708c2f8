#include "core/constants/enums.h"

#include <cmath>

#include "base/numeric/checked.h"
#include "core/utils/money.h"

namespace pdv {

namespace {

struct Entry {
  std::string_view name;
  std::string_view wire;
  std::string_view label;
};

// Lower-cases for matching a wire value. Besides ASCII, the only character
// whose lower case is an ASCII letter is the Kelvin sign (U+212A, "k"); other
// non-ASCII characters can never match and are left as they are.
std::string lowerForMatch(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= 'A' && c <= 'Z') {
      out.push_back(static_cast<char>(c - 'A' + 'a'));
    } else if (c == '\xE2' && i + 2 < text.size() && text[i + 1] == '\x84' &&
               text[i + 2] == '\xAA') {
      out.push_back('k');
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string upperForMatch(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return out;
}

template <typename Enum, std::size_t N>
Enum matchExact(std::string_view text, const std::array<Entry, N>& entries, Enum fallback) {
  for (std::size_t i = 0; i < N; ++i) {
    if (entries[i].wire == text) {
      return Enum::kValues[i];
    }
  }
  return fallback;
}

template <typename Enum, std::size_t N>
Enum matchLower(std::string_view text, const std::array<Entry, N>& entries, Enum fallback) {
  return matchExact(lowerForMatch(text), entries, fallback);
}

// Built by appending: GCC 12 reports a false array-bounds error for the
// operator+ form at -O2.
template <typename Enum>
std::string describe(Enum member) {
  std::string out;
  out.reserve(Enum::kTypeName.size() + 1 + member.name().size());
  out.append(Enum::kTypeName).append(".").append(member.name());
  return out;
}

constexpr std::array<Entry, 5> kOrderTypes{{
    {"balcony", "balcony", "Retirada"},
    {"table", "table", "Mesa"},
    {"command", "command", "Comanda"},
    {"delivery", "delivery", "Entrega"},
    {"takeout", "takeout", "Para viagem"},
}};

constexpr std::array<Entry, 14> kOrderStatuses{{
    {"processing", "processing", "Preparando"},
    {"refused", "refused", "Recusado"},
    {"refunded", "refunded", "Estornado"},
    {"paid", "paid", "Pago"},
    {"open", "open", "Novo"},
    {"scheduled", "scheduled", "Agendado"},
    {"pending", "pending", "Pendente"},
    {"ready", "ready", "Pronto"},
    {"delivery", "delivery", "Em entrega"},
    {"finished", "finished", "Finalizado"},
    {"canceling", "canceling", "Cancelando"},
    {"canceled", "canceled", "Cancelado"},
    {"cancellationRequested", "cancellation_requested", "Cancelamento solicitado"},
    {"newItems", "new_items", "Novos Itens"},
}};

constexpr std::array<Entry, 8> kPaymentTypes{{
    {"creditCard", "credit_card", ""},
    {"debitCard", "debit_card", ""},
    {"money", "money", ""},
    {"pix", "pix", ""},
    {"qrcode", "qrcode", ""},
    {"foodVoucher", "food_voucher", ""},
    {"mealVoucher", "meal_voucher", ""},
    {"other", "other", ""},
}};

constexpr std::array<Entry, 5> kSalesChannels{{
    {"pdv", "pdv", "PDV"},
    {"site", "site", "Site"},
    {"ifood", "ifood", "iFood"},
    {"queranafood", "querana_food", "Querana Food"},
    {"food99", "food99", "99Food"},
}};

constexpr std::array<Entry, 2> kCashierMovementTypes{{
    {"entry", "entry", ""},
    {"withdrawal", "withdrawal", ""},
}};

constexpr std::array<Entry, 8> kCashierMovementOperations{{
    {"cashierOpening", "cashier_opening", ""},
    {"sangria", "sangria", ""},
    {"sale", "sale", ""},
    {"change", "change", ""},
    {"reversal", "reversal", ""},
    {"others", "others", ""},
    {"closingSangria", "closing_sangria", ""},
    {"cashierClosing", "cashier_closing", ""},
}};

struct UnitEntry {
  std::string_view name;
  std::string_view code;
  std::string_view label;
  std::int64_t factor;
  int decimals;
};

constexpr std::array<UnitEntry, 5> kUnits{{
    {"un", "UN", "un", 1, 0},
    {"kg", "KG", "kg", 1000, 3},
    {"g", "G", "g", 1, 0},
    {"l", "L", "L", 1000, 3},
    {"ml", "ML", "ml", 1, 0},
}};

constexpr std::array<Entry, 4> kPrintTypes{{
    {"order", "order", "Pedido"},
    {"production", "production", "Ordem de Produção"},
    {"cashier", "cashier", "Caixa"},
    {"nfce", "nfce", "Nota Fiscal"},
}};

constexpr std::array<Entry, 3> kPrinterConnections{{
    {"tcp", "TCP", ""},
    {"serial", "Serial", ""},
    {"usb", "USB", ""},
}};

constexpr std::array<std::string_view, 4> kProductDetailSteps{"initial", "questions",
                                                              "compositionGroups", "final_"};

}  // namespace

// OrderType

OrderType OrderType::fromString(std::string_view text) {
  return matchLower<OrderType>(text, kOrderTypes, balcony);
}
std::string_view OrderType::name() const noexcept {
  return kOrderTypes[value_].name;
}
std::string_view OrderType::wire() const noexcept {
  return kOrderTypes[value_].wire;
}
std::string_view OrderType::label() const noexcept {
  return kOrderTypes[value_].label;
}
std::string OrderType::toString() const {
  return describe(*this);
}

// OrderStatusValue

OrderStatusValue OrderStatusValue::fromString(std::string_view text) {
  return matchLower<OrderStatusValue>(text, kOrderStatuses, pending);
}
std::string_view OrderStatusValue::name() const noexcept {
  return kOrderStatuses[value_].name;
}
std::string_view OrderStatusValue::wire() const noexcept {
  return kOrderStatuses[value_].wire;
}
std::string_view OrderStatusValue::label() const noexcept {
  return kOrderStatuses[value_].label;
}
std::string_view OrderStatusValue::stageLabel() const noexcept {
  return value_ == pending ? kOrderStatuses[processing].label : label();
}
std::string OrderStatusValue::toString() const {
  return describe(*this);
}

// PaymentType

PaymentType PaymentType::fromString(std::string_view text) {
  if (text.empty()) {
    return other;
  }
  return matchExact<PaymentType>(text, kPaymentTypes, other);
}
std::string_view PaymentType::name() const noexcept {
  return kPaymentTypes[value_].name;
}
std::string_view PaymentType::wire() const noexcept {
  return kPaymentTypes[value_].wire;
}
std::string PaymentType::toString() const {
  return describe(*this);
}

// SalesChannel

SalesChannel SalesChannel::fromString(std::string_view text) {
  if (text.empty()) {
    return pdv;
  }
  return matchExact<SalesChannel>(text, kSalesChannels, pdv);
}
std::string_view SalesChannel::name() const noexcept {
  return kSalesChannels[value_].name;
}
std::string_view SalesChannel::wire() const noexcept {
  return kSalesChannels[value_].wire;
}
std::string_view SalesChannel::label() const noexcept {
  return kSalesChannels[value_].label;
}
std::optional<std::string_view> SalesChannel::logoAsset() const noexcept {
  switch (value_) {
    case ifood:
      return "assets/images/sales_channels/ifood.png";
    case queranafood:
      return "assets/images/sales_channels/querana_food.png";
    case food99:
      return "assets/images/sales_channels/food99.png";
    case pdv:
    case site:
      break;
  }
  return std::nullopt;
}
std::string SalesChannel::toString() const {
  return describe(*this);
}

// CashierMovementType

CashierMovementType CashierMovementType::fromString(std::string_view text) {
  return matchLower<CashierMovementType>(text, kCashierMovementTypes, entry);
}
std::string_view CashierMovementType::name() const noexcept {
  return kCashierMovementTypes[value_].name;
}
std::string_view CashierMovementType::wire() const noexcept {
  return kCashierMovementTypes[value_].wire;
}
std::string CashierMovementType::toString() const {
  return describe(*this);
}

// CashierMovementOperation

CashierMovementOperation CashierMovementOperation::fromString(std::string_view text) {
  return matchExact<CashierMovementOperation>(text, kCashierMovementOperations, others);
}
std::string_view CashierMovementOperation::name() const noexcept {
  return kCashierMovementOperations[value_].name;
}
std::string_view CashierMovementOperation::wire() const noexcept {
  return kCashierMovementOperations[value_].wire;
}
std::string CashierMovementOperation::toString() const {
  return describe(*this);
}

// UnitType

UnitType UnitType::fromCode(std::optional<std::string_view> code) {
  if (!code) {
    return un;
  }
  const std::string upper = upperForMatch(*code);
  for (std::size_t i = 0; i < kUnits.size(); ++i) {
    if (kUnits[i].code == upper) {
      return kValues[i];
    }
  }
  return un;
}
std::string_view UnitType::name() const noexcept {
  return kUnits[value_].name;
}
std::string_view UnitType::code() const noexcept {
  return kUnits[value_].code;
}
std::string_view UnitType::label() const noexcept {
  return kUnits[value_].label;
}
std::int64_t UnitType::factor() const noexcept {
  return kUnits[value_].factor;
}
int UnitType::decimals() const noexcept {
  return kUnits[value_].decimals;
}
std::string UnitType::toString() const {
  return describe(*this);
}

std::int64_t UnitType::quantityOf(double amount) const {
  const double scaled = std::round(amount * static_cast<double>(factor()));
  if (auto quantity = checked::tryToInt64(scaled)) {
    return *quantity;
  }
  throwMoneyOutOfRange();
}

std::int64_t UnitType::lineTotalCents(std::int64_t unitPriceCents, std::int64_t quantity) const {
  const auto product = checked::tryMul(unitPriceCents, quantity);
  if (!product) {
    throwMoneyOutOfRange();
  }
  if (factor() == 1) {
    return *product;
  }
  // Exact integer rounding; it equals rounding the real quotient for every
  // product a double holds exactly, and stays right beyond that.
  return *checked::tryDivRoundHalfAway(*product, factor());
}

// PrintType

PrintType PrintType::fromString(std::string_view text) {
  return matchLower<PrintType>(text, kPrintTypes, order);
}
std::string_view PrintType::name() const noexcept {
  return kPrintTypes[value_].name;
}
std::string_view PrintType::wire() const noexcept {
  return kPrintTypes[value_].wire;
}
std::string_view PrintType::label() const noexcept {
  return kPrintTypes[value_].label;
}
std::string PrintType::toString() const {
  return describe(*this);
}

// PrinterConnectionType

PrinterConnectionType PrinterConnectionType::fromString(std::string_view text) {
  return matchExact<PrinterConnectionType>(text, kPrinterConnections, tcp);
}
std::string_view PrinterConnectionType::name() const noexcept {
  return kPrinterConnections[value_].name;
}
std::string_view PrinterConnectionType::wire() const noexcept {
  return kPrinterConnections[value_].wire;
}
std::string PrinterConnectionType::toString() const {
  return describe(*this);
}

// ProductDetailStep

std::string_view ProductDetailStep::name() const noexcept {
  return kProductDetailSteps[value_];
}
std::string ProductDetailStep::toString() const {
  return describe(*this);
}

}  // namespace pdv
