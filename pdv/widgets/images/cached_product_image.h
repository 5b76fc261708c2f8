#pragma once
// A product picture through the disk cache, decoded no larger than the box
// it covers; the caller's placeholder shows until there is a picture and
// whenever the picture cannot be had or decoded.

#include <gtkmm.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/bytes.h"
#include "base/providers/providers.h"
#include "pdv/images/product_image_cache.h"
#include "ui/widgets/drawn_area.h"

namespace pdv {

// Decodes a picture so that it covers `target` physical pixels (its own size
// when `target` is nothing). Pictures above `kMaxDecodePixels` of their own,
// and anything gdk-pixbuf cannot read, give null. Safe on a worker thread.
std::shared_ptr<GdkPixbuf> decodeCoverPicture(const std::filesystem::path& file,
                                              std::optional<PixelSize> target);
std::shared_ptr<GdkPixbuf> decodeCoverPicture(const Bytes& bytes, std::optional<PixelSize> target);
inline constexpr std::int64_t kMaxDecodePixels = 40'000'000;

class CachedProductImage : public Gtk::Stack {
 public:
  using PlaceholderBuilder = std::function<Gtk::Widget*()>;

  // `width`/`height` in logical pixels; nothing means as large as the
  // layout allows (the picture is then decoded at its own size).
  CachedProductImage(ProviderContainer& container, std::string url, std::optional<int> width,
                     std::optional<int> height, PlaceholderBuilder placeholder);

  // A new address drops whatever the old one was loading.
  void setUrl(std::string url);
  const std::string& url() const { return url_; }

  // For tests: a picture is on screen (not the placeholder).
  bool showsPicture() const { return picture_ != nullptr; }
  // The decoded picture's size in pixels, when there is one.
  std::optional<PixelSize> decodedSize() const;

 protected:
  void on_map() override;

 private:
  static Task<void> resolve(CachedProductImage* self, AliveToken::Guard guard,
                            std::uint64_t generation, std::string url);
  std::optional<PixelSize> physicalTarget() const;
  void showPlaceholder();
  void showPicture(std::shared_ptr<GdkPixbuf> picture);
  bool drawPicture(const Cairo::RefPtr<Cairo::Context>& cr);

  ProviderContainer& container_;
  std::string url_;
  std::optional<int> width_;
  std::optional<int> height_;
  PlaceholderBuilder placeholder_;
  Gtk::Widget* placeholderWidget_ = nullptr;
  DrawnArea canvas_;
  std::shared_ptr<GdkPixbuf> picture_;
  std::uint64_t generation_ = 0;
  bool started_ = false;
  AliveToken alive_;
};

}  // namespace pdv
