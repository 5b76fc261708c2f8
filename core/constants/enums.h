#pragma once
// The enumerations shared by the whole application. Records never hold a
// member: they keep the wire text exactly as received and code converts it
// with fromString/fromCode when it has to decide something. The conversion
// never fails; each enumeration has a fixed fallback member.
//
// Each enumeration is a small class around an unscoped member list, so
// members read as OrderType::delivery, compare with ==, work in switch
// statements and still carry their wire text, labels and position.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pdv {

// The order's modality. Matching lower-cases the text first.
class OrderType {
 public:
  enum Value : std::uint8_t { balcony, table, command, delivery, takeout };
  static constexpr std::string_view kTypeName = "OrderType";
  static constexpr std::array<Value, 5> kValues{balcony, table, command, delivery, takeout};

  constexpr OrderType(Value value) noexcept : value_(value) {}  // NOLINT: members convert
  constexpr operator Value() const noexcept { return value_; }
  constexpr int position() const noexcept { return value_; }

  static OrderType fromString(std::string_view text);
  std::string_view name() const noexcept;
  std::string_view wire() const noexcept;
  std::string_view label() const noexcept;
  std::string toString() const;

 private:
  Value value_;
};

// The order's status. Matching lower-cases the text first; anything else,
// including the editor's "draft", reads as pending.
class OrderStatusValue {
 public:
  enum Value : std::uint8_t {
    processing,
    refused,
    refunded,
    paid,
    open,
    scheduled,
    pending,
    ready,
    delivery,
    finished,
    canceling,
    canceled,
    cancellationRequested,
    newItems,
  };
  static constexpr std::string_view kTypeName = "OrderStatusValue";
  static constexpr std::array<Value, 14> kValues{processing,
                                                 refused,
                                                 refunded,
                                                 paid,
                                                 open,
                                                 scheduled,
                                                 pending,
                                                 ready,
                                                 delivery,
                                                 finished,
                                                 canceling,
                                                 canceled,
                                                 cancellationRequested,
                                                 newItems};

  constexpr OrderStatusValue(Value value) noexcept : value_(value) {}  // NOLINT
  constexpr operator Value() const noexcept { return value_; }
  constexpr int position() const noexcept { return value_; }

  static OrderStatusValue fromString(std::string_view text);
  std::string_view name() const noexcept;
  std::string_view wire() const noexcept;
  std::string_view label() const noexcept;
  // The stage of work shown in the order's bar and badge: a pending order is
  // already being prepared.
  std::string_view stageLabel() const noexcept;
  std::string toString() const;

 private:
  Value value_;
};

// The kind of a payment and of a payment method. Exact, case-sensitive match.
class PaymentType {
 public:
  enum Value : std::uint8_t {
    creditCard,
    debitCard,
    money,
    pix,
    qrcode,
    foodVoucher,
    mealVoucher,
    other,
  };
  static constexpr std::string_view kTypeName = "PaymentType";
  static constexpr std::array<Value, 8> kValues{creditCard, debitCard,   money,       pix,
                                                qrcode,     foodVoucher, mealVoucher, other};

  constexpr PaymentType(Value value) noexcept : value_(value) {}  // NOLINT
  constexpr operator Value() const noexcept { return value_; }
  constexpr int position() const noexcept { return value_; }

  static PaymentType fromString(std::string_view text);
  std::string_view name() const noexcept;
  std::string_view wire() const noexcept;
  std::string toString() const;

 private:
  Value value_;
};

// Where an order came from. Exact, case-sensitive match ("iFood", the label,
// is not a wire value).
class SalesChannel {
 public:
  enum Value : std::uint8_t { pdv, site, ifood, queranafood, food99 };
  static constexpr std::string_view kTypeName = "SalesChannel";
  static constexpr std::array<Value, 5> kValues{pdv, site, ifood, queranafood, food99};

  constexpr SalesChannel(Value value) noexcept : value_(value) {}  // NOLINT
  constexpr operator Value() const noexcept { return value_; }
  constexpr int position() const noexcept { return value_; }

  static SalesChannel fromString(std::string_view text);
  std::string_view name() const noexcept;
  std::string_view wire() const noexcept;
  std::string_view label() const noexcept;
  // Path of the channel's logo among the assets; the own channels have none.
  std::optional<std::string_view> logoAsset() const noexcept;
  std::string toString() const;

 private:
  Value value_;
};

// Direction of a cash movement. Matching lower-cases the text first.
class CashierMovementType {
 public:
  enum Value : std::uint8_t { entry, withdrawal };
  static constexpr std::string_view kTypeName = "CashierMovementType";
  static constexpr std::array<Value, 2> kValues{entry, withdrawal};

  constexpr CashierMovementType(Value value) noexcept : value_(value) {}  // NOLINT
  constexpr operator Value() const noexcept { return value_; }
  constexpr int position() const noexcept { return value_; }

