#pragma once
// The sections of the signed-in area as the navigation sidebar lists them,
// and the small texts the sidebar derives from the session.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdv/store_status/store_leg_status.h"

namespace pdv {

enum class SidebarDestination {
  dashboard,
  cardapio,
  tables,
  cashier,
  customers,
  inbox,
  settings,
  profile
};

struct SidebarDestinationInfo {
  std::string_view name;   // the value's own name ("cardapio")
  std::string_view label;  // "Pedido"
  std::string_view iconName;
  std::size_t branch;
  // Where the section lives when no shell is at hand; none for the order
  // section, which always opens an order tab.
  std::optional<std::string_view> location;
};

// Every value, in the sidebar's order.
const std::vector<SidebarDestination>& allSidebarDestinations();
const SidebarDestinationInfo& sidebarDestinationInfo(SidebarDestination destination);
std::optional<SidebarDestination> sidebarDestinationFromName(std::string_view name);

// The tiles shown: every section but the profile (reached through the
// avatar), and the inbox only while it is enabled.
std::vector<SidebarDestination> sidebarVisibleValues(bool inboxEnabled);

// The current section from the shell's branch index (none or an unknown
// index: the board).
SidebarDestination sidebarDestinationForBranch(std::optional<std::size_t> branch);
// The current section from a location's path, by the first matching prefix.
SidebarDestination sidebarDestinationForLocation(std::string_view path);

// The avatar's letters: "?" without a name; one word gives its first
// character, several the first characters of the first and last words, both
// upper-cased. A letter with its combining accents counts as one character.
std::string operatorInitials(const std::optional<std::string>& name);

// The inbox tile's badge: nothing at 0 (or below), the count up to 99,
// "99+" from 100.
std::optional<std::string> inboxBadgeText(std::int64_t waiting);

// "Status da loja: " and the summary's label.
std::string sidebarStoreStatusTooltip(const StoreStatusSummary& summary);
// "Tema claro" while the dark theme shows, otherwise "Tema escuro".
std::string themeToggleLabel(bool darkShown);
// The operator's name, or "Menu" without a signed-in user.
std::string avatarTooltip(const std::optional<std::string>& name);

}  // namespace pdv
