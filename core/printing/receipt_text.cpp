/*
 * Builds the text pieces of a fixed-width receipt. Layout functions decode UTF-8 to code points
 * before measuring, so widths count characters and not bytes, and encode again on the way out;
 * wrap, wrapAfter and row all rest on wrapCodePoints. Other functions format single fields such as
 * phone, CNPJ and dates, treating absent and blank text alike. The closing message passes through
 * printable, then messageTemplate and firstName, and is joined in customerMessage. No state is
 * kept between calls.
 */
#include "core/printing/receipt_text.h"

#include <algorithm>
#include <cstdio>

#include "core/models/order/order_product.h"
#include "core/utils/currency_utils.h"
#include "core/utils/text_utils.h"
#include "core/validation/document_input.h"

namespace pdv {

namespace {

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isFilled(const std::optional<std::string_view>& text) {
  return text && !trimUnicodeSpace(*text).empty();
}

// Returns a view into the caller's buffer, so that buffer must outlive the result.
std::u32string_view trimmed(std::u32string_view text) {
  std::size_t begin = 0;
  while (begin < text.size() && isUnicodeSpace(text[begin])) {
    ++begin;
  }
  std::size_t end = text.size();
  while (end > begin && isUnicodeSpace(text[end - 1])) {
    --end;
  }
  return text.substr(begin, end - begin);
}

std::u32string spaces(std::size_t count) {
  return std::u32string(count, U' ');
}

// Greedy word wrap. Leading blanks of the text indent the first line and `indent` the following
// ones. With width 10 and indent 2, "  abc defghijkl" gives "  abc", then "  defghijk", then "
// l", because the nine-letter word does not fit in the eight columns left. Runs of spaces between
// words shrink to one blank, and blank text gives no lines.
std::vector<std::u32string> wrapCodePoints(std::u32string_view text, int width, int indent) {
  std::vector<std::u32string> lines;
  const std::u32string_view words = trimmed(text);
  if (words.empty()) {
    return lines;
  }
  const auto w = static_cast<std::size_t>(std::max(width, 1));
  // Both indents are capped at half the width. As w is at least 1, half is smaller than w, so a
  // fresh line has room for at least one character and the cutting loop below ends.
  const std::size_t half = w / 2;
  const std::size_t continuation = std::min(static_cast<std::size_t>(std::max(indent, 0)), half);
  std::size_t lead = 0;
  // Counts plain blanks only, while trimmed() removes any Unicode space; a leading tab is dropped
  // and gives no indent.
  while (lead < text.size() && text[lead] == U' ') {
    ++lead;
  }
  std::u32string current = spaces(std::min(lead, half));
  bool holdsWord = false;
  std::size_t pos = 0;
  while (pos < words.size()) {
    std::size_t end = pos;
    while (end < words.size() && !isUnicodeSpace(words[end])) {
      ++end;
    }
    std::u32string_view word = words.substr(pos, end - pos);
    pos = end;
    while (pos < words.size() && isUnicodeSpace(words[pos])) {
      ++pos;
    }
    // The extra 1 is the blank between words, needed only when the line already holds one.
    const std::size_t candidate = current.size() + (holdsWord ? 1 : 0) + word.size();
    if (candidate > w) {
      // A line holding nothing but its indent is not emitted. An overlong first word is cut right
      // there, so no blank line comes before it.
      if (holdsWord) {
        lines.push_back(std::move(current));
        current = spaces(continuation);
      }
      // Moving to a new line may be enough; the loop cuts the word only while it is still too long
      // for the columns after the indent.
      while (current.size() + word.size() > w) {
        const std::size_t room = w - current.size();
        current.append(word.substr(0, room));
        lines.push_back(std::move(current));
        word.remove_prefix(room);
        current = spaces(continuation);
      }
      current.append(word);
    } else {
      if (holdsWord) {
        current.push_back(U' ');
      }
      current.append(word);
    }
    holdsWord = true;
  }
  if (holdsWord) {
    lines.push_back(std::move(current));
  }
  return lines;
}

std::vector<std::string> toUtf8(const std::vector<std::u32string>& lines) {
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (const auto& line : lines) {
    out.push_back(fromCodePoints(line));
  }
  return out;
}

std::string asciiDigits(std::string_view text) {
  std::string digits;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digits.push_back(c);
    }
  }
  return digits;
}

