#pragma once
// The evidence section of the dispute drawer: a loading area, the load's
// error with a retry, or a grid of thumbnails three to a row; a tap opens
// the pictures over the whole window, one page each, with zoom and pan.

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "pdv/workflow/marketplace_results.h"
#include "ui/widgets/drawn_area.h"
#include "ui/widgets/zoom_pan_picture.h"

namespace pdv {

// The same tile whatever the reason ("decode", "missing", the server's).
class DisputePlaceholderTile : public Gtk::Box {
 public:
  explicit DisputePlaceholderTile(std::string reason);
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

class DisputeEvidenceThumbnail : public Gtk::EventBox {
 public:
  static constexpr int kTileSize = 112;

  // `result` owns the entry's bytes for as long as the tile decodes them.
  DisputeEvidenceThumbnail(std::shared_ptr<const DisputeImagesResult> result, std::size_t index,
                           std::function<void()> onTap);

  bool showsPicture() const { return picture_ != nullptr; }
  bool showsPlaceholder() const { return placeholder_ != nullptr; }

 private:
  void tap();
  static Task<void> load(DisputeEvidenceThumbnail* self, AliveToken::Guard guard);
  void showPlaceholder(const std::string& reason);
  bool draw(const Cairo::RefPtr<Cairo::Context>& cr);

  std::shared_ptr<const DisputeImagesResult> result_;
  std::size_t index_;
  std::function<void()> onTap_;
  // Drawn into the tile's window: a drawing area's own window would take the
  // press, and a click would pass the tile's input window by.
  DrawnArea canvas_;
  std::shared_ptr<GdkPixbuf> picture_;
  DisputePlaceholderTile* placeholder_ = nullptr;
  AliveToken alive_;
};

class DisputeEvidenceViewer : public Gtk::Box {
 public:
  // `result` none: still loading.
  DisputeEvidenceViewer(std::shared_ptr<const DisputeImagesResult> result,
                        std::function<void()> retry);

  const std::vector<DisputeEvidenceThumbnail*>& tiles() const { return tiles_; }
  Gtk::Button* retryButton() const { return retry_; }
  // The texts shown (loading or error), for tests.
  std::string stateText() const { return stateText_; }

 private:
  void openFullscreen(std::size_t index);

  std::shared_ptr<const DisputeImagesResult> result_;
  std::vector<DisputeEvidenceThumbnail*> tiles_;
  Gtk::Button* retry_ = nullptr;
  std::string stateText_;
};

// The pictures over the whole window, starting at `index`.
class DisputeFullscreenViewer : public Gtk::Overlay {
 public:
  static constexpr double kMaxZoom = 4.0;

  DisputeFullscreenViewer(std::shared_ptr<const DisputeImagesResult> result, std::size_t index);

  static DisputeFullscreenViewer* open(Gtk::Widget& parent,
                                       std::shared_ptr<const DisputeImagesResult> result,
                                       std::size_t index);

  std::size_t page() const { return page_; }
  void showPage(std::size_t index);
  bool pageShowsPlaceholder() const { return placeholder_ != nullptr; }
  bool pageDecoded() const { return canvas_.picture() != nullptr; }
  double zoom() const { return canvas_.zoom(); }
  void setZoom(double zoom) { canvas_.setZoom(zoom); }
  void close();
  Gtk::Button& backButton() { return back_; }

 private:
  static Task<void> decode(DisputeFullscreenViewer* self, AliveToken::Guard guard,
                           std::size_t page);
  bool onScroll(GdkEventScroll* event);
  bool onKey(GdkEventKey* event);

  std::shared_ptr<const DisputeImagesResult> result_;
  std::size_t page_ = 0;
  ZoomPanPicture canvas_{{.maxZoom = kMaxZoom, .enlarge = true}};
  Gtk::Box bar_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Button back_;
  Gtk::Label counter_;
  Gtk::Button previous_;
  Gtk::Button next_;
  Gtk::Box placeholderSlot_;
  DisputePlaceholderTile* placeholder_ = nullptr;
  std::function<void()> onClose_;
  AliveToken alive_;
};

}  // namespace pdv
