// Message formatting: spans, quotes, code, links, the plain preview.
#include "core/inbox/whatsapp_text.h"

#include <gtest/gtest.h>

#include <string>

namespace pdv {
namespace whatsapp_text_test {
namespace {

// One part as "text{w700,i,s,u,m,q -> uri}"; parts joined by "|".
std::string describe(const std::vector<WhatsAppSpan>& spans) {
  // Text without marks is printed bare, so an expected string shows braces only where a style or
  // link applies.
  std::string out;
  for (const WhatsAppSpan& span : spans) {
    if (!out.empty()) {
      out += "|";
    }
    out += span.text;
    std::vector<std::string> marks;
    const InboxTextStyle& s = span.style;
    // Weight 900 belongs to kQuoteMark here and must be tested before the general weight branch,
    // or the quote mark would print as "w900" instead of "q".
    if (s.fontWeight == 900) {
      marks.push_back("q");  // the quote mark's style
    } else if (s.fontWeight) {
      marks.push_back("w" + std::to_string(*s.fontWeight));
    }
    // Comparing the optional with true makes an unset value count as not italic.
    if (s.italic == true) {
      marks.push_back("i");
    }
    // Decorations are bit flags, so a struck link carries two at once and prints "s,u". An unset
    // decoration reads as none.
    const unsigned decoration = s.decoration.value_or(kDecorationNone);
    if (decoration & kDecorationLineThrough) {
      marks.push_back("s");
    }
    if (decoration & kDecorationUnderline) {
      marks.push_back("u");
    }
    if (s.fontFamily == "monospace") {
      marks.push_back("m");
    }
    std::string joined;
    for (const auto& mark : marks) {
      joined += (joined.empty() ? "" : ",") + mark;
    }
    // These checks run for each span of every table below: a link has the hand cursor and keeps
    // the link colour even inside bold or struck text, and plain text never has the cursor.
    if (span.link) {
      joined += " -> " + *span.link;
      EXPECT_TRUE(span.handCursor) << span.text;
      EXPECT_EQ(span.style.color, 0xFF5B3FD9u) << span.text;
    } else {
      EXPECT_FALSE(span.handCursor) << span.text;
    }
    if (!joined.empty()) {
      out += "{" + joined + "}";
    }
  }
  return out;
}

// The underline set here is what makes describe print "u" for links, and the colour is the one it
// checks.
const InboxTextStyle kLinkStyle = [] {
  InboxTextStyle style;
  style.decoration = kDecorationUnderline;
  style.color = 0xFF5B3FD9;
  return style;
}();
// 900 differs from the 700 of bold text, which is how describe tells the quote mark from a bold
// span.
const InboxTextStyle kQuoteMark = [] {
  InboxTextStyle style;
  style.fontWeight = 900;
  return style;
}();

// No tap factory is passed, yet describe still expects the hand cursor on links, so the cursor
// must not depend on a tap handler being there.
std::string spans(std::string_view text) {
  return describe(whatsAppSpans(text, kLinkStyle, nullptr, kQuoteMark));
}

// A marker opens only if no letter or digit stands before it and no space follows, and closes only
// if no space stands before it. That keeps "2*3*4" and "ação*x*" literal, the latter because the
// non-ASCII word counts as letters too. Nested markers add their styles up, while text between
// backticks keeps its markers as characters.
TEST(WhatsAppSpansTest, InlineMarkers) {
  const struct {
    const char* text;
    const char* parts;
  } cases[] = {
      {"*negrito*", "negrito{w700}"},
      {"um _itálico_ e ~riscado~", "um |itálico{i}| e |riscado{s}"},
      {"2*3*4", "2*3*4"},
      {"variavel_com_sublinhado", "variavel_com_sublinhado"},
      {"* não abre*", "* não abre*"},
      {"*não fecha *", "*não fecha *"},
      {"** e __", "** e __"},
      {"*fora _dentro_ fora*", "fora {w700}|dentro{w700,i}| fora{w700}"},
      {"`*cru* _também_`", "*cru* _também_{m}"},
      {"*a* *b*", "a{w700}| |b{w700}"},
      {"ação*x*", "ação*x*"},
      {"(*ok*)", "(|ok{w700}|)"},
      {"*ç*", "ç{w700}"},
      {"~*_tudo_*~", "tudo{w700,i,s}"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(spans(c.text), c.parts) << c.text;
  }
}

// Each newline is a span of its own. A quote needs "> " at the start of a line and only one level
// is taken, so the second ">" of "> > duas vezes" stays as text. A code block may cross lines, and
// an empty or unclosed one stays literal. Text right after a closing fence is not at a line start,
// so "> não" there is no quote.
TEST(WhatsAppSpansTest, LinesQuotesAndCodeBlocks) {
  const struct {
    const char* text;
    const char* parts;
  } cases[] = {
      {"a\nb", "a|\n|b"},
      {"a\n\nb", "a|\n|\n|b"},
      {"> citado", "▎ {q}|citado"},
      {"> > duas vezes", "▎ {q}|> duas vezes"},
      {">colado", ">colado"},
      {"oi\n> *citado*", "oi|\n|▎ {q}|citado{w700}"},
      {"```linha 1\nlinha 2```", "linha 1\nlinha 2{m}"},
      {"antes ```*x*``` depois", "antes |*x*{m}| depois"},
      {"``````", "``````"},
      {"```nunca fechado", "```nunca fechado"},
      {"```a```\n> não é citação? é sim", "a{m}|\n|▎ {q}|não é citação? é sim"},
      {"```a```> não", "a{m}|> não"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(spans(c.text), c.parts) << c.text;
  }
}

// The shown text stays as typed while the address is normalised: the scheme becomes lower case and
// "ç" turns into its UTF-8 bytes, %C3%A7. A full stop or closing bracket at the end stays outside
// the link, and underscores inside it do not start italics. A missing host, an unclosed "[" or a
// port that is not a number leaves plain text.
TEST(WhatsAppSpansTest, Links) {
  const struct {
    std::string text;
    std::string parts;
  } cases[] = {
      {"veja http://x.com.", "veja |http://x.com{u -> http://x.com}|."},
      {"(https://x.com/a)", "(|https://x.com/a{u -> https://x.com/a}|)"},
      {"HTTPS://X.COM/A", "HTTPS://X.COM/A{u -> https://X.COM/A}"},
      {"vejahttp://a.b", "veja|http://a.b{u -> http://a.b}"},
      {"http:// x", "http:// x"},
      {"fim https://", "fim https://"},
      {"*https://x.com/a_b_c*", "https://x.com/a_b_c{w700,u -> https://x.com/a_b_c}"},
      {"~http://x.com~", "http://x.com{s,u -> http://x.com}"},
      {"`http://x.com`", "http://x.com{m}"},
      {"http://x.com/ação", "http://x.com/ação{u -> http://x.com/a%C3%A7%C3%A3o}"},
      {"http://[::1]:8080/p", "http://[::1]:8080/p{u -> http://[::1]:8080/p}"},
      {"http://[::1/p", "http://[::1/p"},
      {"http://a.com:porta/", "http://a.com:porta/"},
      {"http://:80/", "http://:80/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(spans(c.text), c.parts) << c.text;
  }
}

TEST(WhatsAppSpansTest, LengthLimits) {
  const std::string base = "http://x.com/";
  // The base has 13 characters, so 2035 letters bring the address to exactly 2048, the longest
  // that still links. One more makes the whole text a single plain span.
  const std::string longest = base + std::string(2048 - base.size(), 'a');
  const auto linked = whatsAppSpans(longest, kLinkStyle, nullptr, kQuoteMark);
  ASSERT_EQ(linked.size(), 1u);
  EXPECT_EQ(linked[0].link, longest);

  const std::string tooLong = longest + "a";
  const auto plain = whatsAppSpans(tooLong, kLinkStyle, nullptr, kQuoteMark);
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0].link, std::nullopt);

  // Over 4096 code units a line is shown as written: no spans, no links.
  std::string line;
  while (line.size() < 5000) {
    line += "*a* http://x.com ";
  }
  line.resize(5000);
  // The limit applies line by line: the long first line comes back as one unstyled span, then the
  // newline, and "*b*" on the next line is still formatted.
  const auto raw = whatsAppSpans(line + "\n*b*", kLinkStyle, nullptr, kQuoteMark);
  ASSERT_EQ(raw.size(), 3u);
  EXPECT_EQ(raw[0].text, line);
  EXPECT_EQ(raw[0].style, InboxTextStyle{});
  EXPECT_EQ(raw[2].text, "b");

  // Lengths count UTF-16 code units: 4096 "ç" are 8192 bytes but one line
  // short enough to format.
  std::string cedillas;
  for (int i = 0; i < 4094; ++i) {
    cedillas += "ç";
  }
  // Two asterisks and 4094 letters make 4096 units, which is still formatted. The next check adds
  // one letter, and at 4097 the line loses its bold.
  EXPECT_EQ(
      whatsAppSpans("*" + cedillas + "*", kLinkStyle, nullptr, kQuoteMark)[0].style.fontWeight,
      700);
  EXPECT_EQ(
      whatsAppSpans("*" + cedillas + "ç*", kLinkStyle, nullptr, kQuoteMark)[0].style.fontWeight,
      std::nullopt);
}

// The factory receives the address once per link and returns the action to run on a tap. That
// action copies the address, since the reference it came from may be gone by then. The list holds
// one entry after the tap, so building the spans opens nothing.
TEST(WhatsAppSpansTest, TapsComeFromOnLink) {
  std::vector<std::string> opened;
  const InboxLinkTapFactory onLink = [&opened](const std::string& uri) {
    return [&opened, uri] { opened.push_back(uri); };
  };
  const auto parts = whatsAppSpans("a https://b.com c", kLinkStyle, onLink, kQuoteMark);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_FALSE(parts[0].onTap);
  ASSERT_TRUE(parts[1].onTap);
  parts[1].onTap();
  EXPECT_EQ(opened, std::vector<std::string>{"https://b.com"});
}

// Only markers that really format are removed: the lone asterisk and "2*3*4" stay, and asterisks
// inside backticks survive as content. Line breaks are kept, also those inside a code block.
TEST(WhatsAppPlainTest, MarkersAndQuoteMarksDisappear) {
  const struct {
    const char* text;
    const char* plain;
  } cases[] = {
      {"*negrito* _itálico_", "negrito itálico"},
      {"> citado", "citado"},
      {"a\n> b\n```c\nd```", "a\nb\nc\nd"},
      {"2*3*4 e * solto", "2*3*4 e * solto"},
      {"`*x*`", "*x*"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(whatsAppPlain(c.text), c.plain) << c.text;
  }
}

// Joining the segment texts gives back the input, and only links carry an address.
TEST(InboxLinkSegmentsTest, CutsTextAroundLinks) {
  using S = InboxLinkSegment;
  EXPECT_EQ(inboxLinkSegments("ver http://a.com, e https://b.com/x?q=1#f!"),
            (std::vector<S>{{"ver ", std::nullopt},
                            {"http://a.com", "http://a.com"},
                            {", e ", std::nullopt},
                            {"https://b.com/x?q=1#f", "https://b.com/x?q=1#f"},
                            {"!", std::nullopt}}));
  // The text keeps the characters as typed, but in the address "|" becomes %7C. The first "#"
  // starts the fragment, so only the second is escaped, as %23.
  EXPECT_EQ(inboxLinkSegments("http://a.com/x|y#1#2"),
            (std::vector<S>{{"http://a.com/x|y#1#2", "http://a.com/x%7Cy#1%232"}}));
  EXPECT_EQ(inboxLinkSegments("sem links"), (std::vector<S>{{"sem links", std::nullopt}}));
  // Empty input gives no segments at all, not one empty segment.
  EXPECT_EQ(inboxLinkSegments(""), std::vector<S>{});
  // Punctuation is cut from the end only: "http://a" alone after trimming.
  EXPECT_EQ(inboxLinkSegments("http://a).\"'"),
            (std::vector<S>{{"http://a", "http://a"}, {").\"'", std::nullopt}}));
}

}  // namespace
}  // namespace whatsapp_text_test
}  // namespace pdv
