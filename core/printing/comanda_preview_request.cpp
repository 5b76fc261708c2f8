/*
 * Renders a preview request through the sample documents and tells whether two requests would give
 * the same ticket.
 */
#include "core/printing/comanda_preview_request.h"

#include <algorithm>

#include "core/printing/bluetooth_print_formatter.h"
#include "core/printing/comanda_catalog.h"
#include "core/printing/printer_charset.h"

namespace pdv {

RenderedReceipt ComandaPreviewRequest::render() const {
  // Fewer than 1 column counts as 1 and the margin is held to 0 to 4, so a margin of 9 renders as
  // 4. The layout is copied, leaving the request untouched.
  TicketPrinter printer{
      .charset = &PrinterCharset::fromId(charset),
      .cols = std::max(1, cols),
      .leftMargin = std::clamp(leftMargin, 0, 4),
      .layout = boost::json::value(layout),
      .style = comandaSampleStyle(trailingFeed, dotLeaders),
  };
  return renderComandaSample(via, sample, printer);
}

// Columns and margin are compared as given, before render limits them.
bool ComandaPreviewRequest::sameAs(const ComandaPreviewRequest& other) const {
  return via == other.via && cols == other.cols && trailingFeed == other.trailingFeed &&
         sample == other.sample && leftMargin == other.leftMargin &&
         dotLeaders == other.dotLeaders &&
         PrinterCharset::fromId(charset) == PrinterCharset::fromId(other.charset) &&
         ComandaDraft::same(layout, other.layout);
}

}  // namespace pdv
