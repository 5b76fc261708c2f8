/*
 * Turns a message into styled spans, plain text or link pieces. parse cuts out the code blocks and
 * passes the rest to splitLines, which builds the lines and has formatInline turn markers into
 * runs with flags. Links are not stored in the runs: formatInline only steps over them so that
 * their characters are not read as markers, and linkSegments finds them again when whatsAppSpans
 * makes its output. TextScan gives both passes the same rule for where an address ends. Segments
 * are views, so the UTF-16 text they were cut from must outlive them.
 */
#include "core/inbox/whatsapp_text.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <memory>

#include "core/inbox/utf16_text.h"
#include "core/inbox/web_address.h"

namespace pdv {

namespace {

constexpr std::size_t kMaxFormattedLine = 4096;
constexpr std::size_t kMaxAddress = 2048;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool isWhitespace(char16_t c) {
  return (c >= 9 && c <= 13) || c == 32 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000 || c == 0xFEFF;
}

// Code units above 127 whose lower-case form differs from their upper-case
// form (full case mappings: "ß" upper-cases to "SS"). Built once.
const std::bitset<65536>& casedUnits() {
  static const auto table = [] {
    auto bits = std::make_unique<std::bitset<65536>>();
    // The counter is wider than 16 bits because a char16_t would wrap to 0 and never reach 65536.
    // Surrogates are skipped, as half a pair is no character that could be converted; they thus
    // count as non-word characters.
    for (char32_t unit = 128; unit < 65536; ++unit) {
      if ((unit >= 0xD800 && unit <= 0xDFFF) || isWhitespace(static_cast<char16_t>(unit))) {
        continue;
      }
      char utf8[8] = {};
      const gint length = g_unichar_to_utf8(static_cast<gunichar>(unit), utf8);
      gchar* upper = g_utf8_strup(utf8, length);
      gchar* lower = g_utf8_strdown(utf8, length);
      (*bits)[unit] = g_strcmp0(upper, lower) != 0;
      g_free(upper);
      g_free(lower);
    }
    return bits;
  }();
  return *table;
}

// Beyond ASCII only letters with two cases count. "é" is a word character, but a letter of a
// script without case is not, so a marker directly after one can still open a span.
bool isWordChar(char16_t c) {
  if (c < 128) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
           c == u'_';
  }
  return casedUnits()[c];
}

bool isLinkEndPunctuation(char16_t c) {
  return std::u16string_view(u".,;:!?)]}\"'*_~").find(c) != std::u16string_view::npos;
}

bool isSpanMarker(char16_t c) {
  return c == u'*' || c == u'_' || c == u'~';
}

// What one text offers the scanners, computed on first need: where each
// run of non-white characters ends, where addresses end after the
// punctuation is cut, and the closers of the span markers. Finding an
// address at a position is then constant work plus the reading of its
// authority, which ends before the next candidate's "//": the scans of one
// text stay linear.
class TextScan {
 public:
  explicit TextScan(std::u16string_view text) : text_(text) {}

  std::u16string_view text() const { return text_; }

  // The end of the web address starting at `start`, or kNone.
  std::size_t urlEnd(std::size_t start) {
    const std::size_t n = text_.size();
    if (n < start + 7) {
      return kNone;
    }
    static constexpr std::u16string_view kHttp = u"http";
    for (std::size_t k = 0; k < 4; ++k) {
      const char16_t c = text_[start + k];
      const char16_t lower = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
      if (lower != kHttp[k]) {
        return kNone;
      }
    }
    std::size_t p = start + 4;
    if (text_[p] == u's' || text_[p] == u'S') {
      ++p;
    }
    if (text_.substr(p, 3) != u"://" || p + 3 >= n || isWhitespace(text_[p + 3])) {
      return kNone;
    }
    std::size_t end = runEnd(p + 3);
    // The limit is applied to the whole run, before the closing punctuation is cut off.
    if (end - start > kMaxAddress) {
      return kNone;
    }
    end = std::max(trimmedEnd(end), p + 3);
    if (!isWebAddressWithHost(text_.substr(start, end - start))) {
      return kNone;
    }
    return end;
  }

