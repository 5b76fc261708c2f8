#include "core/sync/server_clock.h"

#include <utility>

namespace pdv {

namespace {

// Only the UI thread reads and installs the source, so no lock is needed.
ServerClock::Source& currentSource() {
  static ServerClock::Source source;
  return source;
}

}  // namespace

UtcTime ServerClock::now() {
  const auto& source = currentSource();
  return source ? source() : deviceNowUtc();
}

void ServerClock::installSource(Source source) {
  currentSource() = std::move(source);
}

void ServerClock::resetSource() {
  currentSource() = nullptr;
}

ScopedServerClockSource::ScopedServerClockSource(ServerClock::Source source)
    : previous_(std::move(currentSource())) {
  currentSource() = std::move(source);
}

ScopedServerClockSource::~ScopedServerClockSource() {
  currentSource() = std::move(previous_);
}

}  // namespace pdv
