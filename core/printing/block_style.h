#pragma once
// How a block of a ticket layout is printed: its text size and the way it is
// set off from the lines around it. The wire value of each member is its
// name; how they look on paper is the receipt writer's business.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pdv {

class BlockSize {
 public:
  enum Value : std::uint8_t { compact, normal, tall, large };
  static constexpr std::string_view kTypeName = "BlockSize";
  static constexpr std::array<Value, 4> kValues{compact, normal, tall, large};

  constexpr BlockSize(Value value) noexcept : value_(value) {}  // NOLINT: members convert
  constexpr operator Value() const noexcept { return value_; }
  constexpr int position() const noexcept { return value_; }

  // Exact names only; anything else is none.
  static std::optional<BlockSize> fromName(std::string_view name);
  std::string_view name() const noexcept;
  std::string_view label() const noexcept;

 private:
  Value value_;
};

class BlockHighlight {
 public:
  enum Value : std::uint8_t { none, bold, frame, marker, tag, reverseBar, smallTag };
  static constexpr std::string_view kTypeName = "BlockHighlight";
  static constexpr std::array<Value, 7> kValues{none, bold,       frame,   marker,
                                                tag,  reverseBar, smallTag};

  constexpr BlockHighlight(Value value) noexcept : value_(value) {}  // NOLINT: members convert
  constexpr operator Value() const noexcept { return value_; }
  constexpr int position() const noexcept { return value_; }

  // Exact names only; anything else is none (absent, not the member none).
  static std::optional<BlockHighlight> fromName(std::string_view name);
  std::string_view name() const noexcept;
  std::string_view label() const noexcept;

 private:
  Value value_;
};

}  // namespace pdv
