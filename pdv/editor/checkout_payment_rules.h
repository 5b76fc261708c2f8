#pragma once
// The payments of the checkout without a display: which methods are
// offered and how the chip row fits them, the payment a chip appends, what
// an amount typed into a payment makes of it, each payment's limit, the
// status badge and the texts of tiles, chips and read-only rows.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/catalog/payment_model.h"
#include "core/models/order/order_model.h"
#include "core/models/order/order_payment.h"

namespace pdv {

class DraftOrderNotifier;

// The most a payment may ever apply or an operator may type: 2^62 cents.
inline constexpr std::int64_t kPaymentAmountCeilingCents = std::int64_t{1} << 62;
// The most an amount field takes: R$ 99.999.999,99. Anything longer is
// held at this bound instead of overflowing or losing cents in a double.
inline constexpr std::int64_t kMaxTypedPaymentCents = 9'999'999'999;

// Active, with an availability that is active and not online.
bool isUsablePaymentMethod(const PaymentModel& method);
std::vector<PaymentModel> usablePaymentMethods(const std::vector<PaymentModel>& methods);

// Finished, canceled, refused, refunded or canceling: payments read-only.
bool paymentsClosed(const OrderModel& order);
// Not closed and not yet paid: chips and "Outros" react.
bool canAddPayment(const OrderModel& order);
// What the payments must cover before their own fees.
std::int64_t paymentBaseAmountCents(const OrderModel& order);
// The order's store, else the active store; none when neither is known.
std::optional<std::string> paymentRulesStoreId(const OrderModel& order,
                                               const std::optional<std::string>& activeStoreId);
// base − what the other payments apply, within 0 … 2^62.
std::int64_t paymentLimitCents(const std::vector<OrderPayment>& payments, std::size_t index,
                               std::int64_t baseAmountCents);

// The payment a chosen method appends for what is still open.
OrderPayment appendedPaymentFor(DraftOrderNotifier& draft, const OrderModel& order,
                                const PaymentModel& method,
                                const std::optional<std::string>& storeId);

// The amount the operator edits: the tendered cash, else the applied amount.
std::int64_t editableAmountCents(const OrderPayment& payment);
// The text of an amount field: "1.234,56".
std::string paymentAmountText(std::int64_t cents);
// The cents a field's text stands for, read digit by digit as whole cents
// and held at kMaxTypedPaymentCents; empty or digit-less text is 0.
std::int64_t typedPaymentCents(std::string_view text);

// The payment after an amount was typed into it.
OrderPayment editedPayment(std::int64_t typedCents, const PaymentModel* method,
                           const OrderPayment& payment, std::int64_t limitCents);

// One keystroke in a payment's amount field.
struct PaymentAmountEdit {
  // The field's new text when a non-cash amount above the limit was cut.
  std::optional<std::string> replacedText;
  OrderPayment payment;
  // What the field shows for the new payment.
  std::string rememberedText;
};
PaymentAmountEdit paymentAmountEdit(std::string_view text, const PaymentModel* method,
                                    const OrderPayment& payment, std::int64_t limitCents);

// The chip row for a width.
struct PaymentChipLayout {
  int chipSize = 0;
  int iconSize = 0;
  std::size_t shownMethods = 0;  // the first methods with a chip of their own
  bool others = false;           // an "Outros" chip closes the row
  friend bool operator==(const PaymentChipLayout&, const PaymentChipLayout&) = default;
};
PaymentChipLayout paymentChipLayout(std::size_t methodCount, int width, bool compact);

enum class PaymentTone { outline, success, warning, info, danger };

struct PaymentBadgeText {
  std::string text;
  PaymentTone tone = PaymentTone::outline;
  friend bool operator==(const PaymentBadgeText&, const PaymentBadgeText&) = default;
};
PaymentBadgeText paymentStatusBadge(const std::vector<OrderPayment>& payments,
                                    std::int64_t totalCents);

// "Taxa: R$ 1,50 + 2,5%"; none without a fee of at least 1 cent or 1 bps.
std::optional<std::string> paymentFeeInfo(const PaymentModel& method);
// The chip's corner badges: "+2,5%" (or "+R$ 1,50") and "-5%".
std::optional<std::string> paymentSurchargeBadge(const PaymentModel& method);
std::optional<std::string> paymentDiscountBadge(const PaymentModel& method,
                                                std::string_view salesChannel,
                                                const std::optional<std::string>& storeId);

// The label of a payment shown read-only.
std::string readOnlyPaymentLabel(const OrderPayment& payment,
                                 const std::vector<PaymentModel>& methods);
// "Pago via iFood", "Pago via 99Food" or "Pago online".
std::string onlinePaymentTag(std::string_view salesChannel);
// "Recebido: R$ 50,00 · Troco: R$ 7,50" for a payment that gave change.
std::optional<std::string> receivedAndChangeText(const OrderPayment& payment);

// The lines under an inline payment card.
struct InlinePaymentFooter {
  std::optional<std::string> discount;  // "Desconto 5%"
  std::optional<std::string> total;     // "Total: R$ 102,50"
  std::optional<std::string> side;      // "Troco: …" or "Taxa: +…"
  PaymentTone sideTone = PaymentTone::outline;
  friend bool operator==(const InlinePaymentFooter&, const InlinePaymentFooter&) = default;
};
InlinePaymentFooter inlinePaymentFooter(const OrderPayment& payment);

}  // namespace pdv
