#pragma once
// The checkout screen's own small rules: which layout a width gets, the
// cart summary's count text and the info bar's elapsed clock.

#include <chrono>
#include <cstdint>
#include <string>

namespace pdv {

inline constexpr int kCheckoutWideMinWidth = 900;

bool checkoutUsesWideLayout(int windowWidth);
// "1 item", "0 itens", "2 itens".
std::string cartSummaryCountText(std::int64_t lines);
// Hours (two digits at least), minutes and seconds: "03:04:05", "100:00:00".
// A creation time in the future reads as "00:00:00".
std::string elapsedClockText(std::chrono::seconds elapsed);

}  // namespace pdv
