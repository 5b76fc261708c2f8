// The software blur behind side panels: box widths that stand for a
// Gaussian, and a blur that spreads a sharp edge without moving or losing
// light.
#include "pdv/editor/backdrop_blur.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace pdv {
namespace backdrop_blur_test {
namespace {

TEST(BackdropBlurTest, ThreeBoxesApproximateSigmaThreeAndKeepTheLight) {
  EXPECT_EQ(gaussianBoxSizes(3), (std::vector<int>{5, 5, 7}));
  EXPECT_EQ(gaussianBoxSizes(1), (std::vector<int>{1, 1, 3}));

  // One bright pixel in the middle of 21 × 21 dark ones.
  const int size = 21;
  const int stride = size * 4 + 8;  // rows padded, as cairo may do
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * size, 0);
  const auto at = [&](int x, int y, int channel) -> std::uint8_t& {
    return pixels[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4 +
                  static_cast<std::size_t>(channel)];
  };
  for (int channel = 0; channel < 4; ++channel) {
    at(10, 10, channel) = 255;
  }
  blurPixels(pixels, size, size, stride, 3);
  EXPECT_LT(at(10, 10, 0), 30) << "spread out";
  EXPECT_GT(at(10, 10, 0), 0);
  EXPECT_EQ(at(7, 10, 1), at(13, 10, 1)) << "symmetric";
  EXPECT_EQ(at(10, 7, 2), at(10, 13, 2));
  EXPECT_EQ(at(0, 0, 3), 0) << "an edge far away stays dark";
  long total = 0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      total += at(x, y, 0);
    }
  }
  EXPECT_NEAR(total, 255, 40) << "rounding aside, no light is lost or made";
  // The padding bytes of each row are not pixels.
  EXPECT_EQ(pixels[static_cast<std::size_t>(size) * 4], 0);
}

}  // namespace
}  // namespace backdrop_blur_test
}  // namespace pdv
