/*
 * Turns a preview request into a painted sheet in two stages. A worker renders the request to
 * printer bytes and parses them into lines; back in the widget, relayout fits those lines to the
 * current width and works out the frames of the focused block. A new width or focus reuses the
 * stored receipt and lines, and only a differing request starts another render. drawPaper reads
 * geometry_ and outlines_ alone, so relayout has to follow each change of lines, width or focus.
 */
#include "pdv/pages/printing/comanda_preview.h"

#include <algorithm>
#include <cmath>

#include "base/async/background.h"

namespace pdv {

namespace {

// Blank paper in pixels around the laid-out text. relayout adds each margin twice to the size
// request and drawPaper shifts the text by it once, so both must use the same constants.
constexpr double kPaperMarginX = 8;
constexpr double kPaperMarginY = 12;

struct RenderedPreview {
  RenderedReceipt receipt;
  std::vector<ProjectedLine> lines;
};

// Worker side: render and read back.
RenderedPreview renderPreviewOnWorker(ComandaPreviewRequest request) {
  RenderedPreview out{request.render(), {}};
  out.lines = EscPosProjection::parse(out.receipt.bytes);
  return out;
}

// Only adds the outline to the path; the caller fills or strokes it. Cairo joins the four corner
// arcs with straight lines, and the new sub-path keeps it from drawing a line from the previous
// point to the first arc.
void roundedPreviewRect(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, double w,
                        double h, double r) {
  cr->begin_new_sub_path();
  cr->arc(x + w - r, y + r, r, -M_PI / 2, 0);
  cr->arc(x + w - r, y + h - r, r, 0, M_PI / 2);
  cr->arc(x + r, y + h - r, r, M_PI / 2, M_PI);
  cr->arc(x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cr->close_path();
}

}  // namespace

ComandaPreview::ComandaPreview(ComandaPreviewRequest request, std::optional<std::string> focusBlock)
    : request_(std::move(request)), focusBlock_(std::move(focusBlock)) {
  set_name("comanda-preview");
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  paper_.set_name("comanda-paper");
  paper_.set_halign(Gtk::ALIGN_CENTER);
  paper_.set_margin_top(12);
  paper_.set_margin_bottom(12);
  paper_.signal_draw().connect(sigc::mem_fun(*this, &ComandaPreview::drawPaper));
  spinner_.set_size_request(24, 24);
  spinner_.set_halign(Gtk::ALIGN_CENTER);
  spinner_.set_valign(Gtk::ALIGN_CENTER);
  spinner_.set_margin_top(48);
  spinner_.start();
  column_.pack_start(spinner_, false, false);
  column_.pack_start(paper_, false, false);
  // Keeps an owner's show_all from revealing an empty sheet beside the spinner; render shows the
  // paper itself once there is a receipt.
  paper_.set_no_show_all(true);
  add(column_);
  signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    // Only the width affects the layout. The check also ends the cycle in which relayout's new
    // size request causes another allocation.
    if (allocation.get_width() != availableWidth_) {
      availableWidth_ = allocation.get_width();
      // Not inside the allocation itself: the new size request would be
      // ignored until the next one.
      Glib::signal_idle().connect_once([this, alive = alive_.guard()] {
        if (alive) {
          relayout();
        }
      });
    }
  });
  render(this, alive_.guard(), ++generation_, request_).detach();
}

ComandaPreview::~ComandaPreview() = default;

void ComandaPreview::update(ComandaPreviewRequest request, std::optional<std::string> focusBlock) {
  // Must be compared before request_ is overwritten by the move below.
  const bool again = !request.sameAs(request_);
  request_ = std::move(request);
  focusBlock_ = std::move(focusBlock);
  if (again) {
    // The old sheet and its frames stay up until this render finishes, and the new focus is
    // applied then.
    render(this, alive_.guard(), ++generation_, request_).detach();
    return;
  }
  relayout();
  scrollToFocus();
}

// Static, with its arguments taken by value, so the coroutine keeps its own copies while it is
// suspended. For example, if renders 1 and 2 are started and 1 finishes last, 1 no longer equals
// generation_ and its result is discarded.
Task<void> ComandaPreview::render(ComandaPreview* self, AliveToken::Guard alive, int generation,
                                  ComandaPreviewRequest request) {
  RenderedPreview rendered =
      co_await runInBackground(alive, &renderPreviewOnWorker, std::move(request));
  // Only the newest render is shown; a preview gone meanwhile is never
  // resumed (the guard).
  if (generation != self->generation_) {
    co_return;
  }
  self->receipt_ = std::move(rendered.receipt);
  self->lines_ = std::move(rendered.lines);
  self->shownGeneration_ = generation;
  self->spinner_.stop();
  self->spinner_.hide();
  self->paper_.show();
  self->relayout();
  self->scrollToFocus();
}