// Letters within Latin-1. The gaps at 0xD7 and 0xF7 are the multiplication and division signs.
bool isLetter(char32_t c) {
  return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0xC0 && c <= 0xD6) ||
         (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0xFF);
}

// Works for Latin-1, where the two cases lie 32 apart. "ÿ" (0xFF) stays as it is because its
// capital, U+0178, lies outside that range, and "ß" has no capital there.
char32_t upper(char32_t c) {
  if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xF6) || (c >= 0xF8 && c <= 0xFE)) {
    return c - 32;
  }
  return c;
}

char32_t lower(char32_t c) {
  if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
    return c + 32;
  }
  return c;
}

// Keeps the last two digits: 7 gives "07".
std::string twoDigits(unsigned value) {
  std::string out(2, '0');
  out[0] = static_cast<char>('0' + (value / 10) % 10);
  out[1] = static_cast<char>('0' + value % 10);
  return out;
}

// Ignores the case of ASCII letters, so "{Nome}" matches too. `at` must not exceed the text size,
// or the unsigned subtraction wraps.
bool isPlaceholderAt(std::string_view text, std::size_t at) {
  constexpr std::string_view kPlaceholder = "{nome}";
  if (text.size() - at < kPlaceholder.size()) {
    return false;
  }
  for (std::size_t i = 0; i < kPlaceholder.size(); ++i) {
    char c = text[at + i];
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c + 32);
    }
    if (c != kPlaceholder[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::size_t ReceiptText::length(std::string_view text) {
  // Counted as the encoder walks the text: a byte of broken UTF-8 is one
  // character, printed as "?".
  if (isAscii(text)) {
    return text.size();
  }
  return toCodePoints(text).size();
}

// Replaces each character by exactly one other, so the length in columns does not change. Nothing
// above U+00FF remains in the result.
std::string ReceiptText::latin1Safe(std::string_view text) {
  if (isAscii(text)) {
    return std::string(text);
  }
  std::string out;
  out.reserve(text.size());
  for (const char32_t c : toCodePoints(text)) {
    char32_t safe = c;
    if (c == 0xA0) {
      safe = U' ';
    } else if (c == 0xB4 || c == 0x2019) {
      safe = U'\'';
    } else if (c == 0xBB) {
      safe = U'"';
    } else if (c == 0x2022) {
      safe = U'.';
    } else if (c > 0xFF) {
      safe = U'?';
    }
    appendUtf8(out, safe);
  }
  return out;
}

// Unlike latin1Safe, this can change the length: an ellipsis becomes three dots, and characters no
// branch names, such as emoji and control characters, vanish. Line breaks turn into blanks, one
// per character, so "\r\n" gives two.
std::string ReceiptText::printable(std::optional<std::string_view> text) {
  std::string out;
  if (!text) {
    return out;
  }
  out.reserve(text->size());
  for (const char32_t c : toCodePoints(*text)) {
    if (c == U'\t' || c == U'\n' || c == U'\r' || c == 0xA0) {
      // The ranges skip 0xAD, 0xB4 and 0xBB. The last two get ASCII quotes further down, while the
      // soft hyphen 0xAD is dropped.
      out.push_back(' ');
    } else if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xAC) || (c >= 0xAE && c <= 0xB3) ||
               (c >= 0xB5 && c <= 0xBA) || (c >= 0xBC && c <= 0xFF)) {
      appendUtf8(out, c);
    } else if (c == 0xB4 || (c >= 0x2018 && c <= 0x201B) || c == 0x2032) {
      out.push_back('\'');
    } else if (c == 0xBB || (c >= 0x201C && c <= 0x201E) || c == 0x2033) {
      out.push_back('"');
    } else if (c == 0x2013 || c == 0x2014 || c == 0x2212) {
      out.push_back('-');
    } else if (c == 0x2022) {
      out.push_back('.');
    } else if (c == 0x2026) {
      out += "...";
    }
  }
  return out;
}

