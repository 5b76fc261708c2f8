#pragma once
// The pure rules behind the application's handshake values: which store's
// print jobs the terminal takes, and which resources it pulls.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/printer/printer_config.h"
#include "core/sync/resource_type.h"

namespace pdv {

// Some printer has no store or exactly this store.
bool printerServesStore(const PrinterConfig& config, std::string_view storeId);

// 8-4-4-4-12 hexadecimal digits, letters of either case.
bool isCanonicalStoreId(std::string_view storeId);

struct PrintStoreInputs {
  bool remotePrintEnabled = false;
  // Known to be installed: only the value true counts.
  std::optional<bool> printClientInstalled;
  const PrinterConfig* printerConfig = nullptr;  // null while not loaded
  std::optional<std::string> activeStoreId;
};

// The active store when remote printing is on, the print client is
// installed, the printers are loaded and one of them serves that store, and
// the id is a canonical UUID; otherwise none (no remote print jobs).
std::optional<std::string> resolvePrintStore(const PrintStoreInputs& inputs);

// What this application pulls: every pullable resource in sync order except
// "kitchen-tickets".
std::vector<ResourceType> applicationPullList();

}  // namespace pdv
