/*
 * Decides how a media bubble is drawn, writes its duration and decodes its preview picture.
 * Previews go through a memo that pairs a list in order of use with a map of iterators into it, so
 * a lookup and a move to the front need no search through the list.
 */
#include "pdv/inbox/media_bubble_rules.h"

#include <cmath>
#include <cstdio>

#include "base/encoding/base64.h"

namespace pdv {

// Kinds without a bubble also land on `file`; whether there is a bubble at all is for
// isMediaBubbleKind to say.
MediaBubbleShape mediaBubbleShape(InboxMessageKind kind) {
  switch (kind) {
    case InboxMessageKind::image:
    case InboxMessageKind::sticker:
      return MediaBubbleShape::photo;
    case InboxMessageKind::audio:
      return MediaBubbleShape::audio;
    default:
      return MediaBubbleShape::file;
  }
}

bool isMediaBubbleKind(InboxMessageKind kind) {
  switch (kind) {
    case InboxMessageKind::image:
    case InboxMessageKind::sticker:
    case InboxMessageKind::audio:
    case InboxMessageKind::document:
    case InboxMessageKind::video:
      return true;
    default:
      return false;
  }
}

std::string mediaDurationText(double seconds) {
  // Rounding comes before the split, so 59.6 gives "1:00" and not "0:60". Negative and non-finite
  // lengths count as 0, and the cap below keeps the cast in range.
  const double rounded = std::isfinite(seconds) ? std::round(std::max(seconds, 0.0)) : 0.0;
  const auto whole = static_cast<long long>(std::min(rounded, 1e15));
  char text[48];
  std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  return text;
}

std::optional<Bytes> decodeMediaThumbnail(std::string_view text) {
  if (text.starts_with("data:")) {
    const auto comma = text.find(',');
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  if (text.empty() || text.size() > kMaxThumbnailText) {
    return std::nullopt;
  }
  std::string compact;
  compact.reserve(text.size());
  for (char c : text) {
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t' && c != '\f' && c != '\v') {
      compact.push_back(c);
    }
  }
  std::optional<Bytes> bytes = base64Decode(compact);
  if (!bytes || bytes->empty()) {
    return std::nullopt;
  }
  return bytes;
}

std::optional<Bytes> MediaThumbnailMemo::thumbnailFor(const std::string& id,
                                                      const std::optional<std::string>& text) {
  if (!text || text->empty()) {
    return std::nullopt;
  }
  if (const auto found = byId_.find(id); found != byId_.end()) {
    // A changed text under the same id is decoded anew. Splicing keeps the list iterators valid,
    // so the map needs no update.
    if (found->second->text == *text) {
      order_.splice(order_.begin(), order_, found->second);
      return found->second->bytes;
    }
    order_.erase(found->second);
    byId_.erase(found);
  }
  // A failed decoding is remembered too, so a bad text is not tried again at the next rebuild.
  order_.push_front(Item{id, *text, decodeMediaThumbnail(*text)});
  byId_[id] = order_.begin();
  while (order_.size() > kCapacity) {
    byId_.erase(order_.back().id);
    order_.pop_back();
  }
  return order_.front().bytes;
}

MediaThumbnailMemo& MediaThumbnailMemo::shared() {
  static MediaThumbnailMemo memo;
  return memo;
}

}  // namespace pdv
