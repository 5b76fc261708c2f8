#pragma once
// The headless rules of a media bubble: its shape, its duration text and
// the preview pictures that messages carry as Base64.

#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/bytes.h"
#include "core/models/inbox/inbox_enums.h"

namespace pdv {

enum class MediaBubbleShape { photo, audio, file };

MediaBubbleShape mediaBubbleShape(InboxMessageKind kind);
// Whether the thread shows a media bubble for the kind (image, sticker,
// audio, document, video).
bool isMediaBubbleKind(InboxMessageKind kind);

// Whole seconds as "m:ss", minutes not capped at 60 (7.4 gives "0:07",
// 3725 gives "62:05").
std::string mediaDurationText(double seconds);

// The bytes of a preview: after "data:…," when it is a data URL, white
// space removed, Base64-decoded. Nothing when empty, not Base64, or longer
// than kMaxThumbnailText (previews are a few kilobytes; a huge text is not
// decoded at all).
inline constexpr std::size_t kMaxThumbnailText = 512 * 1024;
std::optional<Bytes> decodeMediaThumbnail(std::string_view text);

// Decoded previews by media id, the most recent 300, so a bubble rebuilt
// while scrolling does not decode its preview again.
class MediaThumbnailMemo {
 public:
  static constexpr std::size_t kCapacity = 300;

  std::optional<Bytes> thumbnailFor(const std::string& id, const std::optional<std::string>& text);
  std::size_t size() const { return order_.size(); }

  // The one table of the application.
  static MediaThumbnailMemo& shared();

 private:
  struct Item {
    std::string id;
    std::string text;
    std::optional<Bytes> bytes;
  };
  std::list<Item> order_;  // most recent first
  std::unordered_map<std::string, std::list<Item>::iterator> byId_;
};

}  // namespace pdv