std::vector<std::string> ReceiptText::wrap(std::string_view text, int width, int indent) {
  return toUtf8(wrapCodePoints(toCodePoints(text), width, indent));
}

// Wraps text that continues a line with `used` columns already taken: `first` goes on that line,
// `rest` holds whole lines below it. With width 10 and used 4, "abc defgh" is wrapped as "xxx abc
// defgh", giving `first` "abc" and one further line, "    defgh".
ReceiptText::Continued ReceiptText::wrapAfter(std::string_view text, int width, int used) {
  const auto columns = static_cast<std::size_t>(std::max(used, 0));
  // Copied into a string because the decoded temporary that trimmed() views ends with this
  // statement.
  const std::u32string words(trimmed(toCodePoints(text)));
  Continued out;
  if (columns >= static_cast<std::size_t>(std::max(width, 1))) {
    // No room at all after the used columns: a placeholder that long would
    // itself be cut into lines of its letters, so the text starts on the
    // next line, as it does when its first word does not fit.
    const std::size_t continuation = std::min(columns, static_cast<std::size_t>(width / 2));
    // The blanks put in front are read by wrapCodePoints as the indent of the first line, so it
    // lines up with the continuation lines.
    out.rest = toUtf8(wrapCodePoints(spaces(continuation) + words, width, used));
    return out;
  }
  // Letters hold the used columns so the first word is measured after them.
  std::u32string placed(columns > 0 ? columns - 1 : 0, U'x');
  placed.push_back(U' ');
  placed += words;
  std::vector<std::u32string> lines = wrapCodePoints(placed, width, used);
  if (lines.empty()) {
    return out;
  }
  // When the first word does not fit, the front line holds just the placeholder letters, one short
  // of `columns`; `first` then stays empty and the whole text is in `rest`.
  if (lines.front().size() > columns) {
    out.first = fromCodePoints(std::u32string_view(lines.front()).substr(columns));
  }
  out.rest.reserve(lines.size() - 1);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    out.rest.push_back(fromCodePoints(lines[i]));
  }
  return out;
}

// Puts `right` beside the first line of the wrapped left text; the other lines follow below. With
// width 32 and a right text of 5, the left column is 25 wide: "Pizza" leaves a gap of 20, filled
// with a blank and 19 dots when leaders are on, then a blank and the right text.
std::vector<std::string> ReceiptText::row(std::string_view left, std::string_view right, int width,
                                          RowLayout layout) {
  const auto rightLength = static_cast<int>(length(right));
  // The left column keeps at least 4 characters however long the right text is; the right text is
  // neither wrapped nor cut.
  const int leftWidth = std::max(width - rightLength - 2, 4);
  std::vector<std::u32string> lines = wrapCodePoints(toCodePoints(left), leftWidth, layout.indent);
  // Blank left text wraps to no lines, but the right text still needs one to stand on.
  if (lines.empty()) {
    lines.emplace_back();
  }
  std::u32string& first = lines.front();
  // Measured in code points before the conversion: once in UTF-8, an accented letter would count
  // as two.
  const int gap = leftWidth - static_cast<int>(first.size());
  const bool blank = trimmed(first).empty();
  std::vector<std::string> out = toUtf8(lines);
  std::string& head = out.front();
  // A gap of 4 is the least that leaves three dots after the blank; smaller gaps are filled with
  // blanks.
  if (layout.leaders && rightLength > 0 && !blank && gap >= 4) {
    head += ' ';
    head.append(static_cast<std::size_t>(gap - 1), '.');
  } else if (gap > 0) {
    head.append(static_cast<std::size_t>(gap), ' ');
  }
  head += ' ';
  head += right;
  return out;
}

