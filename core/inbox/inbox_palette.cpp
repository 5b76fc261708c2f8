/*
 * Supplies the inbox colours for both themes, picks a repeatable avatar colour from a key and
 * decides whether a photo address is worth loading. Nothing is cached or shared between calls.
 */
#include "core/inbox/inbox_palette.h"

#include <cstdint>

#include "core/inbox/utf16_text.h"
#include "core/inbox/web_address.h"

namespace pdv {

InboxPalette InboxPalette::light() {
  return InboxPalette{
      .wall = 0xFFEFEAE2,
      .incomingBubble = AppPalette::white,
      .outgoingBubble = 0xFFD9FDD3,
      .ink = 0xFF111B21,
      .muted = 0xFF54656F,
      .accent = 0xFF5B3FD9,
      .chip = AppPalette::white,
      .chipInk = 0xFF54656F,
      .selectedTile = {AppPalette::accent, 10},
      .alert = 0xFFFEE2E2,
      .alertInk = 0xFF991B1B,
  };
}

InboxPalette InboxPalette::dark() {
  return InboxPalette{
      .wall = 0xFF0B141A,
      .incomingBubble = 0xFF202C33,
      .outgoingBubble = 0xFF144D37,
      .ink = 0xFFE9EDEF,
      .muted = 0xFFAEBAC1,
      .accent = 0xFFC4B5FD,
      .chip = 0xFF182229,
      .chipInk = 0xFFAEBAC1,
      .selectedTile = {AppPalette::accent, 18},
      .alert = 0xFF450A0A,
      .alertInk = 0xFFFCA5A5,
  };
}

// For "ab" the hash goes 97, then 97 * 31 + 98 = 3105, and 3105 % 6 = 3 picks 0xFFBE185D. An empty
// key gets the first colour. Reordering or resizing kAvatarColors changes the colours of existing
// conversations.
InboxAvatarColor InboxPalette::avatarFor(std::string_view key) {
  std::uint32_t h = 0;
  for (const char16_t unit : toUtf16(key)) {
    // Unsigned wrap-around does not disturb the low 31 bits that the mask keeps.
    h = (h * 31 + unit) & 0x7FFFFFFFu;
  }
  return InboxAvatarColor{kAvatarColors[h % kAvatarColors.size()], AppPalette::white};
}

bool inboxIsLoadableAvatarUrl(std::string_view text) {
  if (text.empty()) {
    return false;
  }
  const auto address = parseWebAddress(toUtf16(text));
  return address && address->hasAuthority && !address->host.empty() &&
         (address->scheme == u"http" || address->scheme == u"https");
}

}  // namespace pdv