  // The first closer of the marker at `position` beyond position + 1.
  std::size_t closerAfter(std::size_t position) {
    if (!closers_) {
      collectClosers();
    }
    const auto& list = (*closers_)[markerIndex(text_[position])];
    // The binary search relies on collectClosers adding positions in ascending order.
    const auto it = std::upper_bound(list.begin(), list.end(), position + 1);
    return it == list.end() ? kNone : *it;
  }

 private:
  static std::size_t markerIndex(char16_t marker) {
    return marker == u'*' ? 0 : marker == u'_' ? 1 : 2;
  }

  // Filled from the back, so each entry takes over its right neighbour's answer: "ab c" gives 2,
  // 2, 2, 4, 4. The extra entry for the end of the text also keeps the table from being empty once
  // built, which is how a built table is recognised.
  std::size_t runEnd(std::size_t from) {
    if (runEnds_.empty()) {
      const std::size_t n = text_.size();
      runEnds_.resize(n + 1);
      runEnds_[n] = n;
      for (std::size_t i = n; i-- > 0;) {
        runEnds_[i] = isWhitespace(text_[i]) ? i : runEnds_[i + 1];
      }
    }
    return runEnds_[from];
  }

  // `end` with the link-end punctuation before it cut off; the same for
  // every address of one run, so computed once per run.
  std::size_t trimmedEnd(std::size_t end) {
    // kNone marks an end not yet worked out. The table has one entry more than the text because an
    // address may end at the text's end.
    if (trimmed_.empty()) {
      trimmed_.assign(text_.size() + 1, kNone);
    }
    if (trimmed_[end] == kNone) {
      std::size_t cut = end;
      while (cut > 0 && isLinkEndPunctuation(text_[cut - 1])) {
        --cut;
      }
      trimmed_[end] = cut;
    }
    return trimmed_[end];
  }

  void collectClosers() {
    closers_.emplace();
    const std::size_t n = text_.size();
    std::size_t i = 0;
    while (i < n) {
      const char16_t c = text_[i];
      if (c == u'h' || c == u'H') {
        if (const std::size_t end = urlEnd(i); end != kNone) {
          i = end;
          continue;
        }
      }
      if (i > 0 && isSpanMarker(c) && !isWhitespace(text_[i - 1]) &&
          (i == n - 1 || !isWordChar(text_[i + 1]))) {
        (*closers_)[markerIndex(c)].push_back(i);
      }
      ++i;
    }
  }

  std::u16string_view text_;
  std::vector<std::size_t> runEnds_;
  std::vector<std::size_t> trimmed_;
  std::optional<std::array<std::vector<std::size_t>, 3>> closers_;
};

struct Flags {
  bool bold = false;
  bool italic = false;
  bool strike = false;
  bool mono = false;
  bool raw = false;
};

struct Run {
  std::u16string text;
  Flags flags;
};

struct Line {
  bool quote = false;
  std::vector<Run> runs;
};

// Something non-white must follow and no word character may precede, so the signs in "2*3*4" open
// nothing.
bool canOpen(std::u16string_view text, std::size_t i) {
  return i + 1 < text.size() && !isWhitespace(text[i + 1]) && (i == 0 || !isWordChar(text[i - 1]));
}

// Appends runs in text order and calls itself for the inside of a span, adding to the flags
// already set: "*a _b_*" gives "a " in bold and "b" in bold italic. A marker without a closer goes
// into the buffer as ordinary text.
void formatInline(std::u16string_view text, std::vector<Run>& runs, Flags flags) {
  TextScan scan(text);
  std::u16string buffer;
  const auto flush = [&] {
    if (!buffer.empty()) {
      runs.push_back(Run{std::move(buffer), flags});
      // A moved-from string has unspecified contents, so it must be cleared before it collects
      // again.
      buffer.clear();
    }
  };
  const std::size_t lastBacktick = text.rfind(u'`');
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const char16_t c = text[i];
    if (c == u'h' || c == u'H') {
      if (const std::size_t end = scan.urlEnd(i); end != kNone) {
        buffer.append(text.substr(i, end - i));
        i = end;
        continue;
      }
    }
    const bool backtick = c == u'`';
    if ((backtick || isSpanMarker(c)) && canOpen(text, i)) {
      std::size_t closer = kNone;
      if (backtick) {
        // Knowing the last backtick spares a search that could find nothing.
        if (lastBacktick != std::u16string_view::npos && lastBacktick > i) {
          closer = text.find(u'`', i + 1);
        }
      } else {
        closer = scan.closerAfter(i);
      }
      if (closer != kNone && closer > i + 1) {
        // The text before the span must be stored first, or the runs would change order.
        flush();
        const std::u16string_view inner = text.substr(i + 1, closer - i - 1);
        if (backtick) {
          Flags mono = flags;
          mono.mono = true;
          // Monospace text is taken as it stands; markers inside it are not read.
          runs.push_back(Run{std::u16string(inner), mono});
        } else {
          Flags nested = flags;
          nested.bold = nested.bold || c == u'*';
          nested.italic = nested.italic || c == u'_';
          nested.strike = nested.strike || c == u'~';
          formatInline(inner, runs, nested);
        }
        i = closer + 1;
        continue;
      }
    }
    buffer += c;
    ++i;
  }
  flush();
}

