/*
 * Decodes inbox media files off the calling path and keeps the latest results in one table shared
 * by the whole process. loadInboxMediaImage looks there first, and on a miss runs
 * decodeInboxMediaFile in the background and stores what it gives. The table has no lock, so the
 * background function must stay away from it.
 */
#include "pdv/widgets/inbox/media_images.h"

#include <fstream>
#include <list>
#include <map>
#include <utility>

#include "base/async/background.h"
#include "pdv/inbox/media_download.h"
#include "pdv/widgets/images/cached_product_image.h"

namespace pdv {

namespace fs = std::filesystem;

namespace {

// Enough for a screenful of photos and an open viewer.
constexpr std::size_t kDecodedInboxImages = 48;

using InboxImageKey = std::pair<std::string, int>;  // path, width (0: full size)

struct InboxImageTable {
  std::list<std::pair<InboxImageKey, std::shared_ptr<GdkPixbuf>>> recent;

  std::shared_ptr<GdkPixbuf> find(const InboxImageKey& key) {
    for (auto it = recent.begin(); it != recent.end(); ++it) {
      if (it->first == key) {
        // A hit moves to the front without copying the node, so the back of the list holds the
        // picture unused for longest.
        recent.splice(recent.begin(), recent, it);
        return recent.front().second;
      }
    }
    return nullptr;
  }

  // Adding a 49th entry drops the last one; whoever still holds that picture keeps it alive
  // through the shared_ptr. Keys are not checked for duplicates: find returns the entry nearest
  // the front.
  void keep(InboxImageKey key, std::shared_ptr<GdkPixbuf> picture) {
    recent.emplace_front(std::move(key), std::move(picture));
    while (recent.size() > kDecodedInboxImages) {
      recent.pop_back();
    }
  }
};

InboxImageTable& inboxImageTable() {
  static InboxImageTable table;
  return table;
}

std::shared_ptr<GdkPixbuf> decodeInboxMediaFile(const fs::path& file, std::optional<int> width) {
  std::error_code error;
  const auto size = fs::file_size(file, error);
  // The size is checked before the buffer is allocated, so an oversized file costs no memory.
  if (error || size == 0 || size > MediaDownloader::kMaxBodyBytes) {
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  Bytes bytes(static_cast<std::size_t>(size));
  // Also fails when the file cannot be opened or has become shorter than the size just read.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    return nullptr;
  }
  // Covering width×1 scales the picture to that width, never above its own.
  return decodeCoverPicture(bytes,
                            width ? std::optional<PixelSize>(PixelSize{*width, 1}) : std::nullopt);
}

}  // namespace

Task<std::shared_ptr<GdkPixbuf>> loadInboxMediaImage(fs::path file, std::optional<int> width) {
  InboxImageKey key{file.string(), width.value_or(0)};
  if (auto known = inboxImageTable().find(key)) {
    co_return known;
  }
  auto decode = [file, width] { return decodeInboxMediaFile(file, width); };
  std::shared_ptr<GdkPixbuf> picture = co_await runInBackground(std::move(decode));
  // Failures are not kept, so the next request tries the file again.
  if (picture) {
    inboxImageTable().keep(std::move(key), picture);
  }
  co_return picture;
}

void evictInboxMediaImage(const fs::path& file) {
  const std::string path = file.string();
  // Comparing the path alone removes the entries of every width.
  inboxImageTable().recent.remove_if([&](const auto& item) { return item.first.first == path; });
}

std::shared_ptr<GdkPixbuf> decodeInboxThumbnail(const Bytes& bytes, int max) {
  std::shared_ptr<GdkPixbuf> picture = decodeCoverPicture(bytes, std::nullopt);
  if (!picture) {
    return nullptr;
  }
  const int w = gdk_pixbuf_get_width(picture.get());
  const int h = gdk_pixbuf_get_height(picture.get());
  // A 1280 by 960 picture with max 320 gets scale 0.25 and becomes 320 by 240. The lower bound of
  // 1 below keeps a very thin picture from rounding down to a side of 0.
  const double scale = std::min(1.0, static_cast<double>(max) / std::max(w, h));
  if (scale >= 1.0) {
    return picture;
  }
  GdkPixbuf* scaled =
      gdk_pixbuf_scale_simple(picture.get(), std::max(1, static_cast<int>(w * scale)),
                              std::max(1, static_cast<int>(h * scale)), GDK_INTERP_BILINEAR);
  return std::shared_ptr<GdkPixbuf>(scaled, [](GdkPixbuf* p) {
    if (p != nullptr) {
      g_object_unref(p);
    }
  });
}

}  // namespace pdv
