#include "core/sync/server_time_tracker.h"

namespace pdv {

namespace {
template <class D>
D absolute(D d) {
  return d < D::zero() ? -d : d;
}
}  // namespace

UtcTime ServerTimeTracker::deviceNow() const {
  return std::chrono::floor<std::chrono::microseconds>(clock_.nowUtc());
}

ServerTimeTracker::Reading ServerTimeTracker::read() const {
  return Reading{deviceNow(), clock_.monotonic()};
}

void ServerTimeTracker::learn(UtcTime serverTime, const Reading& reading) {
  const Duration difference = serverTime - reading.device;
  offset_ = absolute(difference) >= kSignificantDifference ? difference : Duration::zero();
  learned_ = reading;
  lastAsk_.reset();
}

UtcTime ServerTimeTracker::now() const {
  return deviceNow() + offset_;
}

ServerTimeTracker::Duration ServerTimeTracker::deviceClockJump() const {
  if (!learned_) {
    return Duration::zero();
  }
  const Duration wall = deviceNow() - learned_->device;
  const auto real = std::chrono::duration_cast<Duration>(clock_.monotonic() - learned_->elapsed);
  return wall - real;
}

bool ServerTimeTracker::shouldAskServer() {
  if (absolute(deviceClockJump()) < kSignificantDifference) {
    return false;
  }
  const auto elapsed = clock_.monotonic();
  if (!lastAsk_ || elapsed - *lastAsk_ >= kAskInterval) {
    lastAsk_ = elapsed;
    return true;
  }
  return false;
}

}  // namespace pdv