// A piece of text outside code blocks: the first part continues the last
// line, every line feed starts a new one.
void splitLines(std::u16string_view piece, std::vector<Line>& lines) {
  bool first = true;
  while (true) {
    const std::size_t feed = piece.find(u'\n');
    std::u16string_view part = piece.substr(0, feed);
    if (!first) {
      lines.emplace_back();
    }
    first = false;
    Line& line = lines.back();
    if (!part.empty()) {
      // A line that already holds a code block cannot become a quote, because "> " is then not at
      // its beginning.
      if (line.runs.empty() && !line.quote && part.starts_with(u"> ")) {
        line.quote = true;
        part.remove_prefix(2);
      }
      if (part.size() <= kMaxFormattedLine) {
        formatInline(part, line.runs, Flags{});
      } else {
        // The raw flag also makes whatsAppSpans leave out the search for links.
        line.runs.push_back(Run{std::u16string(part), Flags{.raw = true}});
      }
    }
    if (feed == std::u16string_view::npos) {
      return;
    }
    piece.remove_prefix(feed + 1);
  }
}

// "a```b\nc```d" becomes a single line with the runs "a", "b\nc" and "d": a line feed inside a
// code block stays in its run. A block that is unclosed or empty ends the search, and the rest is
// treated as ordinary text.
std::vector<Line> parse(std::u16string_view text) {
  std::vector<Line> lines(1);
  std::size_t p = 0;
  while (true) {
    const std::size_t open = text.find(u"```", p);
    const std::size_t close =
        open == std::u16string_view::npos ? open : text.find(u"```", open + 3);
    if (close == std::u16string_view::npos || close == open + 3) {
      splitLines(text.substr(p), lines);
      return lines;
    }
    splitLines(text.substr(p, open - p), lines);
    lines.back().runs.push_back(
        Run{std::u16string(text.substr(open + 3, close - open - 3)), Flags{.mono = true}});
    p = close + 3;
  }
}

struct Segment {
  std::u16string_view text;
  std::optional<std::string> uri;
};

// `cut` is where the text not yet handed out begins. It is emitted before the next address or at
// the end, so the pieces joined give the input again.
std::vector<Segment> linkSegments(std::u16string_view text) {
  std::vector<Segment> out;
  TextScan scan(text);
  std::size_t cut = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == u'h' || text[i] == u'H') {
      if (const std::size_t end = scan.urlEnd(i); end != kNone) {
        if (i > cut) {
          out.push_back(Segment{text.substr(cut, i - cut), std::nullopt});
        }
        const std::u16string_view address = text.substr(i, end - i);
        // The result can be dereferenced unchecked: urlEnd returned this end only after split had
        // accepted the same characters, and parseWebAddress fails on nothing else.
        out.push_back(Segment{address, parseWebAddress(address)->uri});
        i = cut = end;
        continue;
      }
    }
    ++i;
  }
  if (cut < text.size()) {
    out.push_back(Segment{text.substr(cut), std::nullopt});
  }
  return out;
}

