/*
 * Maps block sizes and highlights to their stored names and Portuguese labels through parallel
 * arrays. Lookups by name search an array and build the value found at the same position in
 * kValues, while name and label index the arrays directly by value_. The order of the arrays, of
 * kValues and of the underlying numbers, counted from 0, therefore has to agree.
 */
#include "core/printing/block_style.h"

namespace pdv {

namespace {

constexpr std::array<std::string_view, 4> kSizeNames{"compact", "normal", "tall", "large"};
constexpr std::array<std::string_view, 4> kSizeLabels{"Compacta", "Normal", "Alta", "Grande"};
constexpr std::array<std::string_view, 7> kHighlightNames{"none", "bold",       "frame",   "marker",
                                                          "tag",  "reverseBar", "smallTag"};
constexpr std::array<std::string_view, 7> kHighlightLabels{
    "Nenhum",         "Negrito",     "Moldura",         "Marcador »",
    "Etiqueta preta", "Faixa preta", "Etiqueta pequena"};

template <typename E, std::size_t N>
std::optional<E> byName(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    // The comparison is exact: "tall" matches at i = 2 and yields kValues[2], while "Tall" yields
    // nothing.
    if (names[i] == name) {
      return E(E::kValues[i]);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<BlockSize> BlockSize::fromName(std::string_view name) {
  return byName<BlockSize>(kSizeNames, name);
}

std::string_view BlockSize::name() const noexcept {
  return kSizeNames[value_];
}

std::string_view BlockSize::label() const noexcept {
  return kSizeLabels[value_];
}

std::optional<BlockHighlight> BlockHighlight::fromName(std::string_view name) {
  return byName<BlockHighlight>(kHighlightNames, name);
}

std::string_view BlockHighlight::name() const noexcept {
  return kHighlightNames[value_];
}

std::string_view BlockHighlight::label() const noexcept {
  return kHighlightLabels[value_];
}

}  // namespace pdv
