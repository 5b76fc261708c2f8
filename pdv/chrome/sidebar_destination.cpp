/*
 * Holds the fixed table of sidebar sections and the lookups over it by value, name, branch index
 * and path, together with the short texts the sidebar shows. The table is indexed by the
 * enumerator's numeric value, so its rows must stay in the order of the enum. The lookups by name
 * and by branch walk the ordered list of values and read each row through the table. The initials
 * are built in steps: validate the UTF-8, split into words, take one visible character from the
 * outer words, then upper-case the result.
 */
#include "pdv/chrome/sidebar_destination.h"

#include <glib.h>

#include <array>

namespace pdv {

namespace {

constexpr std::size_t kCount = 8;

// The branch number is independent of the row's position: the inbox is the sixth row but has
// branch 7, while settings and profile have 5 and 6. A new section needs a row here, an entry in
// allSidebarDestinations and a larger kCount.
const std::array<SidebarDestinationInfo, kCount>& table() {
  static const std::array<SidebarDestinationInfo, kCount> infos{{
      {"dashboard", "Painel", "view-grid-symbolic", 0, "/dashboard"},
      {"cardapio", "Pedido", "emoji-food-symbolic", 1, std::nullopt},
      {"tables", "Mesas", "view-app-grid-symbolic", 2, "/tables"},
      {"cashier", "Caixa", "input-dialpad-symbolic", 3, "/cashier"},
      {"customers", "Clientes", "system-users-symbolic", 4, "/customers"},
      {"inbox", "Atendimento", "", 7, "/inbox"},
      {"settings", "Ajustes", "emblem-system-symbolic", 5, "/settings"},
      {"profile", "Perfil", "avatar-default-symbolic", 6, "/profile"},
  }};
  return infos;
}

// One user-perceived character from `at`: the code point and the combining
// marks, variation selectors and joined code points that follow it.
std::string firstCharacter(std::string_view text) {
  const char* p = text.data();
  const char* end = text.data() + text.size();
  if (p == end) {
    return {};
  }
  // GLib returns null when no further character starts before `end`, which is the case on the last
  // character; the result is then the end itself.
  const char* next = g_utf8_find_next_char(p, end);
  if (next == nullptr) {
    next = end;
  }
  while (next < end) {
    const gunichar c = g_utf8_get_char_validated(next, end - next);
    // These two values are GLib's marks for an invalid and an incomplete sequence; the character
    // ends before either.
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
      break;
    }
    const bool joiner = c == 0x200D;
    // Besides combining marks, this accepts variation selectors, the zero width joiner and the
    // emoji skin tone modifiers. An "e" followed by a combining acute accent therefore stays
    // whole.
    const bool extends = g_unichar_ismark(c) || (c >= 0xFE00 && c <= 0xFE0F) || joiner ||
                         (c >= 0x1F3FB && c <= 0x1F3FF);
    if (!extends) {
      break;
    }
    next = g_utf8_find_next_char(next, end);
    if (next == nullptr) {
      next = end;
    }
    if (joiner && next < end) {
      // The code point after a joiner belongs to the same character.
      next = g_utf8_find_next_char(next, end);
      if (next == nullptr) {
        next = end;
      }
    }
  }
  return std::string(p, next);
}

// Upper-casing can lengthen the text, as "ß" becomes "SS". GLib returns a newly allocated string,
// which is copied before it is freed.
std::string upper(const std::string& text) {
  gchar* up = g_utf8_strup(text.c_str(), static_cast<gssize>(text.size()));
  std::string out(up);
  g_free(up);
  return out;
}

// Words split on runs of white space; the text is valid UTF-8 here.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  const char* p = text.data();
  const char* end = text.data() + text.size();
  const char* start = nullptr;
  while (p < end) {
    const gunichar c = g_utf8_get_char(p);
    const char* next = g_utf8_find_next_char(p, end);
    if (next == nullptr) {
      next = end;
    }
    if (g_unichar_isspace(c)) {
      if (start != nullptr) {
        out.emplace_back(start, static_cast<std::size_t>(p - start));
        start = nullptr;
      }
    } else if (start == nullptr) {
      start = p;
    }
    p = next;
  }
  // A last word with no space after it is still open when the loop ends.
  if (start != nullptr) {
    out.emplace_back(start, static_cast<std::size_t>(end - start));
  }
  return out;
}

}  // namespace