WhatsAppSpan spanOf(std::string text, InboxTextStyle style = {}) {
  WhatsAppSpan span;
  span.text = std::move(text);
  span.style = std::move(style);
  return span;
}

InboxTextStyle styleFor(const Flags& flags) {
  InboxTextStyle style;
  if (flags.bold) {
    style.fontWeight = 700;
  }
  if (flags.italic) {
    style.italic = true;
  }
  if (flags.strike) {
    style.decoration = kDecorationLineThrough;
  }
  if (flags.mono) {
    style.fontFamily = "monospace";
    style.fontFamilyFallback = {"Consolas", "Menlo", "Courier New"};
  }
  return style;
}

}  // namespace

// An empty fallback list counts as not set, so `other` cannot clear the list.
InboxTextStyle InboxTextStyle::merge(const InboxTextStyle& other) const {
  InboxTextStyle out = *this;
  if (other.fontWeight) {
    out.fontWeight = other.fontWeight;
  }
  if (other.italic) {
    out.italic = other.italic;
  }
  if (other.decoration) {
    out.decoration = other.decoration;
  }
  if (other.fontFamily) {
    out.fontFamily = other.fontFamily;
  }
  if (!other.fontFamilyFallback.empty()) {
    out.fontFamilyFallback = other.fontFamilyFallback;
  }
  if (other.color) {
    out.color = other.color;
  }
  return out;
}

std::vector<WhatsAppSpan> whatsAppSpans(std::string_view text, const InboxTextStyle& linkStyle,
                                        const InboxLinkTapFactory& onLink,
                                        const InboxTextStyle& quoteMarkStyle) {
  const std::u16string wide = toUtf16(text);
  const std::vector<Line> lines = parse(wide);
  std::vector<WhatsAppSpan> spans;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    if (l > 0) {
      spans.push_back(spanOf("\n"));
    }
    if (line.quote) {
      spans.push_back(spanOf("▎ ", quoteMarkStyle));
    }
    for (const Run& run : line.runs) {
      const InboxTextStyle style = styleFor(run.flags);
      if (run.flags.mono || run.flags.raw) {
        spans.push_back(spanOf(toUtf8(run.text), style));
        continue;
      }
      for (Segment& segment : linkSegments(run.text)) {
        WhatsAppSpan span = spanOf(toUtf8(segment.text), style);
        if (segment.uri) {
          span.style = style.merge(linkStyle);
          // merge has replaced the line-through with the link's decoration, so both are combined
          // again: an underlined link gets 1 | 4 = 5. Without a link decoration the line-through
          // has survived the merge.
          if (run.flags.strike && linkStyle.decoration) {
            span.style.decoration = kDecorationLineThrough | *linkStyle.decoration;
          }
          // The factory needs the address, so it must run before `uri` is moved into the span.
          // Without a factory the link keeps its look but has no tap action.
          span.onTap = onLink ? onLink(*segment.uri) : nullptr;
          span.link = std::move(segment.uri);
          span.handCursor = true;
        }
        spans.push_back(std::move(span));
      }
    }
  }
  return spans;
}

// Links stay as written, not in their percent-encoded form.
std::string whatsAppPlain(std::string_view text) {
  const std::u16string wide = toUtf16(text);
  std::u16string out;
  bool first = true;
  for (const Line& line : parse(wide)) {
    if (!first) {
      out += u'\n';
    }
    first = false;
    for (const Run& run : line.runs) {
      out += run.text;
    }
  }
  return toUtf8(out);
}

std::vector<InboxLinkSegment> inboxLinkSegments(std::string_view text) {
  const std::u16string wide = toUtf16(text);
  std::vector<InboxLinkSegment> out;
  for (Segment& segment : linkSegments(wide)) {
    out.push_back(InboxLinkSegment{toUtf8(segment.text), std::move(segment.uri)});
  }
  return out;
}

}  // namespace pdv
