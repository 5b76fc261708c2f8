/*
 * Shows a dispute's evidence in one of three states (loading, error with retry, or a grid of
 * tiles) and pages through the same pictures at full size. Tiles and pager share one read-only
 * result by shared pointer. Each decode runs as a detached coroutine that may outlast its widget,
 * so it holds its own share of the result and asks an alive guard before touching the widget
 * again. Entries without bytes and bytes that do not decode both end in the same placeholder tile.
 * An entry's index in the result is its place in the grid and its page number alike.
 */
#include "pdv/widgets/dispute/dispute_evidence_viewer.h"

#include <algorithm>
#include <numbers>

#include "pdv/widgets/dispute/dispute_evidence_images.h"
#include "ui/overlay/overlay_host.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/drawn_area.h"
#include "ui/widgets/state_panels.h"
#include "ui/widgets/tap_area.h"
#include "ui/widgets/widget_style.h"
#include "ui/widgets/zoom_pan_picture.h"

namespace pdv {

namespace {

// Pasted as text into CSS strings, both inside alpha() and as a plain colour, so it must stay a
// form that both accept.
constexpr const char* kEvidenceRed = "#F87171";

Gtk::Label* evidenceLabel(const std::string& text, const char* cls) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->get_style_context()->add_class(cls);
  return label;
}

// Leaves a closed path for the caller to clip to; nothing is painted here. The arcs run clockwise
// from the top right, and cairo joins the end of one to the start of the next with a straight
// line, which makes the sides. Needs r to be at most half of w and of h, or the corners overlap.
void evidenceRoundedRect(const Cairo::RefPtr<Cairo::Context>& cr, double w, double h, double r) {
  cr->begin_new_sub_path();
  cr->arc(w - r, r, r, -std::numbers::pi / 2, 0);
  cr->arc(w - r, h - r, r, 0, std::numbers::pi / 2);
  cr->arc(r, h - r, r, std::numbers::pi / 2, std::numbers::pi);
  cr->arc(r, r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
  cr->close_path();
}

}  // namespace

// --- placeholder --------------------------------------------------------------------

DisputePlaceholderTile::DisputePlaceholderTile(std::string reason)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4), reason_(std::move(reason)) {
  get_style_context()->add_class("pdv-dispute-placeholder");
  setWidgetStyle(*this,
                 "box { background-color: alpha(#737373, 0.12); border-radius: 8px;"
                 " border: 1px solid alpha(#737373, 0.3); }");
  // The tile fills the height it is given, while the inner box expands but stays centred, so icon
  // and text sit in the middle at any size.
  set_valign(Gtk::ALIGN_FILL);
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  inner->set_valign(Gtk::ALIGN_CENTER);
  inner->set_vexpand(true);
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("image-missing-symbolic", Gtk::ICON_SIZE_LARGE_TOOLBAR);
  icon->set_pixel_size(24);
  inner->pack_start(*icon, false, false);
  Gtk::Label* text = evidenceLabel("Não foi possível\ncarregar", "label-small");
  text->get_style_context()->add_class("pdv-outline-text");
  text->set_justify(Gtk::JUSTIFY_CENTER);
  inner->pack_start(*text, false, false);
  pack_start(*inner, true, true);
}

// --- thumbnail ----------------------------------------------------------------------

DisputeEvidenceThumbnail::DisputeEvidenceThumbnail(
    std::shared_ptr<const DisputeImagesResult> result, std::size_t index,
    std::function<void()> onTap)
    : result_(std::move(result)), index_(index), onTap_(std::move(onTap)) {
  set_name("dispute-evidence-tile");
  set_size_request(kTileSize, kTileSize);
  set_visible_window(false);
  canvas_.signal_draw().connect(sigc::mem_fun(*this, &DisputeEvidenceThumbnail::draw));
  add(canvas_);
  // at() checks the index: one past the end throws std::out_of_range out of the constructor.
  const DisputeImageEntry& entry = result_->images.at(index_);
  if (!entry.bytes) {
    // Settled for good here: no tap is connected and no decode starts. The entry's own error is
    // the reason, or "missing" when it has none.
    showPlaceholder(entry.error.value_or("missing"));
    return;
  }
  connectTap(*this, [this] { tap(); });
  load(this, alive_.guard()).detach();
}

