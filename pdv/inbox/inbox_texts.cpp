#include "pdv/inbox/inbox_texts.h"

#include <date/tz.h>
#include <glib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <vector>

#include "core/inbox/inbox_phone.h"
#include "pdv/inbox/inbox_clock.h"

namespace pdv {

namespace {

std::string textsLower(std::string_view text) {
  gchar* lowered = g_utf8_strdown(text.data(), static_cast<gssize>(text.size()));
  std::string out(lowered);
  g_free(lowered);
  return out;
}

std::string textsUpper(std::string_view text) {
  gchar* raised = g_utf8_strup(text.data(), static_cast<gssize>(text.size()));
  std::string out(raised);
  g_free(raised);
  return out;
}

std::string textsDigits(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      out.push_back(c);
    }
  }
  return out;
}

// Code points of valid UTF-8 (invalid text is taken byte by byte).
std::vector<std::pair<char32_t, std::string_view>> textsCodePoints(std::string_view text) {
  std::vector<std::pair<char32_t, std::string_view>> out;
  std::size_t i = 0;
  while (i < text.size()) {
    const char* start = text.data() + i;
    const gunichar c = g_utf8_get_char_validated(start, static_cast<gssize>(text.size() - i));
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
      out.emplace_back(static_cast<unsigned char>(text[i]), text.substr(i, 1));
      ++i;
      continue;
    }
    const std::size_t length = static_cast<std::size_t>(g_utf8_next_char(start) - start);
    out.emplace_back(c, text.substr(i, length));
    i += length;
  }
  return out;
}

std::string twoDigits(long value) {
  char buffer[24];  // any long fits; the callers pass hours and minutes
  std::snprintf(buffer, sizeof buffer, "%02ld", value);
  return buffer;
}

// Days from the local date of `time` to the local date of `now`.
long daysBetween(UtcTime time, UtcTime now, const date::time_zone* zone) {
  return static_cast<long>((inboxLocalDay(now, zone) - inboxLocalDay(time, zone)).count());
}

date::year_month_day localDate(UtcTime time, const date::time_zone* zone) {
  return date::year_month_day(date::sys_days(inboxLocalDay(time, zone).time_since_epoch()));
}

}  // namespace

