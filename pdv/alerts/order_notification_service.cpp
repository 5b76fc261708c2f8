/*
 * Keeps an ordered list of alerting order ids and drives one audio player from it. Order events
 * add or remove ids. A newly raised alert restarts the sound and makes sure the repeat timer runs,
 * while a removal goes through stopSoundIfNoAlerts, which silences the player once the list is
 * empty. Playback needs initialize() to have loaded a sound; until then the ids are still tracked,
 * but silently. The methods are coroutines that can interleave at each co_await, so flags such as
 * disposed_, the player pointer and the list are checked again after a wait.
 */
#include "pdv/alerts/order_notification_service.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "base/error_text.h"
#include "core/logging/logger.h"

namespace pdv {

std::shared_ptr<OrderNotificationService> OrderNotificationService::create(
    AlertAudioPlayerFactory playerFactory, std::shared_ptr<Scheduler> scheduler,
    std::shared_ptr<const Clock> clock) {
  // The constructor is private, so std::make_shared cannot reach it. Shared ownership is required
  // because the methods call shared_from_this() and weak_from_this().
  return std::shared_ptr<OrderNotificationService>(new OrderNotificationService(
      std::move(playerFactory), std::move(scheduler), std::move(clock)));
}

OrderNotificationService::OrderNotificationService(AlertAudioPlayerFactory playerFactory,
                                                   std::shared_ptr<Scheduler> scheduler,
                                                   std::shared_ptr<const Clock> clock)
    : playerFactory_(std::move(playerFactory)),
      scheduler_(std::move(scheduler)),
      clock_(std::move(clock)),
      log_(createLogger("OrderNotificationService")) {}

bool OrderNotificationService::isAlertingStatus(std::string_view status) {
  return status == "open" || status == "new_items";
}

Task<void> OrderNotificationService::initialize() {
  // Holding self keeps the object alive while the coroutine is suspended, even if the caller drops
  // its last reference. The other coroutines here do the same.
  auto self = shared_from_this();
  if (initDone_) {
    co_return;
  }
  if (initStarted_) {
    Completer<void> waiter;
    Task<void> waiting = waiter.task();
    initWaiters_.push_back(std::move(waiter));
    co_await waiting;
    co_return;
  }
  // Set before the first suspension, so a second call made during loading queues as a waiter
  // instead of creating another player.
  initStarted_ = true;
  co_await doInitialize();
  initDone_ = true;
  // The list is moved out first, because completing a waiter may resume code that calls back into
  // this service while the loop runs. Waiters are released after a failed load too, since
  // doInitialize swallows the exception.
  auto waiters = std::move(initWaiters_);
  for (auto& waiter : waiters) {
    waiter.complete();
  }
}

Task<void> OrderNotificationService::doInitialize() {
  auto self = shared_from_this();
  std::exception_ptr failure;
  try {
    player_ = playerFactory_();
    // The listener holds only a weak reference: the service owns the player and the subscription,
    // so a strong one could form a cycle that keeps all of them alive.
    std::weak_ptr<OrderNotificationService> weak = self;
    playerState_ = player_->onState(
        [weak](AlertAudioPlayer::State state) {
          auto service = weak.lock();
          if (!service || service->disposed_) {
            return;
          }
          // A player can still report playing after reaching the end of the sound, so completed
          // and idle both count as silent.
          service->playing_ = state.playing &&
                              state.processing != AlertAudioPlayer::Processing::completed &&
                              state.processing != AlertAudioPlayer::Processing::idle;
          if (state.processing == AlertAudioPlayer::Processing::completed) {
            // The chime has ended by itself, so it no longer needs protection from
            // stopSoundIfNoAlerts.
            service->chimeEnd_.reset();
          }
        },
        [weak](std::exception_ptr error) {
          if (auto service = weak.lock()) {
            service->log_->error("Audio player state stream error: {}", errorText(error));
          }
        });
    Task<void> loading = player_->setAsset(soundAsset_);
    co_await loading;
    loaded_ = true;
    log_->info("Order notification service initialized");
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    loaded_ = false;
    log_->error("Failed to initialize audio player: {}", errorText(failure));
  }
}

// Disabling silences the sound and the timer but keeps the alerting ids, so enabling again resumes
// at once for the orders still waiting.
Task<void> OrderNotificationService::setEnabled(bool enabled) {
  auto self = shared_from_this();
  if (enabled == enabled_) {
    co_return;
  }
  enabled_ = enabled;
  log_->info("Order notification audio {}", enabled ? "enabled" : "disabled");
  if (enabled) {
    if (!alerting_.empty()) {
      co_await playSound(true);
      ensureAlertTimer();
    }
  } else {
    co_await stopSound();
  }
}

Task<void> OrderNotificationService::setSoundAsset(std::string asset) {
  auto self = shared_from_this();
  // A load in progress is using the earlier asset name. Waiting for it keeps the two loads from
  // overlapping and makes the comparison below meaningful.
  if (initStarted_ && !initDone_) {
    co_await initialize();
  }
  if (asset == soundAsset_) {
    co_return;
  }
  // With no player yet, only the name is stored, and doInitialize loads it later.
  if (!player_) {
    soundAsset_ = std::move(asset);
    co_return;
  }
  std::exception_ptr failure;
  try {
    Task<void> loading = player_->setAsset(asset);
    co_await loading;
    // The name changes only after a successful load, so a failure leaves soundAsset_ at the
    // previous sound.
    soundAsset_ = asset;
    loaded_ = true;
    log_->info("Order notification sound asset set to {}", asset);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    log_->error("Failed to load sound asset {}: {}", asset, errorText(failure));
  }
}

// The flag alone is not trusted for longer than kPlayingFor. For a sound started at 0 s, a check
// at 5 s gives true, but the timer tick at 10 s gives false and may play again even if no end was
// ever reported.
bool OrderNotificationService::effectivelyPlaying() const {
  return playing_ && startedAt_ && now() - *startedAt_ < kPlayingFor;
}

// With restart true a sounding alert is cut and begins again; with false it is left to finish.
// Nothing happens, and no pulse is sent, while disabled, unloaded or disposed.
Task<void> OrderNotificationService::playSound(bool restart) {
  auto self = shared_from_this();
  if (!enabled_ || !loaded_ || !player_ || disposed_) {
    co_return;
  }
  if (!restart && effectivelyPlaying()) {
    co_return;
  }
  std::exception_ptr failure;
  try {
    // The local copy keeps the player alive across the waits, since dispose() may empty player_
    // meanwhile.
    auto player = player_;
    if (effectivelyPlaying()) {
      Task<void> stopping = player->stop();
      co_await stopping;
    }
    Task<void> seeking = player->seek(std::chrono::milliseconds(0));
    co_await seeking;
    Task<void> playing = player->play();
    co_await playing;
    // dispose() may have run during the waits; marking the sound as playing now would undo the
    // state it cleared.
    if (!disposed_) {
      playing_ = true;
      startedAt_ = now();
      alertPulses_.emit(alerting_);
      log_->info("Played alert sound ({} alerting orders)", alerting_.size());
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    log_->error("Failed to play alert sound: {}", errorText(failure));
  }
}

void OrderNotificationService::ensureAlertTimer() {
  // Callers arrive here after awaiting playSound, so the last alert may already be gone. An active
  // timer is kept, so a new order does not shift the rhythm.
  if (alertTimer_.active() || alerting_.empty() || disposed_) {
    return;
  }
  std::weak_ptr<OrderNotificationService> weak = weak_from_this();
  alertTimer_ = scheduler_->every(kRepeatEvery, [weak] {
    auto service = weak.lock();
    if (!service) {
      return;
    }
    if (service->alerting_.empty()) {
      service->alertTimer_.cancel();
      return;
    }
    service->playSound(false).detach();
  });
  log_->info("Started order alert timer (every 10s)");
}

Task<void> OrderNotificationService::stopSound() {
  auto self = shared_from_this();
  // Both resets come before the early return, so the repetition ends even when nothing is
  // sounding.
  chimeEnd_.reset();
  alertTimer_.cancel();
  if (!player_ || !playing_) {
    co_return;
  }
  std::exception_ptr failure;
  try {
    Task<void> stopping = player_->stop();
    co_await stopping;
    playing_ = false;
    startedAt_.reset();
    log_->info("Stopped order alert sound");
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    log_->error("Failed to stop alert sound: {}", errorText(failure));
  }
}

Task<void> OrderNotificationService::stopSoundIfNoAlerts() {
  auto self = shared_from_this();
  // After a chime at 0 s, removing the last alert at 3 s lets it ring on; at 9 s the same removal
  // stops the player.
  if (chimeEnd_ && now() < *chimeEnd_) {
    // A chime is still sounding: only the repetition stops.
    alertTimer_.cancel();
    co_return;
  }
  if (alerting_.empty()) {
    co_await stopSound();
  }
}

// Ids stay unique and in the order raised. The result tells whether the list changed, which
// onOrderStatusChanged uses to avoid restarting the sound.
bool OrderNotificationService::add(const std::string& orderId) {
  if (std::find(alerting_.begin(), alerting_.end(), orderId) != alerting_.end()) {
    return false;
  }
  alerting_.push_back(orderId);
  return true;
}

bool OrderNotificationService::remove(const std::string& orderId) {
  const auto it = std::find(alerting_.begin(), alerting_.end(), orderId);
  if (it == alerting_.end()) {
    return false;
  }
  alerting_.erase(it);
  return true;
}

Task<void> OrderNotificationService::onNewOrder(std::string orderId, std::string status) {
  auto self = shared_from_this();
  if (!isAlertingStatus(status)) {
    co_return;
  }
  // A duplicate id is not added twice, but the sound restarts all the same.
  add(orderId);
  log_->info("New order needing action: {} ({}), alerting orders: {}", orderId, status, count());
  co_await playSound(true);
  ensureAlertTimer();
}

Task<void> OrderNotificationService::onOrderStatusChanged(std::string orderId, std::string status) {
  auto self = shared_from_this();
  if (isAlertingStatus(status)) {
    // Repeated events for an order already alerting, such as going from open to new_items, change
    // nothing and do not restart the sound.
    if (add(orderId)) {
      log_->info("Order {} now needs action ({}), alerting orders: {}", orderId, status, count());
      co_await playSound(true);
      ensureAlertTimer();
    }
    co_return;
  }
  // This status neither raises nor clears an alert: an order already alerting keeps doing so.
  if (status == "cancellation_requested") {
    co_return;
  }
  remove(orderId);
  log_->info("Order {} status changed to {}, alerting orders: {}", orderId, status, count());
  co_await stopSoundIfNoAlerts();
}

Task<void> OrderNotificationService::onNewDispute(std::string orderId) {
  auto self = shared_from_this();
  // No status is checked here, so a dispute alerts whatever state the order is in.
  add(orderId);
  log_->info("New dispute on order {}, alerting orders: {}", orderId, count());
  co_await playSound(true);
  ensureAlertTimer();
}

Task<void> OrderNotificationService::acknowledgeOrder(std::string orderId) {
  auto self = shared_from_this();
  remove(orderId);
  log_->info("Order {} acknowledged, alerting orders: {}", orderId, count());
  co_await stopSoundIfNoAlerts();
}

Task<std::vector<std::string>> OrderNotificationService::retainAlerts(
    std::function<bool(const std::string&)> keep) {
  auto self = shared_from_this();
  // Ids are collected first because remove() erases from alerting_, which would invalidate the
  // loop's iterators.
  std::vector<std::string> removed;
  for (const auto& id : alerting_) {
    if (!keep(id)) {
      removed.push_back(id);
    }
  }
  if (!removed.empty()) {
    for (const auto& id : removed) {
      remove(id);
    }
    co_await stopSoundIfNoAlerts();
  }
  co_return removed;
}

Task<void> OrderNotificationService::playOnce() {
  auto self = shared_from_this();
  if (!enabled_ || !loaded_) {
    co_return;
  }
  // Set before playback starts, so an alert removed while the player is still starting does not
  // cut the chime.
  chimeEnd_ = now() + kChimeProtects;
  co_await playSound(true);
}

void OrderNotificationService::notifyStatusChange(const std::string& orderId,
                                                  const std::string& status) {
  const Instant at = now();
  // Old records are dropped on each call, which bounds the map and lets a status count as new
  // again. The same status at 0 s and 20 s is recorded once, keeping the time 0 s; at 31 s it is
  // recorded and emitted again.
  std::erase_if(recent_,
                [at](const auto& entry) { return at - entry.second.at > kRecordsKeptFor; });
  if (auto it = recent_.find(orderId); it != recent_.end() && it->second.status == status) {
    return;
  }
  recent_[orderId] = StatusRecord{at, status};
  if (!disposed_) {
    statusChanges_.emit(orderId);
  }
}

bool OrderNotificationService::wasRecentlyChanged(const std::string& orderId) const {
  const auto it = recent_.find(orderId);
  return it != recent_.end() && now() - it->second.at <= kRecentFor;
}

Task<void> OrderNotificationService::dispose() {
  auto self = shared_from_this();
  if (disposed_) {
    co_return;
  }
  // Set before any wait, so state callbacks and playSound calls arriving during the shutdown do
  // nothing.
  disposed_ = true;
  alertTimer_.cancel();
  playerState_ = Subscription{};
  // Moving the pointer out leaves player_ empty, so other methods see no player while this one is
  // being stopped.
  if (auto player = std::move(player_)) {
    std::exception_ptr failure;
    try {
      Task<void> stopping = player->stop();
      co_await stopping;
      Task<void> disposing = player->dispose();
      co_await disposing;
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      log_->warn("Audio player dispose failed: {}", errorText(failure));
    }
  }
  loaded_ = false;
  playing_ = false;
  startedAt_.reset();
  chimeEnd_.reset();
  recent_.clear();
  log_->info("Order notification service disposed");
}

}  // namespace pdv