// Goes by the entry's bytes and not by picture_, so a tile opens the full-screen page while its
// thumbnail is still decoding.
void DisputeEvidenceThumbnail::tap() {
  // A tile without a picture does not react.
  if (result_->images.at(index_).bytes && onTap_) {
    onTap_();
  }
}

Task<void> DisputeEvidenceThumbnail::load(DisputeEvidenceThumbnail* self,
                                          AliveToken::Guard guard) {
  // The decode is handed a reference into the result. This share keeps those bytes in place if the
  // tile, and with it result_, goes away during the wait.
  std::shared_ptr<const DisputeImagesResult> keep = self->result_;
  Task<std::shared_ptr<GdkPixbuf>> decoding =
      disputeThumbnailImage(*keep->images.at(self->index_).bytes);
  std::shared_ptr<GdkPixbuf> picture = co_await std::move(decoding);
  // The tile may be destroyed by now; the guard lives in the coroutine's own frame and can still
  // be asked, while self cannot.
  if (!guard.alive()) {
    co_return;
  }
  if (!picture) {
    self->showPlaceholder("decode");
    co_return;
  }
  self->picture_ = picture;
  self->canvas_.queue_draw();
}

// An event box holds a single child, so the canvas has to come out before the placeholder goes in.
// canvas_ is a member and not a managed widget, so taking it out does not free it.
void DisputeEvidenceThumbnail::showPlaceholder(const std::string& reason) {
  picture_.reset();
  remove();
  placeholder_ = Gtk::make_managed<DisputePlaceholderTile>(reason);
  add(*placeholder_);
  // The tile may have been shown long before its decode failed, so the new child must be shown by
  // hand.
  placeholder_->show_all();
}

bool DisputeEvidenceThumbnail::draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (!picture_) {
    return false;
  }
  const double w = canvas_.get_allocated_width();
  const double h = canvas_.get_allocated_height();
  const double pw = gdk_pixbuf_get_width(picture_.get());
  const double ph = gdk_pixbuf_get_height(picture_.get());
  // The larger factor wins, so the picture overflows one side instead of leaving a gap. A 240 by
  // 120 picture in a 112 by 112 tile gives max(0.47, 0.93): it is drawn 224 by 112, and 56 pixels
  // are cut off at the left and at the right.
  const double scale = std::max(w / pw, h / ph);  // cover the tile
  // Path and clip come before the scaling below, so the corner radius stays 8 tile pixels whatever
  // the picture's size.
  evidenceRoundedRect(cr, w, h, 8);
  cr->clip();
  cr->translate(w / 2, h / 2);
  cr->scale(scale, scale);
  gdk_cairo_set_source_pixbuf(cr->cobj(), picture_.get(), -pw / 2, -ph / 2);
  cr->paint();
  return true;
}

// --- section ------------------------------------------------------------------------

DisputeEvidenceViewer::DisputeEvidenceViewer(std::shared_ptr<const DisputeImagesResult> result,
                                             std::function<void()> retry)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8), result_(std::move(result)) {
  set_name("dispute-evidence-viewer");
  // The state is chosen once, in this order: no result, error, no images, grid. Nothing in the
  // class switches it later, so a new state takes a new widget.
  if (!result_) {
    auto* loading = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    loading->set_size_request(-1, 120);
    loading->set_halign(Gtk::ALIGN_CENTER);
    auto* spinner = Gtk::make_managed<InlineLoadingIcon>(20);
    spinner->set_valign(Gtk::ALIGN_CENTER);
    loading->pack_start(*spinner, false, false);
    stateText_ = "Carregando evidências…";
    Gtk::Label* text = evidenceLabel(stateText_, "body-medium");
    loading->pack_start(*text, false, false);
    pack_start(*loading, false, false);
    return;
  }
  if (result_->error) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    box->set_border_width(12);
    setWidgetStyle(*box, std::string("box { background-color: alpha(") + kEvidenceRed +
                             ", 0.1); border-radius: 8px; }");
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name("image-missing-symbolic", Gtk::ICON_SIZE_BUTTON);
    setWidgetStyle(*icon, std::string("image { color: ") + kEvidenceRed + "; }");
    box->pack_start(*icon, false, false);
    stateText_ = *result_->error;
    Gtk::Label* text = evidenceLabel(stateText_, "body-medium");
    text->set_xalign(0);
    text->set_line_wrap(true);
    setWidgetStyle(*text, std::string("label { color: ") + kEvidenceRed + "; }");
    box->pack_start(*text, true, true);
    retry_ = Gtk::make_managed<Gtk::Button>("Tentar novamente");
    retry_->get_style_context()->add_class("pdv-text");
    retry_->set_valign(Gtk::ALIGN_CENTER);
    // retry is a constructor parameter, so the handler keeps a copy. Calling an empty
    // std::function would throw, hence the test.
    retry_->signal_clicked().connect([retry] {
      if (retry) {
        retry();
      }
    });
    box->pack_start(*retry_, false, false);
    pack_start(*box, false, false);
    return;
  }
  if (result_->images.empty()) {
    // Without pictures the section takes no room, and a parent's show_all() must not bring it
    // back.
    set_no_show_all(true);
    hide();
    return;
  }
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_row_spacing(8);
  grid->set_column_spacing(8);
  grid->set_column_homogeneous(true);
  for (std::size_t i = 0; i < result_->images.size(); ++i) {
    auto* tile = Gtk::make_managed<DisputeEvidenceThumbnail>(result_, i,
                                                             [this, i] { openFullscreen(i); });
    tiles_.push_back(tile);
    // Fills row by row: entry 4 lands in column 1 (4 % 3) of row 1 (4 / 3).
    grid->attach(*tile, static_cast<int>(i % 3), static_cast<int>(i / 3));
  }
  pack_start(*grid, false, false);
}