bool isInboxWhitespace(char32_t c) {
  return (c >= 9 && c <= 13) || c == 32 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

std::string inboxTrim(std::string_view text) {
  const auto points = textsCodePoints(text);
  std::size_t first = 0;
  std::size_t last = points.size();
  while (first < last && isInboxWhitespace(points[first].first)) {
    ++first;
  }
  while (last > first && isInboxWhitespace(points[last - 1].first)) {
    --last;
  }
  if (first == last) {
    return {};
  }
  const char* begin = points[first].second.data();
  const char* end = points[last - 1].second.data() + points[last - 1].second.size();
  return std::string(begin, end);
}

std::optional<std::string> waitingReasonLabel(const std::optional<std::string>& reason) {
  if (!reason) {
    return std::nullopt;
  }
  static const std::map<std::string, std::string, std::less<>> billing{
      {"cobranca_endereco", "Cobrança: endereço"},  {"cobranca_mudanca", "Cobrança: mudança"},
      {"cobranca_pedido", "Cobrança: pedido"},      {"cobranca_atraso", "Cobrança: atraso"},
      {"cobranca_reclamacao", "Cobrança: reclamação"},
      {"cobranca_agendamento", "Cobrança: outro dia"}};
  static const std::map<std::string, std::string, std::less<>> main{
      {"explicit", "Pediu atendente"},
      {"bot_failed", "Robô não resolveu"},
      {"loop", "Robô em loop"},
      {"media", "Mandou mídia"},
      {"bot_off", "Robô desligado"},
      {"offhours", "Loja fechada"},
      {"reclamacao", "Reclamação"},
      {"comprovante", "Comprovante"},
      {"imagem", "Mandou imagem"},
      {"endereco_errado", "Endereço errado"},
      {"mudanca", "Mudança no pedido"},
      {"atraso", "Pedido atrasado"},
      {"pergunta_sem_resposta", "Pergunta p/ loja"},
      {"pedido_nao_achado", "Pedido não achado"},
      {"pedido_sem_status", "Ver status"},
      {"talvez_loja", "Talvez queira a loja"},
      {"frustrado", "Cliente frustrado"},
      {"produto_sem_dado", "Dado do produto"},
      {"numero_sem_robo", "Sem robô"},
      {"nao_cliente_fornecedor", "Parece fornecedor"},
      {"nao_cliente_familia", "Parece família"},
      {"nao_cliente_suporte", "Suporte Corvel"},
      {"nao_cliente_bot", "Parece robô"},
      {"nao_cliente_golpe", "Parece golpe"},
      {"nao_cliente_engano", "Número errado"},
      {"nao_cliente_outro", "Não parece cliente"},
      {"recado", "Recado"},
      {"outro_dia", "Pedido p/ outro dia"},
      {"horario_apertado", "Horário apertado"},
      {"alergia", "Alergia"},
      {"chegou", "Cliente chegou"},
      {"elogio", "Elogio"},
      {"critica", "Crítica"},
      {"abuso", "Ofensa"}};
  if (reason->starts_with("cobranca_")) {
    const auto found = billing.find(*reason);
    return found == billing.end() ? std::string("Cobrança vencida") : found->second;
  }
  const auto found = main.find(*reason);
  if (found == main.end()) {
    return std::nullopt;
  }
  return found->second;
}

bool isUrgentWaitingReason(const std::optional<std::string>& reason) {
  if (!reason) {
    return false;
  }
  static constexpr std::array<std::string_view, 7> urgent{
      "reclamacao", "atraso", "endereco_errado", "frustrado", "alergia", "horario_apertado",
      "abuso"};
  return reason->starts_with("cobranca_") ||
         std::find(urgent.begin(), urgent.end(), *reason) != urgent.end();
}

bool suggestsMarking(const std::optional<std::string>& reason) {
  if (!reason) {
    return false;
  }
  static constexpr std::array<std::string_view, 8> marking{
      "nao_cliente_fornecedor", "nao_cliente_familia", "nao_cliente_suporte", "nao_cliente_bot",
      "nao_cliente_golpe",      "nao_cliente_engano",  "nao_cliente_outro",   "abuso"};
  return std::find(marking.begin(), marking.end(), *reason) != marking.end();
}

bool inboxMatchesSearch(const InboxConversation& conversation, std::string_view query) {
  const std::string needle = textsLower(inboxTrim(query));
  if (needle.empty()) {
    return true;
  }
  if (textsLower(conversation.displayName.value_or("")).find(needle) != std::string::npos) {
    return true;
  }
  const std::string digits = textsDigits(needle);
  if (digits.empty()) {
    return false;
  }
  return textsDigits(conversation.customerPhone.value_or("")).find(digits) != std::string::npos;
}

std::string inboxListTitle(const InboxConversation& conversation) {
  const std::string name = inboxTrim(conversation.displayName.value_or(""));
  if (!name.empty()) {
    return name;
  }
  const std::string phone = inboxTrim(conversation.customerPhone.value_or(""));
  return phone.empty() ? std::string("Cliente") : inboxFormatPhone(phone);
}

std::string inboxConversationTitle(const InboxConversation& conversation) {
  const std::string name = inboxTrim(conversation.displayName.value_or(""));
  if (!name.empty()) {
    return name;
  }
  const std::string phone = inboxTrim(conversation.customerPhone.value_or(""));
  return phone.empty() ? std::string("Cliente") : phone;
}

std::string inboxInitials(const InboxConversation& conversation) {
  const std::string name = inboxTrim(conversation.displayName.value_or(""));
  if (!name.empty()) {
    // The first code point of every word.
    std::vector<std::string_view> firsts;
    bool inWord = false;
    for (const auto& [c, bytes] : textsCodePoints(name)) {
      if (isInboxWhitespace(c)) {
        inWord = false;
      } else if (!inWord) {
        inWord = true;
        firsts.push_back(bytes);
      }
    }
    std::string initials(firsts.front());
    if (firsts.size() >= 2) {
      initials += firsts.back();
    }
    return textsUpper(initials);
  }
  const std::string digits = textsDigits(conversation.customerPhone.value_or(""));
  return digits.size() < 2 ? std::string("?") : digits.substr(digits.size() - 2);
}

std::string inboxClockLabel(const std::optional<UtcTime>& time, const date::time_zone* zone) {
  if (!time) {
    return {};
  }
  const auto local = zone->to_local(*time);
  const auto sinceMidnight = local - std::chrono::floor<date::days>(local);
  const auto hours = std::chrono::duration_cast<std::chrono::hours>(sinceMidnight).count();
  const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(sinceMidnight).count() % 60;
  return twoDigits(hours) + ":" + twoDigits(minutes);
}

std::string inboxListTimeLabel(const std::optional<UtcTime>& time, UtcTime now,
                               const date::time_zone* zone) {
  if (!time) {
    return {};
  }
  const long days = daysBetween(*time, now, zone);
  if (days < 1) {
    return inboxClockLabel(time, zone);
  }
  if (days == 1) {
    return "Ontem";
  }
  const auto ymd = localDate(*time, zone);
  return twoDigits(static_cast<unsigned>(ymd.day())) + "/" +
         twoDigits(static_cast<unsigned>(ymd.month()));
}

std::string inboxDayLabel(UtcTime time, UtcTime now, const date::time_zone* zone) {
  const long days = daysBetween(time, now, zone);
  if (days == 0) {
    return "Hoje";
  }
  if (days == 1) {
    return "Ontem";
  }
  const auto ymd = localDate(time, zone);
  return twoDigits(static_cast<unsigned>(ymd.day())) + "/" +
         twoDigits(static_cast<unsigned>(ymd.month())) + "/" +
         std::to_string(static_cast<int>(ymd.year()));
}

std::optional<std::string> inboxSystemMarkerText(const InboxConversation& conversation,
                                                 UtcTime now, const date::time_zone* zone) {
  if (!conversation.stateChangedAt) {
    return std::nullopt;
  }
  const auto& reason = conversation.stateReason;
  switch (conversation.state) {
    case InboxConversationState::bot:
    case InboxConversationState::human:
      if (conversation.botStopped) {
        return "Robô não atende este número";
      }
      if (conversation.botMutedUntil && *conversation.botMutedUntil > now) {
        return "Robô pausado até " + inboxClockLabel(conversation.botMutedUntil, zone);
      }
      return conversation.state == InboxConversationState::human ? "Em atendimento humano"
                                                                  : "Robô atendendo";
    case InboxConversationState::waiting:
      if (reason == "explicit") {
        std::string name = inboxTrim(conversation.displayName.value_or(""));
        return (name.empty() ? std::string("Cliente") : name) + " pediu atendente · aguardando";
      }
      if (auto label = waitingReasonLabel(reason)) {
        return "Aguardando · " + *label;
      }
      return "Aguardando atendimento";
    case InboxConversationState::closed:
      if (reason == "resolved") {
        return "Resolvida";
      }
      if (reason == "stale") {
        return "Encerrada por inatividade";
      }
      return "Conversa encerrada";
    case InboxConversationState::unknown:
      break;
  }
  return std::nullopt;
}

}  // namespace pdv
