/*
 * Checks which sections the sidebar shows, which one counts as current, and the small texts for
 * operator initials and the inbox badge. The current section can be found from a branch index or
 * from a path, and both fall back to the dashboard when nothing matches.
 */
#include "pdv/chrome/sidebar_destination.h"

#include <gtest/gtest.h>

namespace pdv {
namespace sidebar_destination_test {
namespace {

TEST(SidebarDestination, VisibleValuesLeaveOutTheProfileAndADisabledInbox) {
  using D = SidebarDestination;
  EXPECT_EQ(sidebarVisibleValues(false), (std::vector<D>{D::dashboard, D::cardapio, D::tables,
                                                         D::cashier, D::customers, D::settings}));
  // The inbox sits between the customers and the settings.
  EXPECT_EQ(sidebarVisibleValues(true),
            (std::vector<D>{D::dashboard, D::cardapio, D::tables, D::cashier, D::customers,
                            D::inbox, D::settings}));
}

TEST(SidebarDestination, CurrentSectionFromBranchOrLocation) {
  using D = SidebarDestination;
  // Index 8 lies past the last branch and the empty value means no branch; both give the
  // dashboard.
  const std::pair<std::optional<std::size_t>, D> branches[] = {
      {0, D::dashboard}, {1, D::cardapio},
      {2, D::tables},    {3, D::cashier},
      {4, D::customers}, {5, D::settings},
      {6, D::profile},   {7, D::inbox},
      {8, D::dashboard}, {std::nullopt, D::dashboard},
  };
  for (const auto& [branch, expected] : branches) {
    // The 99 only labels the missing branch in a failure message.
    EXPECT_EQ(sidebarDestinationForBranch(branch), expected) << branch.value_or(99);
  }
  // Deeper paths belong to the section of their beginning, so "/settings/developer/logs" is still
  // settings. New orders count under the menu section.
  const std::pair<std::string_view, D> paths[] = {
      {"/orders/new/t-1", D::cardapio},
      {"/tables", D::tables},
      {"/cashier", D::cashier},
      {"/customers", D::customers},
      {"/inbox", D::inbox},
      {"/settings/developer/logs", D::settings},
      {"/profile", D::profile},
      {"/dashboard/history", D::dashboard},
      {"/", D::dashboard},
      {"", D::dashboard},
  };
  for (const auto& [path, expected] : paths) {
    EXPECT_EQ(sidebarDestinationForLocation(path), expected) << path;
  }
  // Each section's branch leads back to the same section.
  for (D d : allSidebarDestinations()) {
    EXPECT_EQ(sidebarDestinationForBranch(sidebarDestinationInfo(d).branch), d);
  }
}

TEST(SidebarDestination, OperatorInitials) {
  // Takes the first letters of the first and last words, so "ana de souza" gives "AS" and skips
  // the middle word. A single word gives one letter, and blank or undecodable names give a
  // question mark. Upper-casing must also work beyond ASCII.
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {std::nullopt, "?"},
      {"", "?"},
      {" \t\n ", "?"},
      {"maria", "M"},
      {"  ana   de   souza  ", "AS"},
      {"joão silva", "JS"},
      {"élvio ömer", "ÉÖ"},
      // A letter written with a combining accent stays one character.
      {"e\xCC\x81rica lima", "E\xCC\x81L"},
      {"ñandu", "Ñ"},
      {"x\xC3", "?"},  // not UTF-8
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(operatorInitials(name), expected) << name.value_or("<none>");
  }
}

TEST(SidebarDestination, InboxBadge) {
  // Zero and negative counts show no badge, and 99 is the last number written out.
  const std::pair<std::int64_t, std::optional<std::string>> cases[] = {
      {-1, std::nullopt}, {0, std::nullopt}, {1, "1"},      {7, "7"},
      {99, "99"},         {100, "99+"},      {5000, "99+"},
  };
  for (const auto& [waiting, expected] : cases) {
    EXPECT_EQ(inboxBadgeText(waiting), expected) << waiting;
  }
}

}  // namespace
}  // namespace sidebar_destination_test
}  // namespace pdv
