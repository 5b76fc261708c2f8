#pragma once
// What the cards of the settings page say and decide, as plain functions:
// the sync card's status and queue texts, the local data wipe's question,
// the developer tiles, the day-start hours, the hold chips, the print
// prompt modes, the about card's version line and links, the developer
// mode gesture and the inbox media clean-up result. The GTK cards only lay
// these out.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/time/clock.h"
#include "base/time/scheduler.h"
#include "base/time/timer.h"
#include "core/utils/utc_time.h"
#include "pdv/ports/print_dispatcher.h"

namespace pdv {

// The width from which the settings page stands in two columns.
inline constexpr int kSettingsTwoColumnWidth = 900;

// The cards of the settings page, in the order a layout shows them.
enum class SettingsCardKind {
  appearance,
  performance,
  audioNotification,
  inboxSettings,
  orderPreferences,
  fiscal,
  printers,
  courierApp,
  sync,
  developer,
  localData,
  about,
};

std::string_view settingsCardName(SettingsCardKind kind);

struct SettingsPageLayout {
  bool twoColumns = false;
  // The only column, or the left one of two.
  std::vector<SettingsCardKind> left;
  std::vector<SettingsCardKind> right;
};

// `width` is what the scrolling area has; the fiscal and developer cards
// come and go with their flags.
SettingsPageLayout settingsPageLayout(int width, bool fiscalEnabled, bool developerMode);

// ---- Sync card ----

// "Última sincronização 5min · 2 itens na fila", "Sem sincronização
// recente"; offline leaves the queue part out.
std::string syncConnectionSubtitle(bool online, std::optional<UtcTime> lastActivity,
                                   std::int64_t pendingCount, UtcTime now);

struct SyncPendingBanner {
  std::string title;
  std::string text;
};
// The amber banner under the status; none with an empty, readable queue.
std::optional<SyncPendingBanner> syncPendingBanner(std::int64_t pendingCount, bool countFailed);

// The question of "Forçar Resync"; when items of the outgoing queue are
// still unsent (pending or failed) it says how many first.
std::string forceResyncQuestion(std::int64_t unsentCount);

// ---- Local data card ----

// The wipe's question: what goes, and first the fiscal notes held only in
// memory that the close takes with it, then the unsent items.
std::string localDataConfirmMessage(std::int64_t pendingCount, std::size_t notesOnlyInMemory = 0);

// ---- Developer card ----

// "1 item pendente", otherwise "<n> itens pendentes".
std::string developerQueueSubtitle(std::int64_t pendingCount);

// ---- Order preferences card ----

// "00:00" … "23:00".
std::vector<std::string> dayStartHourLabels();
// The entry shown for a stored hour: limited to 0..23.
int dayStartHourEntry(std::int64_t storedHour);

// Removes every occurrence of `id` when present, appends it otherwise.
std::vector<std::string> toggleHoldId(const std::vector<std::string>& ids, const std::string& id);

struct PrintPromptChoice {
  PrintPromptMode mode;
  std::string label;
  std::string description;
};
// The chips of "QUANDO PERGUNTAR", in their order.
const std::vector<PrintPromptChoice>& printPromptChoices();
const PrintPromptChoice& printPromptChoice(PrintPromptMode mode);

// ---- Sound drop-downs ----

// The option's name, with " (Padrão)" after the default one's.
std::string soundEntryLabel(const std::string& displayName, const std::string& file,
                            std::string_view defaultFile);

// ---- Inbox settings card ----

inline constexpr std::int64_t kInboxRetentionChoices[] = {7, 15, 30, 90};
std::string inboxRetentionLabel(std::int64_t days);
// "Nada para limpar" or "<size> liberados".
std::string inboxClearResultText(std::int64_t freedBytes);

// ---- About card ----

// "Corvel PDV · versão <the build's version>".
std::string aboutVersionLine();

struct AboutLink {
  std::string label;
  std::string url;
};
const std::vector<AboutLink>& aboutLinks();

// The hidden switch on the version line: seven taps, each within 2 s of the
// previous one, turn developer mode on; a long press turns it off.
class DeveloperModeGesture {
 public:
  static constexpr int kTapsToUnlock = 7;
  static constexpr std::chrono::seconds kTapWindow{2};

  struct Callbacks {
    std::function<bool()> isOn;
    std::function<void(bool)> set;
    std::function<void(std::string)> toast;
  };

  DeveloperModeGesture(Scheduler& scheduler, Callbacks callbacks);

  void tap();
  void longPress();
  int taps() const { return taps_; }

 private:
  Scheduler& scheduler_;
  Callbacks callbacks_;
  int taps_ = 0;
  Timer reset_;
};

}  // namespace pdv