std::string ReceiptText::center(std::string_view text, int width) {
  const auto len = static_cast<int>(length(text));
  // Text as wide as the line or wider is returned uncut.
  if (len >= width) {
    return std::string(text);
  }
  const int d = width - len;
  std::string out(static_cast<std::size_t>(d / 2), ' ');
  out += text;
  // The odd blank goes to the right: 5 characters in 10 columns get 2 before and 3 after.
  out.append(static_cast<std::size_t>(d - d / 2), ' ');
  return out;
}

std::string ReceiptText::money(std::int64_t cents) {
  return CurrencyUtils::formatNumber(cents);
}

std::string ReceiptText::paymentName(std::optional<std::string_view> name, std::string_view type) {
  // A stored name wins over the type; the labels below serve only when it is absent or blank.
  if (isFilled(name)) {
    return std::string(trimUnicodeSpace(*name));
  }
  if (type == "credit_card") {
    return "Crédito";
  }
  if (type == "debit_card") {
    return "Débito";
  }
  if (type == "money") {
    return "Dinheiro";
  }
  if (type == "pix") {
    return "Pix";
  }
  if (type == "qrcode") {
    return "QR Code";
  }
  if (type == "food_voucher") {
    return "Vale Alimentação";
  }
  if (type == "meal_voucher") {
    return "Vale Refeição";
  }
  return "Outro";
}

std::string ReceiptText::typeLabel(std::string_view type, std::optional<std::int64_t> tableNumber,
                                   std::optional<std::string_view> commandCode) {
  if (type == "delivery") {
    return "ENTREGA";
  }
  if (type == "balcony") {
    return "BALCÃO";
  }
  if (type == "takeout") {
    return "PARA VIAGEM";
  }
  if (type == "table") {
    // Without a number the label is just "MESA"; a command with a blank code is treated the same
    // way below.
    return tableNumber ? "MESA " + std::to_string(*tableNumber) : "MESA";
  }
  if (type == "command") {
    return isFilled(commandCode) ? "COMANDA " + std::string(trimUnicodeSpace(*commandCode))
                                 : "COMANDA";
  }
  return "PEDIDO";
}

std::string ReceiptText::phone(std::optional<std::string_view> text) {
  if (!isFilled(text)) {
    return "";
  }
  std::string digits = asciiDigits(*text);
  // Drops the country code 55 only when 10 or 11 digits remain, so a shorter number whose area
  // code is 55 stays whole. "5511900000000" becomes "(11) 90000-0000".
  if ((digits.size() == 12 || digits.size() == 13) && digits.starts_with("55")) {
    digits.erase(0, 2);
  }
  if (digits.size() == 11) {
    return "(" + digits.substr(0, 2) + ") " + digits.substr(2, 5) + "-" + digits.substr(7);
  }
  if (digits.size() == 10) {
    return "(" + digits.substr(0, 2) + ") " + digits.substr(2, 4) + "-" + digits.substr(6);
  }
  // Any other digit count is returned as typed, apart from the outer spaces.
  return std::string(trimUnicodeSpace(*text));
}

std::string ReceiptText::cnpj(std::optional<std::string_view> text) {
  if (!isFilled(text)) {
    return "";
  }
  // Fourteen digits among any text, as always; else digits and letters, the
  // letters in upper case: a CNPJ of the new form has letters among its
  // first twelve characters.
  const std::string digits = asciiDigits(*text);
  const std::string characters = digits.size() == 14 ? digits : DocumentInput::normalized(*text);
  // The size test comes first so that end() - 2 stays inside the string. Only the form is tested,
  // the check digits are not calculated: "12345678000199" prints as "12.345.678/0001-99", and text
  // of another form is returned trimmed.
  const bool cnpj = characters.size() == 14 &&
                    std::all_of(characters.end() - 2, characters.end(),
                                [](char c) { return c >= '0' && c <= '9'; });
  if (!cnpj) {
    return std::string(trimUnicodeSpace(*text));
  }
  return characters.substr(0, 2) + "." + characters.substr(2, 3) + "." + characters.substr(5, 3) +
         "/" + characters.substr(8, 4) + "-" + characters.substr(12);
}

