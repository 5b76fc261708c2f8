#pragma once
// Writes the lines of one printed document (customer copy, kitchen ticket,
// table bill, test sheet) as the ESC/POS bytes of a thermal printer with a
// fixed number of characters per line.
//
// Every text handed to line, row, fitRow, reverseFitRow, reverseBar, note and
// taggedNote is first made Latin-1-safe and then encoded by the writer's code
// page. Besides the bytes, the writer records the byte range each named
// layout block produced (block), which the paper preview uses to outline the
// block being edited.
//
//   ReceiptWriter w = ReceiptWriter::forProfile(PrinterCharset::cp850(), {.cols = 48});
//   w.reset();
//   w.line("PIZZARIA", {.align = escpos::PosAlign::center, .style = {.bold = true}});
//   w.block("total", [&] { w.fitRow("TOTAL", "R$ 50,00", ReceiptWriter::sized(BlockSize::large));
//   }); RenderedReceipt receipt = std::move(w).finish();
//
// A writer only appends; it belongs to one rendering on one thread.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/bytes.h"
#include "core/printing/block_style.h"
#include "core/printing/escpos_generator.h"
#include "core/printing/printer_charset.h"

namespace pdv {

// The style of one written line; all false is the plain style.
struct ReceiptStyle {
  bool bold = false;
  bool tall = false;   // double character height
  bool wide = false;   // double character width
  bool small = false;  // the printer's small font (font B): a third more characters

  struct Changes {
    std::optional<bool> bold = std::nullopt;
    std::optional<bool> wide = std::nullopt;
  };
  ReceiptStyle copyWith(Changes changes) const;

  friend bool operator==(const ReceiptStyle&, const ReceiptStyle&) = default;
};

// The bytes one layout block wrote: [start, end) in the document's bytes.
struct BlockSpan {
  std::string key;
  std::size_t start = 0;
  std::size_t end = 0;

  friend bool operator==(const BlockSpan&, const BlockSpan&) = default;
};

// A finished document: its bytes and the spans of its blocks in byte order.
struct RenderedReceipt {
  Bytes bytes;
  std::vector<BlockSpan> spans;
};

enum class PaperProfile { mm58, mm80 };

class ReceiptWriter {
 public:
  struct Profile {
    int cols = 32;           // characters per line, font A, normal size
    bool compact = false;    // every line in font B
    bool dotLeaders = true;  // money rows joined by dots
    int leftMargin = 0;      // spaces before every line, 0..4
  };

  // A writer with nothing written yet; the margin is clamped to 0..4.
  static ReceiptWriter forProfile(const PrinterCharset& charset, Profile profile);
  static ReceiptWriter forProfile(const PrinterCharset& charset) { return forProfile(charset, {}); }

  // The style of a block size: compact is the small font, tall double
  // height, large double height and width.
  static ReceiptStyle sized(BlockSize size, bool bold = false);

  int cols() const { return cols_; }
  bool compact() const { return compact_; }
  bool dotLeaders() const { return dotLeaders_; }
  int leftMargin() const { return leftMargin_; }
  // 58 mm below 48 columns, else 80 mm. It changes no byte.
  PaperProfile paperProfile() const { return cols_ < 48 ? PaperProfile::mm58 : PaperProfile::mm80; }
  const PrinterCharset& charset() const { return generator_.codec().charset(); }

  // Characters a line in the style holds: columns minus margin, four thirds
  // of that in the small font, half of it in double width.
  int lineWidth(const ReceiptStyle& style = {}) const;
  // Characters of the rules: columns minus margin, four thirds of that when
  // the writer is compact, whatever the style.
  int ruleWidth() const;
  escpos::PosStyles posStyles(const ReceiptStyle& style,
                              escpos::PosAlign align = escpos::PosAlign::left,
                              bool reverse = false) const;

  // Initialises the printer and selects the code page.
  void reset();
  // Encodes everything from here on with another code page and selects it.
  void selectCharset(const PrinterCharset& charset);

  struct LineOptions {
    escpos::PosAlign align = escpos::PosAlign::left;
    int indent = 0;  // continuation lines
    ReceiptStyle style = {};
  };
  // The text wrapped to the line width, one line per piece; a blank text
  // writes nothing.
  void line(std::string_view text, const LineOptions& options);
  void line(std::string_view text) { line(text, {}); }

