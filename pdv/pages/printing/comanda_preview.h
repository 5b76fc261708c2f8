#pragma once
// The live picture of a ticket beside the layout editor's options: the
// sample rendered with the draft into the printer's bytes on a worker, read
// back into lines, laid out on a strip of paper and painted in a monospaced
// face. The rows of the block being edited are framed and scrolled into
// view. A render that finishes after a newer one started is dropped.

#include <gtkmm.h>

#include <optional>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "core/printing/comanda_preview_request.h"
#include "core/printing/escpos_projection.h"
#include "core/printing/paper_geometry.h"

namespace pdv {

class ComandaPreview : public Gtk::ScrolledWindow {
 public:
  // The face the paper is painted in; any monospaced face whose advance is
  // about 0.6 of its size fills the laid-out runs.
  static constexpr const char* kFontFamily =
      "ReceiptMono, DejaVu Sans Mono, Liberation Mono, monospace";

  ComandaPreview(ComandaPreviewRequest request, std::optional<std::string> focusBlock);
  ~ComandaPreview() override;

  // A request that renders another ticket starts a new render; the same
  // one with another focus only moves the frames.
  void update(ComandaPreviewRequest request, std::optional<std::string> focusBlock);

  const ComandaPreviewRequest& request() const { return request_; }
  bool hasReceipt() const { return receipt_.has_value(); }
  const std::vector<ProjectedLine>& lines() const { return lines_; }
  const PaperGeometry& geometry() const { return geometry_; }
  const std::vector<PaperRect>& outlines() const { return outlines_; }
  // Renders started and renders shown.
  int generation() const { return generation_; }
  int shownGeneration() const { return shownGeneration_; }

 private:
  static Task<void> render(ComandaPreview* self, AliveToken::Guard alive, int generation,
                           ComandaPreviewRequest request);
  void relayout();
  void scrollToFocus();
  bool drawPaper(const Cairo::RefPtr<Cairo::Context>& cr);

  ComandaPreviewRequest request_;
  std::optional<std::string> focusBlock_;
  std::optional<RenderedReceipt> receipt_;
  std::vector<ProjectedLine> lines_;
  PaperGeometry geometry_;
  std::vector<PaperRect> outlines_;
  int generation_ = 0;
  int shownGeneration_ = 0;
  int availableWidth_ = 0;
  AliveToken alive_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::DrawingArea paper_;
  Gtk::Spinner spinner_;
};

}  // namespace pdv
