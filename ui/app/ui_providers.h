#pragma once

#include <memory>

#include "base/providers/providers.h"
#include "base/time/scheduler.h"
#include "core/app/performance_config_service.h"
#include "core/store/preferences_store.h"

namespace pdv {

// Bound by the entry to what start-up opened.
inline const Provider<std::shared_ptr<PreferencesStore>> preferencesStoreProvider =
    Provider<std::shared_ptr<PreferencesStore>>::mustOverride("preferencesStoreProvider");
inline const Provider<std::shared_ptr<PerformanceConfigService>> performanceConfigServiceProvider{
    "performanceConfigServiceProvider",
    [](Ref&) { return std::make_shared<PerformanceConfigService>(); }};
// The timers of the screens (toasts, countdowns); virtual time in tests.
inline const Provider<Scheduler*> uiSchedulerProvider =
    Provider<Scheduler*>::mustOverride("uiSchedulerProvider");

}  // namespace pdv
