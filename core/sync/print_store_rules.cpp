/*
 * Decides which store's print jobs the terminal takes and which resources it pulls, from the
 * inputs alone and without keeping state.
 */
#include "core/sync/print_store_rules.h"

#include <cctype>

namespace pdv {

bool printerServesStore(const PrinterConfig& config, std::string_view storeId) {
  for (const auto& printer : config.printers) {
    // A printer without a store serves them all; otherwise the text must match exactly, letter
    // case included.
    if (printer.store.empty() || printer.store == storeId) {
      return true;
    }
  }
  return false;
}

bool isCanonicalStoreId(std::string_view storeId) {
  if (storeId.size() != 36) {
    return false;
  }
  for (std::size_t i = 0; i < storeId.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? storeId[i] != '-' : std::isxdigit(static_cast<unsigned char>(storeId[i])) == 0) {
      return false;
    }
  }
  return true;
}

std::optional<std::string> resolvePrintStore(const PrintStoreInputs& inputs) {
  // An unknown install state (nullopt) differs from true and so refuses too. The null check has to
  // come before the config is dereferenced below.
  if (!inputs.remotePrintEnabled || inputs.printClientInstalled != true ||
      inputs.printerConfig == nullptr || !inputs.activeStoreId) {
    return std::nullopt;
  }
  const std::string& store = *inputs.activeStoreId;
  if (!isCanonicalStoreId(store) || !printerServesStore(*inputs.printerConfig, store)) {
    return std::nullopt;
  }
  return store;
}

std::vector<ResourceType> applicationPullList() {
  std::vector<ResourceType> list;
  for (ResourceType type : ResourceType::pullableInOrder()) {
    if (type != ResourceType::kitchenTickets) {
      list.push_back(type);
    }
  }
  return list;
}

}  // namespace pdv
