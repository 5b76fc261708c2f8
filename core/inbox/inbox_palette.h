#pragma once

#include <array>
#include <string_view>

#include "core/theme/app_palette.h"

namespace pdv {

// The background and foreground of a conversation's initials.
struct InboxAvatarColor {
  Argb background;
  Argb foreground;

  friend bool operator==(const InboxAvatarColor&, const InboxAvatarColor&) = default;
};

// The inbox's own colours, in a light and a dark version. A plain value,
// made anew on each call.
struct InboxPalette {
  Argb wall;
  Argb incomingBubble;
  Argb outgoingBubble;
  Argb ink;
  Argb muted;
  Argb accent;
  Argb chip;
  Argb chipInk;
  // The theme's primary colour, translucent.
  TranslucentColor selectedTile;
  Argb alert;
  Argb alertInk;

  // The prominent actions and counters, the same in both themes.
  static constexpr Argb kActionColor = 0xFF7C3AED;
  static constexpr Argb kOnActionColor = AppPalette::white;
  static constexpr std::array<Argb, 6> kAvatarColors{0xFF7C3AED, 0xFF0F766E, 0xFFB45309,
                                                     0xFFBE185D, 0xFF1D4ED8, 0xFF4D7C0F};

  static InboxPalette light();
  static InboxPalette dark();
  static InboxPalette forTheme(bool dark) { return dark ? InboxPalette::dark() : light(); }

  // The colour of a conversation's initials: a 31-multiplier hash of the
  // key's UTF-16 code units, kept to 31 bits, picks one of six colours.
  static InboxAvatarColor avatarFor(std::string_view key);

  friend bool operator==(const InboxPalette&, const InboxPalette&) = default;
};

// Whether a customer photo address can be loaded: an http or https URI with
// an authority part.
bool inboxIsLoadableAvatarUrl(std::string_view text);

}  // namespace pdv