void ComandaPreview::relayout() {
  if (!receipt_) {
    return;
  }
  // Before the first allocation has been recorded availableWidth_ is 0, so the widget's own width
  // is used.
  const int width = availableWidth_ > 0 ? availableWidth_ : get_allocated_width();
  const double paperWidth = PaperGeometry::paperWidth(width, request_.cols);
  geometry_ = PaperGeometry::layout(lines_, request_.cols, paperWidth);
  outlines_.clear();
  if (focusBlock_) {
    std::vector<PaperSpan> spans;
    // A block may own several spans of the ticket; all those with its key are collected, and a key
    // with no span leaves no frame.
    for (const BlockSpan& span : receipt_->spans) {
      if (span.key == *focusBlock_) {
        spans.emplace_back(span.start, span.end);
      }
    }
    outlines_ = geometry_.outline(spans);
  }
  // Rounded up so that a fractional layout is not cut off: a width of 300.4 plus 16 of margins
  // asks for 317 pixels.
  paper_.set_size_request(static_cast<int>(std::ceil(geometry_.width + 2 * kPaperMarginX)),
                          static_cast<int>(std::ceil(geometry_.height + 2 * kPaperMarginY)));
  // When only the frames move, the size request stays the same and would not cause a repaint by
  // itself.
  paper_.queue_draw();
}

void ComandaPreview::scrollToFocus() {
  if (outlines_.empty()) {
    return;
  }
  const double top = outlines_.front().top;
  add_tick_callback([this, top, alive = alive_.guard()](const Glib::RefPtr<Gdk::FrameClock>&) {
    if (!alive) {
      return false;
    }
    auto adjustment = get_vadjustment();
    // Puts the block's top edge 30% down the visible page. With top at 400 and a page of 500 the
    // target is 12 + 12 + 400 - 150 = 274; with top at 10 it is -116, which the clamp raises to
    // the lower bound.
    const double target =
        paper_.get_margin_top() + kPaperMarginY + top - 0.3 * adjustment->get_page_size();
    adjustment->set_value(std::clamp(target, adjustment->get_lower(),
                                     adjustment->get_upper() - adjustment->get_page_size()));
    return false;
  });
}

bool ComandaPreview::drawPaper(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double w = paper_.get_allocated_width();
  const double h = paper_.get_allocated_height();
  // The sheet with a light shadow.
  cr->set_source_rgba(0, 0, 0, 0.12);
  // The shadow lies one pixel right and two down, and the sheet is drawn slightly smaller, so a
  // rim shows at the right and bottom.
  roundedPreviewRect(cr, 1, 2, w - 2, h - 2, 3);
  cr->fill();
  cr->set_source_rgb(1, 1, 1);
  roundedPreviewRect(cr, 0, 0, w - 1, h - 2, 3);
  cr->fill();

  cr->save();
  cr->translate(kPaperMarginX, kPaperMarginY);
  auto layout = paper_.create_pango_layout("");
  for (const PaperRow& row : geometry_.rows) {
    for (const PaperRun& run : row.runs) {
      const PaperRect& r = run.rect;
      if (run.reverse) {
        cr->set_source_rgb(0.1, 0.1, 0.1);
        cr->rectangle(r.left, r.top, r.right - r.left, r.bottom - r.top);
        cr->fill();
      }
      // A double-width run's charWidth covers the widened character, so the font is sized for half
      // of it and the scale below doubles it. A charWidth of 12 gives an advance of 6, a 10 pixel
      // font, and 12 pixels again on paper.
      const double advance = run.doubleWidth ? run.charWidth / 2 : run.charWidth;
      Pango::FontDescription font;
      font.set_family(kFontFamily);
      font.set_absolute_size(advance / 0.6 * PANGO_SCALE);
      font.set_weight(run.bold ? Pango::WEIGHT_BOLD : Pango::WEIGHT_NORMAL);
      layout->set_font_description(font);
      layout->set_text(run.text);
      int textW = 0;
      int textH = 0;
      layout->get_pixel_size(textW, textH);
      const double scaleX = run.doubleWidth ? 2 : 1;
      const double scaleY = run.doubleHeight ? 2 : 1;
      cr->save();
      // textH is measured before scaling, hence the factor: a 15 pixel text at double height in a
      // 40 pixel row starts 5 pixels down. The shift comes before the scale so that it stays in
      // paper pixels.
      cr->translate(r.left, r.top + ((r.bottom - r.top) - textH * scaleY) / 2);
      cr->scale(scaleX, scaleY);
      if (run.reverse) {
        cr->set_source_rgb(1, 1, 1);
      } else {
        cr->set_source_rgb(0.1, 0.1, 0.1);
      }
      layout->show_in_cairo_context(cr);
      cr->restore();
    }
  }
  // The frames of the block being edited.
  const Gdk::RGBA primary("#8B5CF6");
  cr->set_source_rgba(primary.get_red(), primary.get_green(), primary.get_blue(), 1);
  cr->set_line_width(2);
  // Still inside the margin translation, because the outlines use the same coordinates as the
  // rows.
  for (const PaperRect& r : outlines_) {
    roundedPreviewRect(cr, r.left - 3, r.top - 3, r.right - r.left + 6, r.bottom - r.top + 6, 3);
    cr->stroke();
  }
  cr->restore();
  return true;
}

}  // namespace pdv