std::optional<std::string> ReceiptText::cityState(std::optional<std::string_view> city,
                                                  std::optional<std::string_view> state) {
  // A state alone gives nothing; the city is required.
  if (!isFilled(city)) {
    return std::nullopt;
  }
  std::string out(trimUnicodeSpace(*city));
  if (isFilled(state)) {
    out += '/';
    out += trimUnicodeSpace(*state);
  }
  return out;
}

// Blank texts are skipped together with their separator, so none is doubled or left at either end.
std::string ReceiptText::join(std::string_view separator,
                              std::span<const std::optional<std::string_view>> texts) {
  std::string out;
  bool any = false;
  for (const auto& text : texts) {
    if (!isFilled(text)) {
      continue;
    }
    if (any) {
      out += separator;
    }
    out += trimUnicodeSpace(*text);
    any = true;
  }
  return out;
}

std::string ReceiptText::join(std::string_view separator,
                              std::initializer_list<std::optional<std::string_view>> texts) {
  // The span points into the initializer list, which lives until the call returns.
  return join(separator, std::span(texts.begin(), texts.size()));
}

std::optional<std::string> ReceiptText::firstFilled(
    std::span<const std::optional<std::string_view>> texts) {
  // The order of the list is the order of preference.
  for (const auto& text : texts) {
    if (isFilled(text)) {
      return std::string(trimUnicodeSpace(*text));
    }
  }
  return std::nullopt;
}

std::optional<std::string> ReceiptText::firstFilled(
    std::initializer_list<std::optional<std::string_view>> texts) {
  return firstFilled(std::span(texts.begin(), texts.size()));
}

// Joins a base name with a variation. Parent "Pizza" and name "Calabresa" without a grid variation
// give "Pizza Calabresa". With a grid variation "Grande" the same product gives "Pizza Grande",
// and the name is not printed.
std::string ReceiptText::receiptName(const OrderProduct& product) {
  // An empty name is no name: it would only leave a stray blank.
  const auto present = [](const std::optional<std::string>& text) -> std::optional<std::string> {
    return text && !text->empty() ? text : std::nullopt;
  };
  const std::optional<std::string> parent = present(product.parentName);
  const std::optional<std::string> name = present(product.name);
  std::optional<std::string> variation = present(product.gridVariationName);
  // The product's own name stands in for a missing variation, but only below a parent with a
  // different name; otherwise it would repeat the base.
  if (!variation && parent && parent != name) {
    variation = name;
  }
  const std::optional<std::string> base = parent ? parent : name;
  if (base && variation && *base != *variation) {
    return *base + " " + *variation;
  }
  // Reached when one part is missing or both are equal; with nothing at all the result is empty.
  return base.value_or(variation.value_or(""));
}

std::string ReceiptText::time(LocalTime t) {
  // Seconds are cut off, not rounded. Subtracting the start of the day then leaves the time since
  // midnight.
  const auto minutes = date::floor<std::chrono::minutes>(t);
  const date::hh_mm_ss clock(minutes - date::floor<date::days>(minutes));
  return twoDigits(static_cast<unsigned>(clock.hours().count())) + ":" +
         twoDigits(static_cast<unsigned>(clock.minutes().count()));
}

std::string ReceiptText::stamp(LocalTime t) {
  const date::year_month_day day(date::floor<date::days>(t));
  return twoDigits(static_cast<unsigned>(day.day())) + "/" +
         twoDigits(static_cast<unsigned>(day.month())) + " " + time(t);
}

