/*
 * Draws a customer's photo, or their initials on a coloured disc, as a circle. Setting a
 * conversation compares its photo address with the current one and, if it changed, starts a
 * detached download that redraws the widget when it ends. The default loader decodes photos near
 * the size needed and remembers each result, failures included, by address and pixel size. Drawing
 * uses whatever is present at that moment, so the initials show until a photo arrives.
 */
#include "pdv/widgets/inbox/inbox_avatar.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/inbox/inbox_palette.h"
#include "core/logging/logger.h"
#include "core/net/soup_http_stream_client.h"
#include "core/providers/time_providers.h"
#include "pdv/inbox/inbox_texts.h"
#include "pdv/widgets/inbox/inbox_surface.h"

namespace pdv {

namespace {

// A customer photo is a small picture; anything larger is refused unread.
constexpr std::size_t kAvatarByteCap = 2 * 1024 * 1024;
constexpr std::chrono::seconds kAvatarHeadLimit{10};
// Limits the wait for each chunk, not the whole download, so a slow transfer that keeps delivering
// goes on.
constexpr std::chrono::seconds kAvatarStallLimit{10};

// Shrinks while decoding so that the shorter side fits the box and the longer one overhangs, and
// never enlarges. With a box of 80, a 400x200 picture gets scale 0.4 and becomes 160x80, while a
// 60x60 one stays as it is. Returns null when the bytes are not a complete picture.
std::shared_ptr<GdkPixbuf> avatarDecode(const Bytes& bytes, int size) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  g_signal_connect(loader, "size-prepared",
                   G_CALLBACK(+[](GdkPixbufLoader* l, int width, int height, gpointer data) {
                     const int box = GPOINTER_TO_INT(data);
                     const double scale = std::min(1.0, 1.0 * box / std::min(width, height));
                     gdk_pixbuf_loader_set_size(l, std::max(1, static_cast<int>(width * scale)),
                                                std::max(1, static_cast<int>(height * scale)));
                   }),
                   GINT_TO_POINTER(size));
  const bool written = gdk_pixbuf_loader_write(loader, bytes.data(), bytes.size(), nullptr) != FALSE;
  // A loader must be closed before its last reference goes, even after a failed write. Closing
  // also reports data that ended too early.
  const bool closed = gdk_pixbuf_loader_close(loader, nullptr) != FALSE;
  std::shared_ptr<GdkPixbuf> out;
  if (written && closed) {
    if (GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader)) {
      // The loader owns its pixbuf, so a reference of our own is needed to outlive it.
      out = std::shared_ptr<GdkPixbuf>(GDK_PIXBUF(g_object_ref(pixbuf)), g_object_unref);
    }
  }
  g_object_unref(loader);
  return out;
}

struct AvatarPhotoCache {
  std::shared_ptr<HttpStreamClient> http;
  std::map<std::pair<std::string, int>, std::shared_ptr<GdkPixbuf>> photos;
};

// The arguments are taken by value because the coroutine goes on after its caller has returned. A
// null photo found in the cache is an answer too, and is returned without a new request.
Task<std::shared_ptr<GdkPixbuf>> avatarDownload(std::shared_ptr<AvatarPhotoCache> cache,
                                                std::string url, int size) {
  const auto key = std::make_pair(url, size);
  if (auto found = cache->photos.find(key); found != cache->photos.end()) {
    co_return found->second;
  }
  std::shared_ptr<GdkPixbuf> photo;
  if (url.rfind("https://", 0) == 0 || url.rfind("HTTPS://", 0) == 0) {
    try {
      HttpRequest request;
      request.url = url;
      request.timeout = kAvatarHeadLimit;
      std::unique_ptr<HttpResponseStream> response = co_await cache->http->open(std::move(request));
      const auto declared = response->contentLength();
      // A missing length is let through here; the count kept while reading applies the cap in that
      // case, and also when the declared length was too small.
      if (response->status() == 200 &&
          (!declared || *declared <= static_cast<std::int64_t>(kAvatarByteCap))) {
        Bytes body;
        bool tooLarge = false;
        for (;;) {
          std::optional<Bytes> chunk = co_await response->readChunk(kAvatarStallLimit);
          if (!chunk) {
            break;
          }
          body.insert(body.end(), chunk->begin(), chunk->end());
          if (body.size() > kAvatarByteCap) {
            tooLarge = true;
            break;
          }
        }
        if (!tooLarge) {
          photo = avatarDecode(body, size);
        }
      }
    } catch (const std::exception& e) {
      createLogger("InboxAvatar")->debug("Customer photo not loaded: {}", e.what());
    }
  }
  // A failure is kept too: the initials stay without asking again.
  cache->photos[key] = photo;
  co_return photo;
}

}  // namespace

