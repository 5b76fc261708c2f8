#include "core/sync/sync_address.h"

#include <algorithm>
#include <cmath>

namespace pdv {

namespace {

std::string percentEncode(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (unsigned char c : value) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

}  // namespace

std::string syncSocketAddress(std::string_view wsUrl, std::string_view deviceId, bool replay,
                              bool inbox, const std::optional<std::string>& printStore) {
  std::string url(wsUrl);
  url += "?device_id=" + percentEncode(deviceId);
  url += replay ? "&replay=true" : "&replay=false";
  if (inbox) {
    url += "&inbox=1";
  }
  if (printStore) {
    url += "&print_store=" + percentEncode(*printStore);
  }
  return url;
}

std::chrono::milliseconds reconnectDelay(int attempt, double jitter) {
  constexpr double kBaseMs = 5000.0;
  constexpr double kCapMs = 60000.0;
  const double base = std::min(kBaseMs * std::exp2(std::clamp(attempt, 0, 62)), kCapMs);
  const double jittered = std::min(base * jitter, kCapMs);
  return std::chrono::milliseconds(static_cast<std::int64_t>(std::max(jittered, 0.0)));
}

}  // namespace pdv
