#pragma once
// WhatsApp's light markup in inbox messages: code blocks between three
// backticks, quoted lines beginning with "> ", inline spans marked with "*"
// (bold), "_" (italic), "~" (struck through) and "`" (monospace), and web
// links (http and https addresses). Pure functions: no state, no I/O.
//
// Positions and lengths are counted in UTF-16 code units, and characters are
// examined one code unit at a time, like the other ends of the
// conversation. Lines longer than 4096 code units are shown as written, and
// no address longer than 2048 code units is recognised, so every input is
// formatted in linear time.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/theme/app_palette.h"

namespace pdv {

// Decorations of a text part, combinable.
enum TextDecoration : unsigned {
  kDecorationNone = 0,
  kDecorationUnderline = 1,
  kDecorationOverline = 2,
  kDecorationLineThrough = 4,
};

// A text style that inherits from the surrounding text whatever it does not
// set.
struct InboxTextStyle {
  std::optional<int> fontWeight;
  std::optional<bool> italic;
  // A set of TextDecoration bits.
  std::optional<unsigned> decoration;
  std::optional<std::string> fontFamily;
  std::vector<std::string> fontFamilyFallback;
  std::optional<Argb> color;

  // This style with every value `other` sets taken from `other` (a
  // decoration replaces the whole set).
  InboxTextStyle merge(const InboxTextStyle& other) const;

  friend bool operator==(const InboxTextStyle&, const InboxTextStyle&) = default;
};

// One styled part of a formatted message.
struct WhatsAppSpan {
  std::string text;
  InboxTextStyle style;
  // The address of a link part.
  std::optional<std::string> link;
  // What a tap on a link part does (made by the caller's onLink).
  std::function<void()> onTap;
  // A link shows the hand-shaped pointer; other parts leave the pointer to
  // the surrounding text.
  bool handCursor = false;
};

// Makes the tap handler of one link from its address.
using InboxLinkTapFactory = std::function<std::function<void()>(const std::string& uri)>;

// The parts of a message for display: line feeds between lines, "▎ " in
// `quoteMarkStyle` before a quoted line, spans styled, links in `linkStyle`
// (a struck link keeps the line-through beside the link's own decoration).
std::vector<WhatsAppSpan> whatsAppSpans(std::string_view text, const InboxTextStyle& linkStyle,
                                        const InboxLinkTapFactory& onLink,
                                        const InboxTextStyle& quoteMarkStyle);

// The text without quote marks, code-block markers and the markers of
// recognised spans (markers that were not recognised stay).
std::string whatsAppPlain(std::string_view text);

// A piece of text; `uri` is present for a link.
struct InboxLinkSegment {
  std::string text;
  std::optional<std::string> uri;

  friend bool operator==(const InboxLinkSegment&, const InboxLinkSegment&) = default;
};

// The text cut into plain pieces and links, in order.
std::vector<InboxLinkSegment> inboxLinkSegments(std::string_view text);

}  // namespace pdv