  static CashierMovementType fromString(std::string_view text);
  std::string_view name() const noexcept;
  std::string_view wire() const noexcept;
  std::string toString() const;

 private:
  Value value_;
};

// What a cash movement records. Exact, case-sensitive match.
class CashierMovementOperation {
 public:
  enum Value : std::uint8_t {
    cashierOpening,
    sangria,
    sale,
    change,
    reversal,
    others,
    closingSangria,
    cashierClosing,
  };
  static constexpr std::string_view kTypeName = "CashierMovementOperation";
  static constexpr std::array<Value, 8> kValues{
      cashierOpening, sangria, sale, change, reversal, others, closingSangria, cashierClosing};

  constexpr CashierMovementOperation(Value value) noexcept : value_(value) {}  // NOLINT
  constexpr operator Value() const noexcept { return value_; }
  constexpr int position() const noexcept { return value_; }

  static CashierMovementOperation fromString(std::string_view text);
  std::string_view name() const noexcept;
  std::string_view wire() const noexcept;
  std::string toString() const;

 private:
  Value value_;
};

// The sale unit of a product and of an order line. Quantities are stored as
// integers equal to the amount in the unit times factor().
class UnitType {
 public:
  enum Value : std::uint8_t { un, kg, g, l, ml };
  static constexpr std::string_view kTypeName = "UnitType";
  static constexpr std::array<Value, 5> kValues{un, kg, g, l, ml};

  constexpr UnitType(Value value) noexcept : value_(value) {}  // NOLINT
  constexpr operator Value() const noexcept { return value_; }
  constexpr int position() const noexcept { return value_; }

  // No text gives un; otherwise the text is upper-cased and must equal a code.
  static UnitType fromCode(std::optional<std::string_view> code);
  std::string_view name() const noexcept;
  // The wire value.
  std::string_view code() const noexcept;
  std::string_view wire() const noexcept { return code(); }
  std::string_view label() const noexcept;
  std::int64_t factor() const noexcept;
  // Decimal places an operator may type for the unit (0: whole units only).
  int decimals() const noexcept;
  std::string toString() const;

  // The stored quantity of an amount in this unit, rounded half away from
  // zero. Throws AppException (MONEY_OUT_OF_RANGE) for a non-finite amount
  // or one whose quantity does not fit in 64 bits.
  std::int64_t quantityOf(double amount) const;
  // The money of a stored quantity at a unit price, in cents. The product is
  // checked: an overflow throws AppException (MONEY_OUT_OF_RANGE) instead of
  // wrapping.
  std::int64_t lineTotalCents(std::int64_t unitPriceCents, std::int64_t quantity) const;

 private:
  Value value_;
};

// Kind of printed copy. Matching lower-cases the text first.
class PrintType {
 public:
  enum Value : std::uint8_t { order, production, cashier, nfce };
  static constexpr std::string_view kTypeName = "PrintType";
  static constexpr std::array<Value, 4> kValues{order, production, cashier, nfce};

  constexpr PrintType(Value value) noexcept : value_(value) {}  // NOLINT
  constexpr operator Value() const noexcept { return value_; }
  constexpr int position() const noexcept { return value_; }

  static PrintType fromString(std::string_view text);
  std::string_view name() const noexcept;
  std::string_view wire() const noexcept;
  std::string_view label() const noexcept;
  std::string toString() const;

 private:
  Value value_;
};

// How a configured printer is reached. Exact, case-sensitive match.
class PrinterConnectionType {
 public:
  enum Value : std::uint8_t { tcp, serial, usb };
  static constexpr std::string_view kTypeName = "PrinterConnectionType";
  static constexpr std::array<Value, 3> kValues{tcp, serial, usb};

  constexpr PrinterConnectionType(Value value) noexcept : value_(value) {}  // NOLINT
  constexpr operator Value() const noexcept { return value_; }
  constexpr int position() const noexcept { return value_; }

  static PrinterConnectionType fromString(std::string_view text);
  std::string_view name() const noexcept;
  std::string_view wire() const noexcept;
  std::string toString() const;

 private:
  Value value_;
};

// The steps of the product configurator; never travels, so it has no wire
// text.
class ProductDetailStep {
 public:
  enum Value : std::uint8_t { initial, questions, compositionGroups, final_ };
  static constexpr std::string_view kTypeName = "ProductDetailStep";
  static constexpr std::array<Value, 4> kValues{initial, questions, compositionGroups, final_};

  constexpr ProductDetailStep(Value value) noexcept : value_(value) {}  // NOLINT
  constexpr operator Value() const noexcept { return value_; }
  constexpr int position() const noexcept { return value_; }

  std::string_view name() const noexcept;
  std::string toString() const;

 private:
  Value value_;
};

}  // namespace pdv
