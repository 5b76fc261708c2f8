/*
 * Decides which settings cards appear in which column and words what they show. Nearly everything
 * here is a function of its arguments, with counts, flags and the current time handed in by the
 * caller; the choice and link lists are built on first use and then shared by reference. The
 * exception is DeveloperModeGesture, which counts taps between calls, uses a scheduled reset to
 * forget them, and reads and changes developer mode through its callbacks.
 */
#include "pdv/settings/settings_card_texts.h"

#include <algorithm>

#include "pdv/display/date_time_display.h"
#include "pdv/display/media_size_text.h"
#include "pdv/ports/fiscal_service.h"
#include "pdv/update/app_version.h"

namespace pdv {

namespace {

// The maker's public web site, where the terms and the privacy policy live.
constexpr std::string_view kMakerSite = "https://www.corvel.com.br";

// Only exactly 1 takes the singular, so zero reads "0 itens pendentes".
std::string countText(std::int64_t count, const char* singular, const char* plural) {
  return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

}  // namespace

std::string_view settingsCardName(SettingsCardKind kind) {
  switch (kind) {
    case SettingsCardKind::appearance:
      return "AppearanceCard";
    case SettingsCardKind::performance:
      return "PerformanceCard";
    case SettingsCardKind::audioNotification:
      return "AudioNotificationCard";
    case SettingsCardKind::inboxSettings:
      return "InboxSettingsCard";
    case SettingsCardKind::orderPreferences:
      return "OrderPreferencesCard";
    case SettingsCardKind::fiscal:
      return "FiscalCard";
    case SettingsCardKind::printers:
      return "PrintersCard";
    case SettingsCardKind::courierApp:
      return "CourierAppCard";
    case SettingsCardKind::sync:
      return "SyncCard";
    case SettingsCardKind::developer:
      return "DeveloperCard";
    case SettingsCardKind::localData:
      return "LocalDataCard";
    case SettingsCardKind::about:
      return "AboutCard";
  }
  return "";
}

// Builds the columns by appending, so the order of the add calls is the order on screen. A width
// of 900 gives two columns and 899 gives one, in which case `right` stays empty.
SettingsPageLayout settingsPageLayout(int width, bool fiscalEnabled, bool developerMode) {
  using K = SettingsCardKind;
  SettingsPageLayout layout;
  layout.twoColumns = width >= kSettingsTwoColumnWidth;
  auto add = [](std::vector<K>& column, K kind, bool present = true) {
    if (present) {
      column.push_back(kind);
    }
  };
  std::vector<K>& left = layout.left;
  add(left, K::appearance);
  add(left, K::performance);
  add(left, K::audioNotification);
  add(left, K::inboxSettings);
  // In one column the connection comes before the order preferences.
  add(left, K::sync, !layout.twoColumns);
  add(left, K::orderPreferences);
  add(left, K::fiscal, fiscalEnabled);
  add(left, K::printers);
  add(left, K::courierApp);
  // A reference, not a copy: in one column the remaining cards go on at the end of `left`. The two
  // sync calls have opposite conditions, so that card is added exactly once in either layout.
  std::vector<K>& tail = layout.twoColumns ? layout.right : layout.left;
  add(tail, K::sync, layout.twoColumns);
  add(tail, K::developer, developerMode);
  add(tail, K::localData);
  add(tail, K::about);
  return layout;
}

std::string syncConnectionSubtitle(bool online, std::optional<UtcTime> lastActivity,
                                   std::int64_t pendingCount, UtcTime now) {
  std::string first = lastActivity ? "Última sincronização " +
                                         DateTimeDisplayExtensions::timeAgo(*lastActivity, now)
                                   : std::string("Sem sincronização recente");
  // Offline returns before the queue is worded, so pendingCount has no effect then.
  if (!online) {
    return first;
  }
  const std::string queue = pendingCount == 0
                                ? std::string("fila vazia")
                                : countText(pendingCount, "item na fila", "itens na fila");
  return first + " · " + queue;
}

std::optional<SyncPendingBanner> syncPendingBanner(std::int64_t pendingCount, bool countFailed) {
  // Tested before the count, because a count that could not be read says nothing about whether the
  // queue is empty.
  if (countFailed) {
    return SyncPendingBanner{"Erro ao carregar",
                             "Alguns itens precisam ser sincronizados manualmente."};
  }
  if (pendingCount <= 0) {
    return std::nullopt;
  }
  return SyncPendingBanner{
      "Itens pendentes",
      countText(pendingCount, "item aguardando", "itens aguardando") + " sincronização."};
}

// A count of zero or below adds no warning, leaving just the general question. The singular has
// its own sentence because the verb changes along with the noun.
std::string forceResyncQuestion(std::int64_t unsentCount) {
  std::string text;
  if (unsentCount == 1) {
    text = "Atenção: 1 item da fila de sincronização ainda não foi enviado ao servidor.\n\n";
  } else if (unsentCount > 1) {
    text = "Atenção: " + std::to_string(unsentCount) +
           " itens da fila de sincronização ainda não foram enviados ao servidor.\n\n";
  }
  return text +
         "Isso irá limpar todos os dados sincronizados e baixar tudo novamente do servidor. "
         "Deseja continuar?";
}

std::string localDataConfirmMessage(std::int64_t pendingCount, std::size_t notesOnlyInMemory) {
  std::string text =
      "Serão apagados o cache, a fila de sincronização, as preferências, as credenciais e o "
      "cliente de impressão deste dispositivo. O aplicativo será fechado e o próximo acesso "
      "exigirá login.";
  if (notesOnlyInMemory > 0) {
    text += "\n\nAtenção: " + fiscalNotesOnlyInMemoryText(notesOnlyInMemory) +
            " Mantenha o aplicativo aberto e chame o suporte.";
  }
  if (pendingCount == 1) {
    text += "\n\nAtenção: 1 item ainda não sincronizado será perdido.";
  } else if (pendingCount > 1) {
    text += "\n\nAtenção: " + std::to_string(pendingCount) +
            " itens ainda não sincronizados serão perdidos.";
  }
  return text;
}

std::string developerQueueSubtitle(std::int64_t pendingCount) {
  return countText(pendingCount, "item pendente", "itens pendentes");
}

std::vector<std::string> dayStartHourLabels() {
  std::vector<std::string> labels;
  for (int hour = 0; hour < 24; ++hour) {
    // Pads to two digits, so 7 becomes "07:00" and 23 stays "23:00". The list index equals the
    // hour, which lets the result of dayStartHourEntry serve as an index into it.
    labels.push_back((hour < 10 ? "0" : "") + std::to_string(hour) + ":00");
  }
  return labels;
}

int dayStartHourEntry(std::int64_t storedHour) {
  // Clamps in 64 bits before narrowing to int, so a huge stored value ends at 23 and does not
  // wrap. For example, -5 gives 0 and 30 gives 23.
  return static_cast<int>(std::clamp<std::int64_t>(storedHour, 0, 23));
}

std::vector<std::string> toggleHoldId(const std::vector<std::string>& ids, const std::string& id) {
  std::vector<std::string> out;
  for (const std::string& each : ids) {
    if (each != id) {
      out.push_back(each);
    }
  }
  // Equal sizes mean the loop dropped nothing, so the id was absent and is appended. From {a, b,
  // a}, toggling a gives {b}, while toggling c gives {a, b, a, c}. The order of the other ids is
  // kept.
  if (out.size() == ids.size()) {
    out.push_back(id);
  }
  return out;
}

const std::vector<PrintPromptChoice>& printPromptChoices() {
  static const std::vector<PrintPromptChoice> choices{
      {PrintPromptMode::autoProduction, "Produção automática",
       "A produção sai na hora; pergunta só se imprime o pedido."},
      {PrintPromptMode::chooseCopies, "Escolher vias",
       "Pergunta quais vias imprimir: pedido, produção ou todas."},
      {PrintPromptMode::allCopies, "Todas as vias",
       "Pergunta se imprime; ao confirmar, saem todas as vias."},
  };
  return choices;
}

// The returned reference points into the static list, so it stays valid after the call. A mode
// that is not in the list falls back to the last entry, "Todas as vias"; reordering the list would
// change that fallback.
const PrintPromptChoice& printPromptChoice(PrintPromptMode mode) {
  for (const PrintPromptChoice& choice : printPromptChoices()) {
    if (choice.mode == mode) {
      return choice;
    }
  }
  return printPromptChoices().back();
}

std::string soundEntryLabel(const std::string& displayName, const std::string& file,
                            std::string_view defaultFile) {
  return file == defaultFile ? displayName + " (Padrão)" : displayName;
}

std::string inboxRetentionLabel(std::int64_t days) {
  return std::to_string(days) + " dias";
}

std::string inboxClearResultText(std::int64_t freedBytes) {
  // Negative amounts are treated like zero, so the size formatter is called only with at least one
  // byte.
  if (freedBytes < 1) {
    return "Nada para limpar";
  }
  return formatMediaBytes(freedBytes) + " liberados";
}

std::string aboutVersionLine() {
  return "Corvel PDV · versão " + std::string(kAppVersion);
}

const std::vector<AboutLink>& aboutLinks() {
  static const std::vector<AboutLink> links{
      {"Termos de uso", std::string(kMakerSite) + "/termos-de-uso/"},
      {"Política de privacidade", std::string(kMakerSite) + "/politica-privacidade/"},
  };
  return links;
}

// The scheduler is held by reference and must outlive this object. The callbacks are called
// without a check for emptiness, so all three have to be set.
DeveloperModeGesture::DeveloperModeGesture(Scheduler& scheduler, Callbacks callbacks)
    : scheduler_(scheduler), callbacks_(std::move(callbacks)) {}

void DeveloperModeGesture::tap() {
  // The previous tap's reset has to go first; left pending, it could zero the count within the
  // window this tap opens. Taps one to six each arm a new reset, and the seventh clears the count
  // itself and arms none.
  reset_.cancel();
  ++taps_;
  if (taps_ >= kTapsToUnlock) {
    taps_ = 0;
    // With the mode already on, a seventh tap only restarts the count, without a write or a toast.
    if (!callbacks_.isOn()) {
      callbacks_.set(true);
      callbacks_.toast("Modo desenvolvedor ativado");
    }
    return;
  }
  reset_ = scheduler_.after(kTapWindow, [this] { taps_ = 0; });
}

// Does nothing when the mode is off, and leaves the tap count and any pending reset as they are.
void DeveloperModeGesture::longPress() {
  if (callbacks_.isOn()) {
    callbacks_.set(false);
    callbacks_.toast("Modo desenvolvedor desativado");
  }
}

}  // namespace pdv
