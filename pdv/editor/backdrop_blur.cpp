#include "pdv/editor/backdrop_blur.h"

#include <algorithm>
#include <cmath>

namespace pdv {

std::vector<int> gaussianBoxSizes(double sigma, int passes) {
  const double ideal = std::sqrt(12.0 * sigma * sigma / passes + 1.0);
  int lower = static_cast<int>(std::floor(ideal));
  if (lower % 2 == 0) {
    --lower;
  }
  lower = std::max(lower, 1);
  const int upper = lower + 2;
  const double m =
      (12.0 * sigma * sigma - passes * lower * lower - 4.0 * passes * lower - 3.0 * passes) /
      (-4.0 * lower - 4.0);
  const int smaller = static_cast<int>(std::lround(m));
  std::vector<int> sizes;
  for (int i = 0; i < passes; ++i) {
    sizes.push_back(i < smaller ? lower : upper);
  }
  return sizes;
}

namespace {

// One box pass along a line of `count` pixels `step` bytes apart.
void boxLine(const std::uint8_t* in, std::uint8_t* out, int count, int step, int radius) {
  if (count <= 0) {
    return;
  }
  const int width = 2 * radius + 1;
  for (int channel = 0; channel < 4; ++channel) {
    auto at = [&](int i) -> int {
      i = std::clamp(i, 0, count - 1);
      return in[static_cast<std::ptrdiff_t>(i) * step + channel];
    };
    int sum = 0;
    for (int i = -radius; i <= radius; ++i) {
      sum += at(i);
    }
    for (int i = 0; i < count; ++i) {
      out[static_cast<std::ptrdiff_t>(i) * step + channel] =
          static_cast<std::uint8_t>((sum + width / 2) / width);
      sum += at(i + radius + 1) - at(i - radius);
    }
  }
}

}  // namespace

void blurPixels(std::vector<std::uint8_t>& pixels, int width, int height, int stride,
                double sigma) {
  if (width <= 0 || height <= 0 || sigma <= 0 ||
      pixels.size() < static_cast<std::size_t>(stride) * static_cast<std::size_t>(height)) {
    return;
  }
  std::vector<std::uint8_t> scratch(pixels.size());
  for (int size : gaussianBoxSizes(sigma)) {
    const int radius = (size - 1) / 2;
    for (int y = 0; y < height; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
      boxLine(pixels.data() + row, scratch.data() + row, width, 4, radius);
    }
    for (int x = 0; x < width; ++x) {
      const std::size_t column = static_cast<std::size_t>(x) * 4;
      boxLine(scratch.data() + column, pixels.data() + column, height, stride, radius);
    }
  }
}

}  // namespace pdv
