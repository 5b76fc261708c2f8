/*
 * Stands in for the audio player by writing each request as text into one list, so tests can check
 * order as well as number. Requests return finished tasks, and playback states reach the listener
 * when a test calls report.
 */
#pragma once

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "pdv/alerts/alert_audio_player.h"

namespace pdv::test {

// Records every request and answers at once; assets in `broken` fail to
// load. The test reports states through `report`.
class RecordingAlertPlayer : public AlertAudioPlayer {
 public:
  std::vector<std::string> calls;
  std::set<std::string> broken;

  // Logs before checking for failure, so a load that fails still appears in calls.
  Task<void> setAsset(std::string asset) override {
    calls.push_back("load " + asset);
    if (broken.count(asset)) {
      return failed<void>(std::make_exception_ptr(std::runtime_error("no such file")));
    }
    return ready();
  }
  Task<void> seek(std::chrono::milliseconds position) override {
    calls.push_back("seek " + std::to_string(position.count()));
    return ready();
  }
  Task<void> play() override {
    calls.push_back("play");
    return ready();
  }
  Task<void> stop() override {
    calls.push_back("stop");
    return ready();
  }
  Task<void> dispose() override {
    calls.push_back("dispose");
    return ready();
  }
  Subscription onState(std::function<void(State)> listener,
                       std::function<void(std::exception_ptr)>) override {
    // Holds one listener, so a later call replaces it; the error callback is ignored.
    listener_ = std::move(listener);
    return Subscription([this] { listener_ = nullptr; });
  }
  void report(State state) {
    if (listener_) {
      listener_(state);
    }
  }
  // Matches the whole text: "seek" does not count "seek 0".
  long count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }

 private:
  std::function<void(State)> listener_;
};

}  // namespace pdv::test
