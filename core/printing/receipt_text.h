#pragma once
// Text rules of printed documents: making text safe for a single-byte
// printer, wrapping and two-column rows for a fixed number of characters per
// line, and the money, date, phone, CNPJ, order-type, payment and name texts
// that receipts and kitchen tickets print.
//
// Texts are UTF-8; every width and length counts characters (code points).
// After latin1Safe or printable each character is in U+0000..U+00FF, which
// is one printed column.

#include <date/date.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pdv {

struct OrderProduct;

class ReceiptText {
 public:
  ReceiptText() = delete;

  // A wall-clock time of the store; callers convert instants first.
  using LocalTime = date::local_time<std::chrono::microseconds>;

  inline static constexpr std::string_view kDefaultMessage = "Obrigado, {nome}! Bom apetite :)";
  inline static constexpr std::size_t kMessageMaxLength = 120;

  // Characters in the text.
  static std::size_t length(std::string_view text);

  // Every character in U+0000..U+00FF: the no-break space becomes a space,
  // the acute accent and the right single quote an apostrophe, the right
  // guillemet a quotation mark, the bullet a full stop, anything else above
  // U+00FF (and invalid UTF-8) a question mark.
  static std::string latin1Safe(std::string_view text);
  // Only printable Latin-1: typographic quotes, dashes, the bullet and the
  // ellipsis become their ASCII forms, tabs and line breaks spaces; control
  // characters, the soft hyphen, emoji and the rest are dropped.
  static std::string printable(std::optional<std::string_view> text);

  // Words of the trimmed text packed into lines of at most `width`
  // characters. The first line keeps the text's leading spaces, later lines
  // start with `indent` spaces (both limited to half the width); a word
  // longer than the width is cut hard. A blank text gives no line.
  static std::vector<std::string> wrap(std::string_view text, int width, int indent = 0);

  struct Continued {
    std::string first;              // what fits after the used columns
    std::vector<std::string> rest;  // the following lines, indented
  };
  // The text laid out after `used` columns already taken on the first line
  // (a label, a tag). When not even the first word fits there, `first` is
  // empty and the whole text goes on the following lines.
  static Continued wrapAfter(std::string_view text, int width, int used);

  struct RowLayout {
    int indent = 0;
    bool leaders = false;  // dots between the texts, when there is room
  };
  // A left text wrapped in its column and a right text flush right on the
  // first line. Both fill width - 1 columns: the last column stays blank.
  // A right text that leaves less than 4 columns gets a 4-column left column
  // anyway, and the line runs longer than the width.
  static std::vector<std::string> row(std::string_view left, std::string_view right, int width,
                                      RowLayout layout);
  static std::vector<std::string> row(std::string_view left, std::string_view right, int width) {
    return row(left, right, width, RowLayout{});
  }

  // Centred with spaces on both sides; a text at least `width` long is kept.
  static std::string center(std::string_view text, int width);

  // Reais with "." between thousands and "," before two cent digits, "-" in
  // front of a negative amount, no currency sign: 120000000 → "1.200.000,00".
  static std::string money(std::int64_t cents);

  // A filled name, trimmed; otherwise the name of the payment type (wire
  // text), "Outro" for one not known.
  static std::string paymentName(std::optional<std::string_view> name, std::string_view type);
  // The order type (wire text) in capitals: "MESA 4", "COMANDA A1",
  // "PEDIDO" for one not known.
  static std::string typeLabel(std::string_view type, std::optional<std::int64_t> tableNumber,
                               std::optional<std::string_view> commandCode);

  // "(11) 98765-4321" or "(11) 3456-7890", the country code 55 dropped; a
  // number of another length is returned trimmed.
  static std::string phone(std::optional<std::string_view> text);
  // "12.345.678/0001-90" from 14 digits, "12.ABC.345/01DE-35" from a CNPJ
  // with letters (in either case); anything else trimmed.
  static std::string cnpj(std::optional<std::string_view> text);
  // "City/ST", the city alone without a state, none without a city.
  static std::optional<std::string> cityState(std::optional<std::string_view> city,
                                              std::optional<std::string_view> state);

  // The filled texts, trimmed, joined with the separator.
  static std::string join(std::string_view separator,
                          std::span<const std::optional<std::string_view>> texts);
  static std::string join(std::string_view separator,
                          std::initializer_list<std::optional<std::string_view>> texts);
  // The first filled text, trimmed.
  static std::optional<std::string> firstFilled(
      std::span<const std::optional<std::string_view>> texts);
  static std::optional<std::string> firstFilled(
      std::initializer_list<std::optional<std::string_view>> texts);

  // The product's printed name: the parent product's name followed by the
  // variation ("Pizza Grande"), or whichever of the two there is.
  static std::string receiptName(const OrderProduct& product);

  // "AGENDADO 05/03 19:00", with " às 19:30" when the window has an end
  // after its start.
  static std::string schedule(LocalTime start, LocalTime end);
  // "05/03 19:00".
  static std::string stamp(LocalTime t);
  // "19:00".
  static std::string time(LocalTime t);

  // The text in capitals: ASCII and Latin-1 letters ("ação" → "AÇÃO");
  // characters beyond Latin-1 are left as they are.
  static std::string capitals(std::string_view text);

  // "- - -": count characters, hyphen first, no trailing blank.
  static std::string dashes(int count);

  // The first word that holds a letter, stripped to its letters' span, with
  // only its initial in capitals; none when no word holds a letter.
  static std::optional<std::string> firstName(std::optional<std::string_view> name);
  // The closing-message template to print: printable, trimmed, at most 120
  // characters, the default one when nothing is left.
  static std::string messageTemplate(std::optional<std::string_view> text);
  // The template with every "{nome}" (any case) replaced by the customer's
  // first name; none when the name has no first name to print.
  static std::optional<std::string> customerMessage(std::optional<std::string_view> tmpl,
                                                    std::optional<std::string_view> customerName);
};

}  // namespace pdv
