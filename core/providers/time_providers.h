#pragma once

#include <memory>

#include "base/providers/providers.h"
#include "base/time/clock.h"
#include "base/time/glib_scheduler.h"
#include "base/time/scheduler.h"
#include "base/time/system_clock.h"

namespace pdv {

// The timers and the device clock of the application; tests bind one
// VirtualTime to both.
inline const Provider<std::shared_ptr<Scheduler>> schedulerProvider{
    "schedulerProvider",
    [](Ref&) -> std::shared_ptr<Scheduler> { return std::make_shared<GlibScheduler>(); }};
inline const Provider<std::shared_ptr<Clock>> clockProvider{
    "clockProvider",
    [](Ref&) -> std::shared_ptr<Clock> { return std::make_shared<SystemClock>(); }};

}  // namespace pdv
