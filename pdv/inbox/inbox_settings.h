#pragma once

#include <cstdint>
#include <string>

namespace pdv {

// The WhatsApp inbox settings of this computer. The defaults stand until
// the stored settings are loaded; `enabled` is also the sync connection's
// inbox opt-in.
struct InboxSettings {
  bool enabled = false;
  std::string soundOptionId = "cristal.mp3";
  std::int64_t mediaRetentionDays = 30;

  bool operator==(const InboxSettings&) const = default;
};

}  // namespace pdv
