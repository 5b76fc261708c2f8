#pragma once
// Two fixed sheets that help a store set up a printer: the highlight sheet
// prints one kitchen note in every highlight, numbered, so the store can pick
// the one that reads best; the code-page sheet prints the same accented lines
// under each code page, so the store can pick the table whose accents come
// out right.

#include "core/printing/receipt_writer.h"

namespace pdv {

class HighlightSheet {
 public:
  explicit HighlightSheet(ReceiptWriter& writer) : writer_(writer) {}
  void write();

 private:
  ReceiptWriter& writer_;
};

class CharsetSheet {
 public:
  explicit CharsetSheet(ReceiptWriter& writer) : writer_(writer) {}
  // Leaves the writer on the last code page of the sheet.
  void write();

 private:
  ReceiptWriter& writer_;
};

}  // namespace pdv
