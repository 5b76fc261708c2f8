#pragma once
// A short sound when an inbox conversation starts waiting for a person:
// only on the change into "waiting", only after the current states were
// seeded (conversations already waiting when the inbox loads make no
// noise), and optionally only for the active store's conversations.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "pdv/alerts/alert_audio_player.h"

namespace spdlog {
class logger;
}

namespace pdv {

class InboxAlertPlayer {
 public:
  virtual ~InboxAlertPlayer() = default;
  virtual Task<void> play(std::string asset) = 0;
  virtual Task<void> stop() = 0;
  virtual Task<void> dispose() = 0;
};

// One audio player, created at the first play; a play stops what is
// playing before it loads and starts the asset, so sounds never stack.
class AudioInboxAlertPlayer final : public InboxAlertPlayer {
 public:
  explicit AudioInboxAlertPlayer(AlertAudioPlayerFactory factory) : factory_(std::move(factory)) {}
  Task<void> play(std::string asset) override;
  Task<void> stop() override;
  Task<void> dispose() override;

 private:
  AlertAudioPlayerFactory factory_;
  std::shared_ptr<AlertAudioPlayer> player_;
};

// A conversation's id and its state as the inbox received it (raw text).
struct InboxAlertConversation {
  std::string id;
  std::string state;
};

class InboxAlertService {
 public:
  explicit InboxAlertService(std::shared_ptr<InboxAlertPlayer> player);

  void onPush(const std::string& conversationId, const std::string& state,
              const std::optional<std::string>& storeId);
  void seed(const std::vector<InboxAlertConversation>& conversations);
  void reset();
  void setEnabled(bool enabled);
  void dispose();

  // Set directly by the inbox's binding.
  std::optional<std::string> soundAsset;
  std::optional<std::string> storeFilter;

  bool enabled() const { return enabled_; }
  bool seeded() const { return seeded_; }
  std::optional<std::string> knownState(const std::string& conversationId) const;

 private:
  void stopSound();

  std::shared_ptr<InboxAlertPlayer> player_;
  std::shared_ptr<spdlog::logger> log_;
  std::map<std::string, std::string> states_;
  bool enabled_ = false;
  bool seeded_ = false;
};

}  // namespace pdv
