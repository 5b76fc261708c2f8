/*
 * Builds four settings cards: theme and compact payment icons, low-end mode, the order alert
 * sound, and the inbox on this terminal. In each card watchState() condenses the watched settings
 * into a string key, and build() reads the same providers again to draw the rows. Controls write
 * through the providers' notifiers instead of changing the card directly. The two sound cards
 * share the catalogue helpers at the top, and the inbox card also runs a media cleanup as a
 * coroutine whose progress is part of its key.
 */
#include <boost/json/serialize.hpp>

#include "core/logging/logger.h"
#include "pdv/alerts/audio_notification_settings.h"
#include "pdv/alerts/inbox_alert_wiring.h"
#include "pdv/inbox/inbox_settings_notifier.h"
#include "pdv/inbox/media_cache.h"
#include "pdv/order/compact_payment_chips_notifier.h"
#include "pdv/pages/settings/settings_cards.h"
#include "pdv/shell/chrome_watch.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "ui/theme/theme_mode.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/primary_segmented_button.h"
#include "ui/widgets/state_panels.h"

namespace pdv {

namespace {

// The catalogue's state as the sound drop-downs show it.
struct SoundCatalogue {
  // Starts as loading. The two flags are not true together, and options are filled only when both
  // are false.
  bool loading = true;
  bool failed = false;
  std::vector<AudioNotificationOption> options;
};

// Folds the provider's state into three outcomes: an error value and a thrown exception both end
// as failed, a value ends as ready, and anything else stays loading.
SoundCatalogue watchSoundCatalogue(ProviderSubscriptionSet& watches) {
  SoundCatalogue out;
  try {
    const auto& value = watches.watch(audioNotificationOptionsProvider);
    // Tested before hasValue(), so an error wins even if a value is held beside it.
    if (value.hasError()) {
      out.loading = false;
      out.failed = true;
    } else if (value.hasValue()) {
      out.loading = false;
      out.options = value.value();
    }
  } catch (const std::exception& error) {
    out.loading = false;
    out.failed = true;
    createLogger("SettingsPage")->debug("sound list unavailable: {}", error.what());
  }
  return out;
}

// Lists the file and name of the options in order, so a renamed, added or moved sound changes the
// key. One sound "a.mp3" named "Sino" gives "ready|a.mp3=Sino".
std::string catalogueKey(const SoundCatalogue& catalogue) {
  std::string key = catalogue.loading ? "loading" : catalogue.failed ? "failed" : "ready";
  for (const AudioNotificationOption& option : catalogue.options) {
    key += "|" + option.file + "=" + option.name;
  }
  return key;
}

// The control under a sound row: a spinner, the failure text, or the
// drop-down. An empty catalogue shows a disabled drop-down saying so.
Gtk::Widget* soundPicker(const std::string& name, const SoundCatalogue& catalogue,
                         std::string_view defaultFile, int selected,
                         std::function<void(const AudioNotificationOption&)> onChoose) {
  if (catalogue.loading) {
    auto* spinner = Gtk::make_managed<InlineLoadingIcon>(24);
    spinner->set_halign(Gtk::ALIGN_START);
    spinner->start();
    return spinner;
  }
  if (catalogue.failed) {
    auto* label = makeLabel("Falha ao carregar sons", {"body-small"});
    label->set_name(name + "-failed");
    styleWidget(*label, "color: " + argbToCss(AppPalette::error) + ";");
    return label;
  }
  if (catalogue.options.empty()) {
    // The handler does nothing because there is no option behind the single entry; index 0 would
    // be out of range.
    auto* combo = settingsDropDown(name, {"Nenhum som disponível"}, 0, [](int) {});
    combo->set_sensitive(false);
    return combo;
  }
  std::vector<std::string> labels;
  for (const AudioNotificationOption& option : catalogue.options) {
    labels.push_back(soundEntryLabel(option.name, option.file, defaultFile));
  }
  // The handler keeps its own copy: the caller's catalogue is gone by the time a choice is made,
  // and the index must refer to the list as it was drawn.
  auto options = catalogue.options;
  return settingsDropDown(name, labels, selected,
                          [options, onChoose = std::move(onChoose)](int index) {
                            // at() throws on an index outside the list; a negative one becomes a
                            // huge size_t and is caught the same way.
                            onChoose(options.at(static_cast<std::size_t>(index)));
                          });
}

}  // namespace

// ---- Appearance ----

AppearanceCard::AppearanceCard(ProviderContainer& container)
    : SettingsCard(container, "AppearanceCard") {
  refresh();
}

std::string AppearanceCard::watchState() {
  const ThemeMode mode = watchOr(watches_, themeModeProvider, ThemeMode::light);
  const bool compact = watchOr(watches_, compactPaymentChipsProvider, true);
  // The mode's number followed by "c" or "-", so a change in either setting gives a different key.
  return std::to_string(static_cast<int>(mode)) + (compact ? "c" : "-");
}

// Stores only dark or light; once a segment is chosen, this card offers no way back to following
// the desktop.
void AppearanceCard::chooseDark(bool dark) {
  runWrite("theme mode", [this, dark] {
    return container_.read(themeModeProvider.notifier())
        .setThemeMode(dark ? ThemeMode::dark : ThemeMode::light);
  });
}

void AppearanceCard::build(Gtk::Box& column) {
  const ThemeMode mode = watchOr(watches_, themeModeProvider, ThemeMode::light);
  const bool compact = watchOr(watches_, compactPaymentChipsProvider, true);
  // Neither segment stands selected while the stored mode follows the
  // desktop: a value matching no segment.
  using Segments = std::array<PrimarySegment<int>, 2>;
  // Light gives 0, dark gives 1, and any other mode gives -1.
  const int selected = mode == ThemeMode::light ? 0 : mode == ThemeMode::dark ? 1 : -1;
  auto* segments = Gtk::make_managed<PrimarySegmentedButton<int>>(
      Segments{{{0, "weather-clear-symbolic"}, {1, "weather-clear-night-symbolic"}}}, selected,
      [this](int value) { chooseDark(value == 1); });
  segments->set_name("appearance-theme");
  // The sun and the moon, told in words.
  setIconTooltip(segments->segmentButton(0), "Modo claro");
  setIconTooltip(segments->segmentButton(1), "Modo escuro");
  // With -1 there is no segment for the thumb to mark. Hiding it alone would not last, since a
  // later show_all() on a parent would bring it back; no_show_all prevents that.
  if (selected < 0) {
    segments->thumb().hide();
    segments->thumb().set_no_show_all(true);
  }
  column.pack_start(*settingsRow("preferences-desktop-appearance-symbolic", "Aparência",
                                 "Escolha entre modo claro e escuro.", segments),
                    false, false);
  column.pack_start(*settingsDivider(), false, false);
  auto* compactSwitch = settingsSwitch("appearance-compact", compact, [this](bool on) {
    runWrite("compact payment chips", [this, on] {
      return container_.read(compactPaymentChipsProvider.notifier()).setEnabled(on);
    });
  });
  column.pack_start(
      *settingsRow("view-grid-symbolic", "Ícones de pagamento compactos",
                   "Reduz os ícones de pagamento no checkout para caber mais opções na tela.",
                   compactSwitch),
      false, false);
}

// ---- Performance ----

PerformanceCard::PerformanceCard(ProviderContainer& container)
    : SettingsCard(container, "PerformanceCard") {
  refresh();
}

std::string PerformanceCard::watchState() {
  // The fallback must match the one in build(), or the key and the switch could disagree when the
  // provider gives no value.
  return watchOr(watches_, lowEndModeProvider, false) ? "on" : "off";
}

void PerformanceCard::build(Gtk::Box& column) {
  const bool lowEnd = watchOr(watches_, lowEndModeProvider, false);
  auto* control = settingsSwitch("performance-low-end", lowEnd, [this](bool on) {
    runWrite("low-end mode",
             [this, on] { return container_.read(lowEndModeProvider.notifier()).setEnabled(on); });
  });
  column.pack_start(
      *settingsRow("power-profile-power-saver-symbolic", "Modo de baixo desempenho",
                   "Desativa transparência e desfoque para computadores sem placa de vídeo "
                   "dedicada.",
                   control),
      false, false);
}

// ---- Order alert sound ----

AudioNotificationCard::AudioNotificationCard(ProviderContainer& container)
    : SettingsCard(container, "AudioNotificationCard") {
  // The previewer lives while the card is on screen.
  watchOr(watches_, audioNotificationPreviewerProvider,
          std::shared_ptr<AudioNotificationPreviewer>());
  refresh();
}

// Enabled, with sound "a.mp3" and the list still loading, the key is "on|a.mp3|loading". The
// catalogue is watched even while the alert is off.
std::string AudioNotificationCard::watchState() {
  const AudioNotificationSettings settings =
      watchOr(watches_, audioNotificationSettingsProvider, AudioNotificationSettings{});
  return std::string(settings.enabled ? "on|" : "off|") + settings.optionId + "|" +
         catalogueKey(watchSoundCatalogue(watches_));
}

// Stores the choice first and plays it only if storing did not throw, so a sound is not previewed
// when its choice was reported as not saved.
void AudioNotificationCard::chooseSound(const std::string& file) {
  try {
    container_.read(audioNotificationSettingsProvider.notifier()).setOptionId(file);
  } catch (const std::exception& error) {
    createLogger("SettingsPage")->error("alert sound not stored: {}", error.what());
    reportFailure("Não foi possível salvar a preferência.");
    return;
  }
  const SoundCatalogue catalogue = watchSoundCatalogue(watches_);
  // The preview needs the option's asset, which only the catalogue has; a file no longer listed is
  // stored but plays nothing.
  for (const AudioNotificationOption& option : catalogue.options) {
    if (option.file == file) {
      container_.read(audioNotificationPreviewerProvider)->preview(option.asset).detach();
    }
  }
}

void AudioNotificationCard::build(Gtk::Box& column) {
  const AudioNotificationSettings settings =
      watchOr(watches_, audioNotificationSettingsProvider, AudioNotificationSettings{});
  auto* control = settingsSwitch("audio-enabled", settings.enabled, [this](bool on) {
    // This setter is called directly and not through runWrite(), so its exception is caught here,
    // before it can leave the GTK signal handler.
    try {
      container_.read(audioNotificationSettingsProvider.notifier()).setEnabled(on);
    } catch (const std::exception& error) {
      createLogger("SettingsPage")->error("alert switch not stored: {}", error.what());
      reportFailure("Não foi possível salvar a preferência.");
    }
  });
  column.pack_start(*settingsRow("audio-volume-high-symbolic", "Notificação sonora",
                                 "Toca um alerta enquanto houver pedidos em aberto.", control),
                    false, false);
  // While the alert is off, the card ends after its switch and the sound picker is not built.
  if (!settings.enabled) {
    return;
  }
  column.pack_start(*settingsDivider(8), false, false);
  const SoundCatalogue catalogue = watchSoundCatalogue(watches_);
  // Stays 0 when the stored id matches no file, so the drop-down then stands on the first sound.
  int selected = 0;
  for (std::size_t i = 0; i < catalogue.options.size(); ++i) {
    if (catalogue.options[i].file == settings.optionId) {
      selected = static_cast<int>(i);
    }
  }
  Gtk::Widget* picker =
      soundPicker("audio-sound", catalogue, AlertSoundCatalog::kDefaultFile, selected,
                  [this](const AudioNotificationOption& option) { chooseSound(option.file); });
  picker->set_margin_top(4);
  column.pack_start(
      *settingsRow("media-playback-start-symbolic", "Som do alerta",
                   "Escolha o áudio tocado a cada novo pedido recebido.", nullptr, picker),
      false, false);
}

// ---- Inbox on this terminal ----

InboxSettingsCard::InboxSettingsCard(ProviderContainer& container)
    : SettingsCard(container, "InboxSettingsCard") {
  watchOr(watches_, audioNotificationPreviewerProvider,
          std::shared_ptr<AudioNotificationPreviewer>());
  refresh();
}

// Besides the stored settings, the key carries busy_ and freed_, which no provider announces;
// runClear() therefore calls refresh() itself after changing them. Enabled, "a.mp3", 30 days, an
// empty ready list and a cleanup that freed 0 give "on|a.mp3|30|ready|idle|0".
std::string InboxSettingsCard::watchState() {
  const InboxSettings settings = watchOr(watches_, inboxSettingsProvider, InboxSettings{});
  std::string key = std::string(settings.enabled ? "on|" : "off|") + settings.soundOptionId + "|" +
                    std::to_string(settings.mediaRetentionDays) + "|" +
                    catalogueKey(watchSoundCatalogue(watches_));
  key += busy_ ? "|busy" : "|idle";
  // A result of 0 is still appended, which keeps "cleaned, nothing freed" apart from "not cleaned
  // yet".
  if (freed_) {
    key += "|" + std::to_string(*freed_);
  }
  return key;
}

// Unlike the alert card's version, the preview does not depend on the outcome of the write, which
// is left to runWrite().
void InboxSettingsCard::chooseSound(const std::string& file) {
  runWrite("inbox sound", [this, file] {
    return container_.read(inboxSettingsProvider.notifier()).setSoundOptionId(file);
  });
  for (const AudioNotificationOption& option : watchSoundCatalogue(watches_).options) {
    if (option.file == file) {
      container_.read(audioNotificationPreviewerProvider)->preview(option.asset).detach();
    }
  }
}

// Starts a cleanup unless one is running, in which case the caller gets an already finished task.
// busy_ is set before the coroutine starts, so a second click cannot slip in while the first is
// suspended.
Task<void> InboxSettingsCard::clearMedia() {
  if (busy_) {
    return ready();
  }
  busy_ = true;
  // Drops the previous result, so its label is not shown beside the spinner.
  freed_.reset();
  return runClear(this, alive_.guard());
}

// Static, with the card passed as a pointer and a guard, because the card can be destroyed while
// the coroutine is suspended. After the cleanup is awaited, self must not be touched until the
// guard has been checked.
Task<void> InboxSettingsCard::runClear(InboxSettingsCard* self, AliveToken::Guard alive) {
  ProviderContainer& container = self->container_;
  // The button that started this is replaced, so not inside its handler.
  co_await guarded(yieldToLoop(), alive);
  // Redraws with busy_ already true, which disables the button and shows its spinner.
  self->refresh();
  std::int64_t freed = 0;
  try {
    // The coroutine's own shared pointer keeps the cache alive across the await below, even if the
    // card goes away.
    std::shared_ptr<MediaCache> cache = container.read(mediaCacheProvider);
    // The ids of the media now on screen are collected just before the cleanup and handed over to
    // it.
    std::set<std::string> onScreen = container.read(mediaOnScreenProvider)->ids();
    Task<std::int64_t> cleaning =
        cache->cleanup(std::move(onScreen), std::chrono::microseconds::zero(), 0);
    freed = co_await std::move(cleaning);
  } catch (const std::exception& error) {
    createLogger("SettingsPage")->warn("inbox media not cleaned: {}", error.what());
    // A failure continues as 0 instead of leaving the coroutine, since busy_ must still be cleared
    // below or the button would stay disabled.
    freed = 0;
  }
  if (!alive.alive()) {
    co_return;
  }
  // Both fields change before the refresh, so a single redraw removes the spinner and shows the
  // result.
  self->busy_ = false;
  self->freed_ = freed;
  self->refresh();
}

void InboxSettingsCard::build(Gtk::Box& column) {
  const InboxSettings settings = watchOr(watches_, inboxSettingsProvider, InboxSettings{});
  auto* control = settingsSwitch("inbox-enabled", settings.enabled, [this](bool on) {
    runWrite("inbox switch", [this, on] {
      return container_.read(inboxSettingsProvider.notifier()).setEnabled(on);
    });
  });
  column.pack_start(
      *settingsRow("mail-unread-symbolic", "Atendimento neste PDV",
                   "Recebe e responde as conversas de WhatsApp neste dispositivo.", control),
      false, false);
  // With the inbox off, the sound, retention and cleanup controls are not built.
  if (!settings.enabled) {
    return;
  }
  column.pack_start(*settingsDivider(8), false, false);
  const SoundCatalogue catalogue = watchSoundCatalogue(watches_);
  int selected = 0;
  // The stored id is first resolved to the option to show, which is then found by file to get its
  // position. If nothing is resolved, the index stays 0.
  if (const auto shown = resolveInboxSoundOption(catalogue.options, settings.soundOptionId)) {
    for (std::size_t i = 0; i < catalogue.options.size(); ++i) {
      if (catalogue.options[i].file == shown->file) {
        selected = static_cast<int>(i);
      }
    }
  }
  Gtk::Widget* picker =
      soundPicker("inbox-sound", catalogue, "cristal.mp3", selected,
                  [this](const AudioNotificationOption& option) { chooseSound(option.file); });
  picker->set_margin_top(4);
  column.pack_start(
      *settingsRow("audio-volume-high-symbolic", "Som da mensagem",
                   "Toca uma vez quando um cliente fica aguardando atendimento.", nullptr, picker),
      false, false);
  column.pack_start(*settingsDivider(8), false, false);

  std::vector<std::string> retentions;
  // A stored number of days that is not among the choices leaves the first one selected.
  int retentionIndex = 0;
  for (std::size_t i = 0; i < std::size(kInboxRetentionChoices); ++i) {
    retentions.push_back(inboxRetentionLabel(kInboxRetentionChoices[i]));
    if (kInboxRetentionChoices[i] == settings.mediaRetentionDays) {
      retentionIndex = static_cast<int>(i);
    }
  }
  auto* below = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  below->set_margin_top(4);
  below->pack_start(
      *settingsDropDown(
          "inbox-retention", retentions, retentionIndex,
          [this](int index) {
            // The labels were added in the order of kInboxRetentionChoices, so the drop-down's
            // index is also the array's index.
            const std::int64_t days = kInboxRetentionChoices[index];
            runWrite("inbox media retention", [this, days] {
              return container_.read(inboxSettingsProvider.notifier()).setMediaRetentionDays(days);
            });
          }),
      false, false);
  auto* clearRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  // While busy the button gets no icon, because the spinner takes that place.
  auto* clear = makeButton("Limpar mídias agora", "pdv-outlined",
                           busy_ ? std::string() : std::string("edit-clear-all-symbolic"));
  clear->set_name("inbox-clear-media");
  if (busy_) {
    auto* spinner = Gtk::make_managed<InlineLoadingIcon>(16);
    spinner->start();
    // The spinner can only be added if the button's child is a box; position 0 puts it before the
    // label. With any other child the button is just disabled.
    if (auto* content = dynamic_cast<Gtk::Box*>(clear->get_child())) {
      content->pack_start(*spinner, false, false);
      content->reorder_child(*spinner, 0);
    }
    clear->set_sensitive(false);
  }
  // Detached, so the click handler returns at once and the cleanup goes on by itself.
  clear->signal_clicked().connect([this] { clearMedia().detach(); });
  clearRow->pack_start(*clear, false, false);
  // Absent before the first cleanup and during a running one; a value of 0 still shows a result
  // text.
  if (freed_) {
    auto* result = makeLabel(inboxClearResultText(*freed_), {"body-small"});
    result->set_name("inbox-clear-result");
    clearRow->pack_start(*result, false, false);
  }
  below->pack_start(*clearRow, false, false);
  column.pack_start(*settingsRow("drive-harddisk-symbolic", "Apagar mídias não abertas há",
                                 "Fotos, áudios e arquivos baixados neste PDV.", nullptr, below),
                    false, false);
}

}  // namespace pdv
