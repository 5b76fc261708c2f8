#pragma once
// The cards of the settings page that belong to the terminal itself: look,
// performance, alert sounds, the inbox, order preferences, sync, local
// data, the developer tools and "Sobre".

#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>

#include "base/async/task.h"
#include "core/models/settings/settings_model.h"
#include "pdv/pages/settings/settings_card_parts.h"
#include "pdv/settings/settings_card_texts.h"
#include "pdv/settings/settings_sync_actions.h"

namespace pdv {

// "Aparência": light or dark, and compact payment icons at checkout.
class AppearanceCard : public SettingsCard {
 public:
  explicit AppearanceCard(ProviderContainer& container);
  // Chooses light (false) or dark (true), as the segments do.
  void chooseDark(bool dark);

 protected:
  std::string watchState() override;
  void build(Gtk::Box& column) override;
};

// "Modo de baixo desempenho".
class PerformanceCard : public SettingsCard {
 public:
  explicit PerformanceCard(ProviderContainer& container);

 protected:
  std::string watchState() override;
  void build(Gtk::Box& column) override;
};

// "Notificação sonora": the new-order alert on or off, and its sound.
class AudioNotificationCard : public SettingsCard {
 public:
  explicit AudioNotificationCard(ProviderContainer& container);
  // As choosing the entry of `file` in the drop-down: stored, then heard.
  void chooseSound(const std::string& file);

 protected:
  std::string watchState() override;
  void build(Gtk::Box& column) override;
};

// "Atendimento neste PDV": the inbox on this terminal, its sound, how long
// unopened media stay, and "Limpar mídias agora".
class InboxSettingsCard : public SettingsCard {
 public:
  explicit InboxSettingsCard(ProviderContainer& container);
  void chooseSound(const std::string& file);
  // The clean-up of the button; finishes once its result is shown.
  Task<void> clearMedia();
  std::optional<std::int64_t> lastFreed() const { return freed_; }

 protected:
  std::string watchState() override;
  void build(Gtk::Box& column) override;

 private:
  static Task<void> runClear(InboxSettingsCard* self, AliveToken::Guard alive);
  bool busy_ = false;
  std::optional<std::int64_t> freed_;
};

// "Preferências de pedidos".
class OrderPreferencesCard : public SettingsCard {
 public:
  explicit OrderPreferencesCard(ProviderContainer& container);

 protected:
  std::string watchState() override;
  void build(Gtk::Box& column) override;

 private:
  void buildRows(Gtk::Box& column, const SettingsModel& settings);
  void savePreference(const std::string& what, std::function<void()> write,
                      const std::function<void()>& invalidate);
};

// "Sincronização": connection state, queue, offline switch, manual and
// forced sync.
class SyncCard : public SettingsCard {
 public:
  explicit SyncCard(ProviderContainer& container);
  Task<void> toggleOffline(bool offline);
  Task<void> sync();
  Task<void> forceResync();

 protected:
  std::string watchState() override;
  void build(Gtk::Box& column) override;

 private:
  static Task<void> runToggle(SyncCard* self, AliveToken::Guard alive, bool offline);
  static Task<void> runForceResync(SyncCard* self, AliveToken::Guard alive);
  ManualSyncScreen screen();
  bool offline_ = false;
  std::int64_t pending_ = 0;
  bool pendingFailed_ = false;
  std::optional<UtcTime> lastActivity_;
};

// "Dados locais": removes everything this terminal keeps and closes.
class LocalDataCard : public SettingsCard {
 public:
  explicit LocalDataCard(ProviderContainer& container);
  Task<void> confirmAndWipe();

 protected:
  std::string watchState() override;
  void build(Gtk::Box& column) override;

 private:
  static Task<void> runWipe(LocalDataCard* self, AliveToken::Guard alive, std::int64_t pending);
  static Task<void> showFailures(Gtk::Widget& context, ProviderContainer& container,
                                 std::vector<AppDataWipeFailure> failures);
  std::int64_t pending_ = 0;
};

// "Desenvolvedor": the tiles to the developer screens.
class DeveloperCard : public SettingsCard {
 public:
  explicit DeveloperCard(ProviderContainer& container);

 protected:
  std::string watchState() override;
  void build(Gtk::Box& column) override;

 private:
  std::int64_t pending_ = 0;
};

// "Sobre": name, version, links and the developer mode gesture.
class AboutCard : public SettingsCard {
 public:
  explicit AboutCard(ProviderContainer& container);
  void versionTapped() { gesture_->tap(); }
  void versionLongPressed() { gesture_->longPress(); }
  const DeveloperModeGesture& gesture() const { return *gesture_; }

 protected:
  std::string watchState() override;
  void build(Gtk::Box& column) override;

 private:
  std::unique_ptr<DeveloperModeGesture> gesture_;
  Glib::RefPtr<Gtk::GestureMultiPress> taps_;
  Glib::RefPtr<Gtk::GestureLongPress> press_;
};

}  // namespace pdv