// The viewer gets its own share of the result, so its pages stay valid if this section is replaced
// while it is open.
void DisputeEvidenceViewer::openFullscreen(std::size_t index) {
  DisputeFullscreenViewer::open(*this, result_, index);
}

// --- full screen --------------------------------------------------------------------

DisputeFullscreenViewer::DisputeFullscreenViewer(std::shared_ptr<const DisputeImagesResult> result,
                                                 std::size_t index)
    : result_(std::move(result)) {
  set_name("dispute-fullscreen-viewer");
  set_hexpand(true);
  set_vexpand(true);
  // Needed for grab_focus() in open(); without the focus the arrow keys would not reach onKey().
  set_can_focus(true);
  // Sideways scrolling pages; the picture zooms on the rest.
  canvas_.signal_scroll_event().connect(sigc::mem_fun(*this, &DisputeFullscreenViewer::onScroll),
                                        false);
  add(canvas_);

  placeholderSlot_.set_halign(Gtk::ALIGN_CENTER);
  placeholderSlot_.set_valign(Gtk::ALIGN_CENTER);
  placeholderSlot_.set_size_request(160, 160);
  addDecoration(*this, placeholderSlot_);

  // The flat, see-through bar: back on the left, paging on the right, white.
  const std::string white = "button, label, image { color: #FFFFFF; background: none;"
                            " border: none; box-shadow: none; }";
  auto iconButton = [&](Gtk::Button& button, const char* icon, const char* tip) {
    auto* image = Gtk::make_managed<Gtk::Image>();
    image->set_from_icon_name(icon, Gtk::ICON_SIZE_LARGE_TOOLBAR);
    button.add(*image);
    button.set_relief(Gtk::RELIEF_NONE);
    setIconTooltip(button, tip);
    setWidgetStyle(button, white);
  };
  iconButton(back_, "go-previous-symbolic", "Voltar");
  back_.set_name("dispute-viewer-back");
  back_.signal_clicked().connect([this] { close(); });
  iconButton(previous_, "pan-start-symbolic", "Anterior");
  previous_.signal_clicked().connect([this] {
    // page_ is unsigned: at 0, page_ - 1 would wrap to the largest value and showPage() would
    // clamp that to the last page.
    if (page_ > 0) {
      showPage(page_ - 1);
    }
  });
  iconButton(next_, "pan-end-symbolic", "Próxima");
  next_.signal_clicked().connect([this] { showPage(page_ + 1); });
  setWidgetStyle(counter_, white);
  bar_.set_border_width(8);
  bar_.set_valign(Gtk::ALIGN_START);
  bar_.pack_start(back_, false, false);
  // pack_end() fills from the right edge inwards, so this order reads previous, counter, next on
  // screen.
  bar_.pack_end(next_, false, false);
  bar_.pack_end(counter_, false, false);
  bar_.pack_end(previous_, false, false);
  add_overlay(bar_);
  signal_key_press_event().connect(sigc::mem_fun(*this, &DisputeFullscreenViewer::onKey), false);
  show_all();
  showPage(index);
}

