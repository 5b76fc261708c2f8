#pragma once

#include <string>
#include <string_view>

namespace pdv {

// How the NFC-e emission dialog starts: emitting at once, asking with a way
// to decline, or asking without one.
enum class FiscalEmissionMode { automatic, confirm, forced };

// The stored preference's text; missing or unknown texts read as confirm.
FiscalEmissionMode fiscalEmissionModeFromString(std::string_view text);
std::string_view fiscalEmissionModeName(FiscalEmissionMode mode);

}  // namespace pdv