std::string ReceiptText::schedule(LocalTime start, LocalTime end) {
  std::string out = "AGENDADO " + stamp(start);
  // An end equal to or before the start is left out. A later one adds its time only, as in
  // "AGENDADO 05/03 18:00 às 19:30".
  if (end > start) {
    out += " às " + time(end);
  }
  return out;
}

std::string ReceiptText::capitals(std::string_view text) {
  std::u32string points = toCodePoints(text);
  std::transform(points.begin(), points.end(), points.begin(), upper);
  return fromCodePoints(points);
}

// A count of 7 gives "- - - -"; 6 gives "- - -", five characters, as the trailing blank is
// removed. Zero or less gives an empty string.
std::string ReceiptText::dashes(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    out.push_back(i % 2 == 0 ? '-' : ' ');
  }
  if (!out.empty() && out.back() == ' ') {
    out.pop_back();
  }
  return out;
}

// Takes the first blank-separated piece that has a letter, strips what surrounds its outer letters
// and fixes the case: "123 (MARIA) silva" gives "Maria". Characters between letters stay, so
// "ana-maria" gives "Ana-maria".
std::optional<std::string> ReceiptText::firstName(std::optional<std::string_view> name) {
  // Filtering first turns tabs and line breaks into plain blanks, the only separator searched for
  // below.
  const std::u32string text = toCodePoints(printable(name));
  std::size_t pos = 0;
  while (pos <= text.size()) {
    // find returns the largest size_t when no blank is left, and min turns that into the end of
    // the text.
    const std::size_t end = std::min(text.find(U' ', pos), text.size());
    const std::u32string_view piece = std::u32string_view(text).substr(pos, end - pos);
    const auto first = std::find_if(piece.begin(), piece.end(), isLetter);
    if (first != piece.end()) {
      // base() of the reverse iterator points just past the last letter, so the range holds at
      // least one character and front() is valid.
      const auto last = std::find_if(piece.rbegin(), piece.rend(), isLetter).base();
      std::u32string word(first, last);
      word.front() = upper(word.front());
      std::transform(word.begin() + 1, word.end(), word.begin() + 1, lower);
      return fromCodePoints(word);
    }
    pos = end + 1;
  }
  return std::nullopt;
}

std::string ReceiptText::messageTemplate(std::optional<std::string_view> text) {
  std::u32string tmpl(trimmed(toCodePoints(printable(text))));
  if (tmpl.size() > kMessageMaxLength) {
    tmpl.resize(kMessageMaxLength);
    // The cut can land after a blank. The text already starts with a non-space, so trimming again
    // shortens only the end and the new size is enough.
    tmpl.resize(trimmed(tmpl).size());
  }
  if (tmpl.empty()) {
    return std::string(kDefaultMessage);
  }
  return fromCodePoints(tmpl);
}

std::optional<std::string> ReceiptText::customerMessage(
    std::optional<std::string_view> tmpl, std::optional<std::string_view> customerName) {
  const std::optional<std::string> first = firstName(customerName);
  // Without a usable name there is no message at all, not one with a gap in it.
  if (!first) {
    return std::nullopt;
  }
  const std::string message = messageTemplate(tmpl);
  std::string out;
  out.reserve(message.size() + first->size());
  std::size_t pos = 0;
  while (pos < message.size()) {
    // Walking bytes is enough: "{" never occurs inside a multi-byte UTF-8 character. The inserted
    // name is not scanned again.
    if (message[pos] == '{' && isPlaceholderAt(message, pos)) {
      out += *first;
      // The length of "{nome}" in bytes, which must follow kPlaceholder in isPlaceholderAt.
      pos += 6;
    } else {
      out.push_back(message[pos++]);
    }
  }
  return out;
}

}  // namespace pdv