DisputeFullscreenViewer* DisputeFullscreenViewer::open(
    Gtk::Widget& parent, std::shared_ptr<const DisputeImagesResult> result, std::size_t index) {
  OverlayHost* host = OverlayHost::of(parent);
  if (host == nullptr || !result) {
    return nullptr;
  }
  auto* viewer = Gtk::make_managed<DisputeFullscreenViewer>(std::move(result), index);
  // Must be set before anything can call close(), which does nothing without it.
  viewer->onClose_ = [host, viewer] { host->close(*viewer); };
  DialogOptions options;
  options.abovePanels = true;
  host->showDialog(viewer, options).detach();
  coverWholeWindow(*viewer);
  // Comes after the viewer is in the host, since a widget can take the focus only inside a window.
  viewer->grab_focus();
  return viewer;
}

// Clears the old page's picture and placeholder before showing the new one, so the two never mix.
// An index past the end is clamped: with 3 images, 7 gives page 2 and the counter "3 / 3". The
// early return for no images also keeps count - 1 from wrapping.
void DisputeFullscreenViewer::showPage(std::size_t index) {
  const std::size_t count = result_->images.size();
  if (count == 0) {
    return;
  }
  page_ = std::min(index, count - 1);
  canvas_.clear();
  if (placeholder_ != nullptr) {
    // Removing a managed widget lets the container free it, so the pointer is cleared right away.
    placeholderSlot_.remove(*placeholder_);
    placeholder_ = nullptr;
  }
  counter_.set_text(std::to_string(page_ + 1) + " / " + std::to_string(count));
  previous_.set_sensitive(page_ > 0);
  next_.set_sensitive(page_ + 1 < count);
  const DisputeImageEntry& entry = result_->images[page_];
  if (!entry.bytes) {
    placeholder_ = Gtk::make_managed<DisputePlaceholderTile>("missing");
    placeholderSlot_.pack_start(*placeholder_, true, true);
    placeholder_->show_all();
  } else {
    decode(this, alive_.guard(), page_).detach();
  }
}

Task<void> DisputeFullscreenViewer::decode(DisputeFullscreenViewer* self, AliveToken::Guard guard,
                                           std::size_t page) {
  std::shared_ptr<const DisputeImagesResult> keep = self->result_;
  Task<std::shared_ptr<GdkPixbuf>> decoding = disputeFullscreenImage(*keep->images[page].bytes);
  std::shared_ptr<GdkPixbuf> picture = co_await std::move(decoding);
  // Drops an answer that comes too late: if page 1 is still decoding when page 2 is opened, page_
  // is 2 and the picture is ignored. The guard is asked first because page_ can be read only from
  // a live viewer.
  if (!guard.alive() || self->page_ != page) {
    co_return;
  }
  if (!picture) {
    self->placeholder_ = Gtk::make_managed<DisputePlaceholderTile>("decode");
    self->placeholderSlot_.pack_start(*self->placeholder_, true, true);
    self->placeholder_->show_all();
    co_return;
  }
  self->canvas_.setPicture(picture);
}

// True stops the event here. Vertical scrolling, and scrolling left on the first page, return
// false and go on to the canvas.
bool DisputeFullscreenViewer::onScroll(GdkEventScroll* event) {
  if (event->direction == GDK_SCROLL_LEFT && page_ > 0) {
    showPage(page_ - 1);
    return true;
  }
  if (event->direction == GDK_SCROLL_RIGHT) {
    showPage(page_ + 1);
    return true;
  }
  return false;
}

bool DisputeFullscreenViewer::onKey(GdkEventKey* event) {
  if (event->keyval == GDK_KEY_Left && page_ > 0) {
    showPage(page_ - 1);
    return true;
  }
  if (event->keyval == GDK_KEY_Right) {
    showPage(page_ + 1);
    return true;
  }
  return false;
}

// Works once: a moved-from std::function has no defined content, so onClose_ is emptied explicitly
// and a second call finds nothing. The callback runs from the local copy, and nothing of the
// viewer is used after it, since it may end the viewer's life.
void DisputeFullscreenViewer::close() {
  if (auto done = std::move(onClose_)) {
    onClose_ = nullptr;
    done();
  }
}

}  // namespace pdv
