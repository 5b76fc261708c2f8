#include "pdv/alerts/inbox_alert_service.h"

#include <spdlog/spdlog.h>

#include "base/error_text.h"
#include "core/logging/logger.h"

namespace pdv {

namespace {

constexpr const char* kWaiting = "waiting";

// Runs a player request without waiting; its failure is only logged.
Task<void> logFailure(Task<void> request, std::shared_ptr<spdlog::logger> log,
                      std::string message) {
  std::exception_ptr failure;
  try {
    co_await request;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    log->warn("{}: {}", message, errorText(failure));
  }
}

}  // namespace

Task<void> AudioInboxAlertPlayer::play(std::string asset) {
  if (!player_) {
    player_ = factory_();
  }
  auto player = player_;
  Task<void> stopping = player->stop();
  co_await stopping;
  Task<void> loading = player->setAsset(std::move(asset));
  co_await loading;
  Task<void> playing = player->play();
  co_await playing;
}

Task<void> AudioInboxAlertPlayer::stop() {
  if (!player_) {
    return ready();
  }
  return player_->stop();
}

Task<void> AudioInboxAlertPlayer::dispose() {
  auto player = std::move(player_);
  if (!player) {
    return ready();
  }
  return player->dispose();
}

InboxAlertService::InboxAlertService(std::shared_ptr<InboxAlertPlayer> player)
    : player_(std::move(player)), log_(createLogger("InboxAlertService")) {}

std::optional<std::string> InboxAlertService::knownState(const std::string& conversationId) const {
  const auto it = states_.find(conversationId);
  return it == states_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

void InboxAlertService::onPush(const std::string& conversationId, const std::string& state,
                               const std::optional<std::string>& storeId) {
  std::optional<std::string> previous = knownState(conversationId);
  states_[conversationId] = state;
  if (!enabled_ || !seeded_ || state != kWaiting) {
    return;
  }
  if (previous == kWaiting) {
    return;
  }
  if (storeFilter && storeId && *storeFilter != *storeId) {
    return;
  }
  if (soundAsset) {
    logFailure(player_->play(*soundAsset), log_, "Inbox alert sound failed").detach();
  }
}

void InboxAlertService::seed(const std::vector<InboxAlertConversation>& conversations) {
  seeded_ = true;
  states_.clear();
  for (const auto& conversation : conversations) {
    states_[conversation.id] = conversation.state;
  }
}

void InboxAlertService::reset() {
  seeded_ = false;
  states_.clear();
  stopSound();
}

void InboxAlertService::setEnabled(bool enabled) {
  if (enabled == enabled_) {
    return;
  }
  enabled_ = enabled;
  if (!enabled) {
    seeded_ = false;
    states_.clear();
    stopSound();
  }
}

void InboxAlertService::dispose() {
  states_.clear();
  logFailure(player_->dispose(), log_, "Inbox alert player dispose failed").detach();
}

void InboxAlertService::stopSound() {
  logFailure(player_->stop(), log_, "Inbox alert sound failed").detach();
}

}  // namespace pdv