const Provider<std::shared_ptr<HttpStreamClient>> inboxAvatarHttpClientProvider{
    "inboxAvatarHttpClientProvider", [](Ref& ref) -> std::shared_ptr<HttpStreamClient> {
      return std::make_shared<SoupHttpStreamClient>(ref.read(schedulerProvider));
    }};

const Provider<InboxAvatarImageLoader> inboxAvatarImageProvider{
    "inboxAvatarImageProvider", [](Ref& ref) -> InboxAvatarImageLoader {
      // The returned loader and all its copies share this one cache.
      auto cache = std::make_shared<AvatarPhotoCache>();
      cache->http = ref.read(inboxAvatarHttpClientProvider);
      return [cache](std::string url, int size) {
        return avatarDownload(cache, std::move(url), size);
      };
    }};

InboxAvatar::InboxAvatar(ProviderContainer& container, const InboxConversation& conversation,
                         int radius, int initialsWeight)
    : container_(container), radius_(radius), weight_(initialsWeight) {
  set_size_request(radius * 2, radius * 2);
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
  setConversation(conversation);
}

void InboxAvatar::setConversation(const InboxConversation& conversation) {
  id_ = conversation.id;
  initials_ = inboxInitials(conversation);
  set_tooltip_text(inboxListTitle(conversation));
  std::optional<std::string> url;
  if (conversation.customerAvatarUrl && inboxIsLoadableAvatarUrl(*conversation.customerAvatarUrl)) {
    url = conversation.customerAvatarUrl;
  }
  // An unchanged address keeps the photo and starts no download, so repeated updates of a row cost
  // nothing here. A removed address drops the photo at once.
  if (url != photoUrl_) {
    photoUrl_ = url;
    if (!url) {
      photo_.reset();
    } else {
      const int scale = std::max(1, get_scale_factor());
      InboxAvatarImageLoader loader = container_.read(inboxAvatarImageProvider);
      // The size is in device pixels: radius 20 on a display with scale 2 asks for 80.
      fetch(this, alive_.guard(), std::move(loader), *url, scale * radius_ * 2).detach();
    }
  }
  queue_draw();
}

Task<void> InboxAvatar::fetch(InboxAvatar* self, AliveToken::Guard guard,
                              InboxAvatarImageLoader loader, std::string url, int size) {
  std::shared_ptr<GdkPixbuf> photo;
  try {
    photo = co_await loader(url, size);
  } catch (const std::exception&) {
    photo.reset();
  }
  // The widget may have been destroyed during the wait, so the guard is checked before self is
  // touched. A different address means another conversation was set meanwhile, and the late photo
  // is dropped.
  if (!guard.alive() || self->photoUrl_ != url) {
    co_return;
  }
  self->photo_ = std::move(photo);
  self->queue_draw();
}

bool InboxAvatar::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double r = radius_;
  const double cx = get_allocated_width() / 2.0;
  const double cy = get_allocated_height() / 2.0;
  cr->arc(cx, cy, r, 0, 2 * M_PI);
  cr->close_path();
  if (photo_) {
    cr->save();
    cr->clip();
    const double w = gdk_pixbuf_get_width(photo_.get());
    const double h = gdk_pixbuf_get_height(photo_.get());
    // Fits the shorter side to the diameter and lets the clip cut the rest. With radius 20, a
    // 160x80 photo is scaled by 0.5 to 80x40 and loses 20 on the left and right.
    const double scale = 2 * r / std::min(w, h);
    cr->translate(cx - w * scale / 2, cy - h * scale / 2);
    cr->scale(scale, scale);
    gdk_cairo_set_source_pixbuf(cr->cobj(), photo_.get(), 0, 0);
    cr->paint();
    cr->restore();
    return true;
  }
  const InboxAvatarColor color = InboxPalette::avatarFor(id_);
  cr->set_source_rgb(((color.background >> 16) & 0xFF) / 255.0,
                     ((color.background >> 8) & 0xFF) / 255.0, (color.background & 0xFF) / 255.0);
  cr->fill();
  auto layout = create_pango_layout("");
  // The text size is four fifths of the radius but at least 9: radius 20 gives 16, radius 10 gives
  // 9 instead of 8.
  layout->set_markup(inboxMarkup(initials_, {.color = color.foreground,
                                             .sizePx = std::max(9, radius_ * 4 / 5),
                                             .weight = weight_}));
  int tw = 0;
  int th = 0;
  layout->get_pixel_size(tw, th);
  cr->move_to(cx - tw / 2.0, cy - th / 2.0);
  layout->show_in_cairo_context(cr);
  return true;
}

}  // namespace pdv
