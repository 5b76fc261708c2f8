#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pdv {

// Why a product or combo card is marked when it does not sell in the order
// type being edited: only on the premises, or only for delivery and pickup.
class ModalityTag {
 public:
  enum Value : std::uint8_t { localOnly, offTableOnly };
  static constexpr std::string_view kTypeName = "ModalityTag";
  static constexpr std::array<Value, 2> kValues{localOnly, offTableOnly};

  constexpr ModalityTag(Value value) noexcept : value_(value) {}  // NOLINT: members convert
  constexpr operator Value() const noexcept { return value_; }
  constexpr int position() const noexcept { return value_; }

  std::string_view name() const noexcept {
    return value_ == localOnly ? std::string_view("localOnly") : std::string_view("offTableOnly");
  }
  // What the catalog cards show.
  std::string_view label() const noexcept {
    return value_ == localOnly ? std::string_view("Apenas local")
                               : std::string_view("Entrega e retirada");
  }
  // "ModalityTag.localOnly"
  std::string toString() const { return std::string(kTypeName) + "." + std::string(name()); }

 private:
  Value value_;
};

}  // namespace pdv
