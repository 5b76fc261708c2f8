#pragma once
// The set of orders waiting for an operator and their alert sound: a sound
// when an order arrives in (or returns to) a status that needs action,
// repeated every 10 s while any is left, and one chime when the terminal
// accepted an order by itself. Also remembers recent status changes so the
// board's cards can flash, and sends a pulse each time the sound starts.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/signal.h"
#include "base/async/task.h"
#include "base/time/clock.h"
#include "base/time/scheduler.h"
#include "pdv/alerts/alert_audio_player.h"

namespace spdlog {
class logger;
}

namespace pdv {

class OrderNotificationService : public std::enable_shared_from_this<OrderNotificationService> {
 public:
  static constexpr std::string_view kDefaultSoundAsset = "assets/sounds/corvel-classic.mp3";
  static constexpr std::chrono::seconds kRepeatEvery{10};
  static constexpr std::chrono::seconds kPlayingFor{8};
  static constexpr std::chrono::seconds kChimeProtects{8};
  static constexpr std::chrono::seconds kRecentFor{6};
  static constexpr std::chrono::seconds kRecordsKeptFor{30};

  static std::shared_ptr<OrderNotificationService> create(AlertAudioPlayerFactory playerFactory,
                                                          std::shared_ptr<Scheduler> scheduler,
                                                          std::shared_ptr<const Clock> clock);

  // Creates the player and loads the sound; started at most once (a later
  // call waits for the first). Never fails: audio trouble is logged.
  Task<void> initialize();
  Task<void> setEnabled(bool enabled);
  Task<void> setSoundAsset(std::string asset);

  Task<void> onNewOrder(std::string orderId, std::string status);
  Task<void> onOrderStatusChanged(std::string orderId, std::string status);
  Task<void> onNewDispute(std::string orderId);
  // The operator handled the order.
  Task<void> acknowledgeOrder(std::string orderId);
  // Keeps the alerts whose id satisfies `keep`; gives the removed ids in set
  // order.
  Task<std::vector<std::string>> retainAlerts(std::function<bool(const std::string&)> keep);
  // One chime (an order accepted by the terminal itself).
  Task<void> playOnce();

  void notifyStatusChange(const std::string& orderId, const std::string& status);
  bool wasRecentlyChanged(const std::string& orderId) const;

  // A copy of the alerting ids each time the sound starts.
  Signal<std::vector<std::string>>& alertPulses() { return alertPulses_; }
  // The id of an order whose status change was recorded.
  Signal<std::string>& statusChanges() { return statusChanges_; }
  // In the order the alerts were raised.
  const std::vector<std::string>& alertingOrderIds() const { return alerting_; }

  Task<void> dispose();

  bool enabled() const { return enabled_; }
  const std::string& soundAsset() const { return soundAsset_; }
  bool soundLoaded() const { return loaded_; }
  bool soundPlaying() const { return playing_; }
  bool alertTimerRunning() const { return alertTimer_.active(); }

  static bool isAlertingStatus(std::string_view status);

 private:
  OrderNotificationService(AlertAudioPlayerFactory playerFactory,
                           std::shared_ptr<Scheduler> scheduler,
                           std::shared_ptr<const Clock> clock);

  using Instant = Clock::MonotonicTime;
  Instant now() const { return clock_->monotonic(); }

  Task<void> doInitialize();
  Task<void> playSound(bool restart);
  Task<void> stopSound();
  Task<void> stopSoundIfNoAlerts();
  void ensureAlertTimer();
  bool effectivelyPlaying() const;
  bool add(const std::string& orderId);
  bool remove(const std::string& orderId);
  std::string count() const { return std::to_string(alerting_.size()); }

  AlertAudioPlayerFactory playerFactory_;
  std::shared_ptr<Scheduler> scheduler_;
  std::shared_ptr<const Clock> clock_;
  std::shared_ptr<spdlog::logger> log_;

  std::string soundAsset_{kDefaultSoundAsset};
  bool enabled_ = true;
  bool loaded_ = false;
  std::shared_ptr<AlertAudioPlayer> player_;
  Subscription playerState_;
  bool initStarted_ = false;
  bool initDone_ = false;
  std::vector<Completer<void>> initWaiters_;

  bool playing_ = false;
  std::optional<Instant> startedAt_;
  std::vector<std::string> alerting_;
  Timer alertTimer_;
  std::optional<Instant> chimeEnd_;

  struct StatusRecord {
    Instant at;
    std::string status;
  };
  std::map<std::string, StatusRecord> recent_;

  Signal<std::vector<std::string>> alertPulses_;
  Signal<std::string> statusChanges_;
  bool disposed_ = false;
};

}  // namespace pdv
