#pragma once
// The blur behind a side panel, done in software on a snapshot of the
// screen: three box blurs per direction approximate a Gaussian of the given
// sigma. Pure and safe on a worker thread.

#include <cstdint>
#include <vector>

namespace pdv {

// Box widths (odd) whose three passes approximate a Gaussian of `sigma`.
std::vector<int> gaussianBoxSizes(double sigma, int passes = 3);

// Blurs 32-bit pixels (four 8-bit channels, premultiplied, as cairo keeps
// them) in place. `stride` is the byte length of one row; edges repeat.
void blurPixels(std::vector<std::uint8_t>& pixels, int width, int height, int stride, double sigma);

}  // namespace pdv
