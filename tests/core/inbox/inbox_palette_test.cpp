// The inbox palette, the avatar colour hash and the photo address rule.
#include "core/inbox/inbox_palette.h"

#include <gtest/gtest.h>

namespace pdv {
namespace inbox_palette_test {
namespace {

// forTheme(true) selects the dark palette. The selected tile uses the same accent in both themes
// and differs only in its second value, 10 against 18.
TEST(InboxPaletteTest, LightAndDark) {
  const InboxPalette light = InboxPalette::forTheme(false);
  const InboxPalette dark = InboxPalette::forTheme(true);
  EXPECT_EQ(light, InboxPalette::light());
  EXPECT_EQ(dark, InboxPalette::dark());
  EXPECT_EQ(light.wall, 0xFFEFEAE2u);
  EXPECT_EQ(dark.wall, 0xFF0B141Au);
  EXPECT_EQ(light.incomingBubble, 0xFFFFFFFFu);
  EXPECT_EQ(dark.accent, 0xFFC4B5FDu);
  EXPECT_EQ(light.selectedTile, (TranslucentColor{AppPalette::accent, 10}));
  EXPECT_EQ(dark.selectedTile, (TranslucentColor{AppPalette::accent, 18}));
  EXPECT_EQ(dark.alertInk, 0xFFFCA5A5u);
}

// The colour depends on the key alone, so a conversation keeps it between runs. Different keys may
// share one: "a" and the long sentence both give 0xFF0F766E. An empty key is valid and has a
// colour too.
TEST(InboxPaletteTest, AvatarColourFollowsTheKeysCodeUnits) {
  const struct {
    const char* key;
    Argb background;
  } cases[] = {
      {"", 0xFF7C3AED},
      {"a", 0xFF0F766E},
      {"ab", 0xFFBE185D},
      {"conv-demo-maria", 0xFF4D7C0F},
      // Non-ASCII counts by UTF-16 code unit (the emoji is two), and the
      // hash stays within 31 bits however long the key.
      {"Conversa com ação 😀 e muito texto para estourar", 0xFF0F766E},
  };
  for (const auto& c : cases) {
    const InboxAvatarColor color = InboxPalette::avatarFor(c.key);
    EXPECT_EQ(color.background, c.background) << c.key;
    EXPECT_EQ(color.foreground, 0xFFFFFFFFu) << c.key;
  }
}

// An address loads only with an http or https scheme in either case, then "//", a host that is not
// empty, and a numeric port if one is given. A bracketed IPv6 host passes. Relative paths and
// data: addresses are refused.
TEST(InboxPaletteTest, LoadableAvatarAddresses) {
  const struct {
    const char* url;
    bool loadable;
  } cases[] = {
      {"https://cdn.example.com/a.jpg", true},
      {"HTTP://cdn.example.com/a.jpg", true},
      {"https://[2001:db8::1]/a.jpg", true},
      {"ftp://cdn.example.com/a.jpg", false},
      {"/avatars/a.jpg", false},
      {"https:cdn.example.com/a.jpg", false},
      {"https:///a.jpg", false},
      {"https://cdn.example.com:x/a.jpg", false},
      {"data:image/png;base64,AAAA", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(inboxIsLoadableAvatarUrl(c.url), c.loadable) << c.url;
  }
}

}  // namespace
}  // namespace inbox_palette_test
}  // namespace pdv