  struct RowOptions {
    int indent = 0;
    bool money = false;  // dot leaders, when the writer uses them and the style is not wide
    ReceiptStyle style = {};
  };
  // Two columns, the right text flush right on the first line.
  void row(std::string_view left, std::string_view right, const RowOptions& options);
  void row(std::string_view left, std::string_view right) { row(left, right, {}); }

  struct FitOptions {
    int indent = 0;
    bool money = false;
  };
  // row, giving up double width (not double height) when the texts do not
  // fit on one line in it.
  void fitRow(std::string_view left, std::string_view right, const ReceiptStyle& style,
              const FitOptions& options);
  void fitRow(std::string_view left, std::string_view right, const ReceiptStyle& style) {
    fitRow(left, right, style, {});
  }
  // A two-column row white on black across the whole line width.
  void reverseFitRow(std::string_view left, std::string_view right, const ReceiptStyle& style);

  // A labelled note set off by the highlight, with an 8-dot gap before and
  // after; its later lines hang at `indent`.
  void note(std::string_view label, std::string_view text, BlockHighlight highlight,
            const ReceiptStyle& style, int indent);
  // A note whose label is a small reversed tag of the text's size.
  void taggedNote(std::string_view label, std::string_view text, const ReceiptStyle& style,
                  int indent);
  // The text centred on white-on-black bars of the full line width.
  void reverseBar(std::string_view text, const ReceiptStyle& style);

  // A centred QR code of the data's Latin-1 bytes. Data the command cannot
  // carry (over 65532 bytes) writes nothing.
  void qr(std::string_view data);

  void heavyRule();  // "=" across
  void lightRule();  // "-" across
  // Feeds lines (ESC d); a count outside 0..255 writes nothing.
  void feed(int lines);
  // Feeds dots (ESC J); a count outside 0..255 writes nothing.
  void gap(int dots = 16);

  // Runs the body and, when it wrote anything, records its bytes under key.
  template <typename Body>
  void block(std::string_view key, Body&& body) {
    const std::size_t start = bytes_.size();
    std::forward<Body>(body)();
    if (bytes_.size() > start) {
      spans_.push_back(BlockSpan{std::string(key), start, bytes_.size()});
    }
  }

  // The steps the operations above are made of, for layouts that lay out
  // their own lines. Texts reach them as they are: nothing is made
  // Latin-1-safe here.
  //
  // One finished line through the printer's text command; with a left
  // margin the alignment is made with spaces.
  void emit(std::string_view text, const ReceiptStyle& style,
            escpos::PosAlign align = escpos::PosAlign::left, bool reverse = false);
  // One finished line without the text command; reverse is sent around the
  // text only and never remembered.
  void rawLine(std::string_view text, const ReceiptStyle& style, bool reverse = false);
  // The left margin: normal-size font A spaces.
  void margin();
  // The label followed by the text wrapped after it; later lines hang at
  // `indent` plus the label.
  std::vector<std::string> hanging(std::string_view label, std::string_view text, int width,
                                   int indent) const;
  // The label as a large reversed tag, the text after it when it has room,
  // else on the lines below.
  void bigTag(std::string_view label, std::string_view text, const ReceiptStyle& style, int indent);
  // Appends bytes as they are (commands the writer has no operation for).
  void raw(ByteView bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

  const Bytes& bytes() const { return bytes_; }
  const std::vector<BlockSpan>& spans() const { return spans_; }
  RenderedReceipt finish() && { return RenderedReceipt{std::move(bytes_), std::move(spans_)}; }

 private:
  ReceiptWriter(const PrinterCharset& charset, const Profile& profile);

  void toDefaultStyle();
  void encodedSpaces(int count);
  // The usable width before double width halves it.
  int unhalvedWidth(const ReceiptStyle& style) const;
  ReceiptStyle fitted(std::string_view left, std::string_view right,
                      const ReceiptStyle& style) const;

  escpos::EscPosGenerator generator_;
  int cols_;
  bool compact_;
  bool dotLeaders_;
  int leftMargin_;
  Bytes bytes_;
  std::vector<BlockSpan> spans_;
};

}  // namespace pdv
