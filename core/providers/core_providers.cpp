/*
 * Loads the minimum log level in build(), which also fetches the service_ that set() needs
 * afterwards.
 */
#include "core/providers/core_providers.h"

namespace pdv {

LogLevel::Value LogMinLevelNotifier::build(Ref& ref) {
  service_ = ref.read(logPersistenceServiceProvider);
  return service_->minLevel();
}

void LogMinLevelNotifier::set(LogLevel level) {
  setState(level);
  service_->setMinLevel(level);
}

}  // namespace pdv
