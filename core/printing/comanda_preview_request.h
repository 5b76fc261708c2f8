#pragma once
// What the ticket layout editor's preview renders: a sample document with
// the draft's layout and paper settings. The same request always renders
// the same bytes, so two requests that are `sameAs` need no new render.

#include <boost/json/object.hpp>
#include <optional>
#include <string>

#include "core/printing/comanda_sample.h"
#include "core/printing/receipt_writer.h"

namespace pdv {

struct ComandaPreviewRequest {
  std::string via = "order";  // "order" or "production"
  boost::json::object layout;
  int cols = 48;
  int trailingFeed = 6;
  ComandaSample sample = ComandaSample::delivery;
  std::optional<std::string> charset;
  int leftMargin = 0;
  bool dotLeaders = true;

  // The sample rendered as the printer would get it. Pure: runs on a
  // worker.
  RenderedReceipt render() const;
  // Both render the same ticket: code page ids count by the page they
  // select, layouts by their content.
  bool sameAs(const ComandaPreviewRequest& other) const;
};

}  // namespace pdv
