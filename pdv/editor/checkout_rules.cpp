/*
 * Small stateless helpers for the checkout's layout choice, item count and elapsed time.
 */
#include "pdv/editor/checkout_rules.h"

#include <cstdio>

namespace pdv {

bool checkoutUsesWideLayout(int windowWidth) {
  return windowWidth >= kCheckoutWideMinWidth;
}

std::string cartSummaryCountText(std::int64_t lines) {
  return std::to_string(lines) + (lines == 1 ? " item" : " itens");
}

// Negative time shows as zero, and hours run on past a day: 90061 seconds give "25:01:01".
std::string elapsedClockText(std::chrono::seconds elapsed) {
  const std::int64_t total = elapsed.count() < 0 ? 0 : elapsed.count();
  char text[48];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(total / 3600),
                static_cast<long long>(total / 60 % 60), static_cast<long long>(total % 60));
  return text;
}

}  // namespace pdv