const std::vector<SidebarDestination>& allSidebarDestinations() {
  static const std::vector<SidebarDestination> all{
      SidebarDestination::dashboard, SidebarDestination::cardapio,  SidebarDestination::tables,
      SidebarDestination::cashier,   SidebarDestination::customers, SidebarDestination::inbox,
      SidebarDestination::settings,  SidebarDestination::profile};
  return all;
}

const SidebarDestinationInfo& sidebarDestinationInfo(SidebarDestination destination) {
  // at() throws std::out_of_range for a value beyond the table instead of reading past it.
  return table().at(static_cast<std::size_t>(destination));
}

std::optional<SidebarDestination> sidebarDestinationFromName(std::string_view name) {
  for (SidebarDestination d : allSidebarDestinations()) {
    // The comparison is exact, including case.
    if (sidebarDestinationInfo(d).name == name) {
      return d;
    }
  }
  return std::nullopt;
}

std::vector<SidebarDestination> sidebarVisibleValues(bool inboxEnabled) {
  std::vector<SidebarDestination> out;
  for (SidebarDestination d : allSidebarDestinations()) {
    if (d == SidebarDestination::profile || (d == SidebarDestination::inbox && !inboxEnabled)) {
      continue;
    }
    out.push_back(d);
  }
  return out;
}

SidebarDestination sidebarDestinationForBranch(std::optional<std::size_t> branch) {
  // Branch 0 is the dashboard's own, so it shares the fallback and skips the search.
  if (branch && *branch != 0) {
    for (SidebarDestination d : allSidebarDestinations()) {
      if (sidebarDestinationInfo(d).branch == *branch) {
        return d;
      }
    }
  }
  return SidebarDestination::dashboard;
}

// The match is on the start of the path, so "/tables/12" gives tables. The order section is listed
// under "/orders" although its table row has no location. "/dashboard" needs no entry because it
// is the fallback.
SidebarDestination sidebarDestinationForLocation(std::string_view path) {
  static const std::pair<std::string_view, SidebarDestination> prefixes[] = {
      {"/orders", SidebarDestination::cardapio}, {"/tables", SidebarDestination::tables},
      {"/cashier", SidebarDestination::cashier}, {"/customers", SidebarDestination::customers},
      {"/inbox", SidebarDestination::inbox},     {"/settings", SidebarDestination::settings},
      {"/profile", SidebarDestination::profile},
  };
  for (const auto& [prefix, destination] : prefixes) {
    if (path.starts_with(prefix)) {
      return destination;
    }
  }
  return SidebarDestination::dashboard;
}

std::string operatorInitials(const std::optional<std::string>& name) {
  // Validation has to come first, since the word splitter decodes without checking. Invalid bytes
  // give "?", just as a missing name does.
  if (!name || !g_utf8_validate(name->data(), static_cast<gssize>(name->size()), nullptr)) {
    return "?";
  }
  const auto parts = words(*name);
  if (parts.empty()) {
    return "?";
  }
  std::string letters = firstCharacter(parts.front());
  // With a single word, front and back are the same, and without this test its letter would appear
  // twice. "ana maria souza" gives "AS".
  if (parts.size() > 1) {
    letters += firstCharacter(parts.back());
  }
  return upper(letters);
}

std::optional<std::string> inboxBadgeText(std::int64_t waiting) {
  if (waiting <= 0) {
    return std::nullopt;
  }
  if (waiting > 99) {
    return "99+";
  }
  return std::to_string(waiting);
}

std::string sidebarStoreStatusTooltip(const StoreStatusSummary& summary) {
  return "Status da loja: " + summary.label;
}

std::string themeToggleLabel(bool darkShown) {
  return darkShown ? "Tema claro" : "Tema escuro";
}

std::string avatarTooltip(const std::optional<std::string>& name) {
  return name ? *name : "Menu";
}

}  // namespace pdv
