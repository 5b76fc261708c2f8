/*
 * Fetches PNG map tiles over HTTP and keeps the recently used ones in memory. fetch() turns down
 * impossible keys, answers from the cache when it can and otherwise starts load(), which decodes
 * and stores the tile. Failures come back as an empty surface, not as an exception.
 */
#include "pdv/pages/couriers/courier_map_tiles.h"

#include <cstring>

#include "core/config/app_config.h"
#include "core/logging/logger.h"
#include "core/net/http_client.h"
#include "core/net/soup_http_client.h"
#include "core/providers/core_providers.h"
#include "core/providers/time_providers.h"

namespace pdv {

// Reading counts as use: the key moves to the front. Splicing leaves list iterators valid, so
// those stored in the map still hold.
Cairo::RefPtr<Cairo::ImageSurface> TileLru::get(const TileKey& key) {
  const auto found = byKey_.find(key);
  if (found == byKey_.end()) {
    return {};
  }
  order_.splice(order_.begin(), order_, found->second.second);
  return found->second.first;
}

void TileLru::put(const TileKey& key, Cairo::RefPtr<Cairo::ImageSurface> tile) {
  // Without this return, the eviction loop would call back() on an empty list.
  if (capacity_ == 0) {
    return;
  }
  if (const auto found = byKey_.find(key); found != byKey_.end()) {
    found->second.first = std::move(tile);
    order_.splice(order_.begin(), order_, found->second.second);
    return;
  }
  // Drops from the back, the least recently used end: with room for 2 and A older than B, adding C
  // removes A.
  while (byKey_.size() >= capacity_) {
    byKey_.erase(order_.back());
    order_.pop_back();
  }
  order_.push_front(key);
  byKey_.emplace(key, std::make_pair(std::move(tile), order_.begin()));
}

Cairo::RefPtr<Cairo::ImageSurface> decodePngTile(const std::string& bytes) {
  std::size_t offset = 0;
  try {
    Cairo::RefPtr<Cairo::ImageSurface> surface = Cairo::ImageSurface::create_from_png_stream(
        [&bytes, &offset](unsigned char* data, unsigned int length) {
          // offset never passes the size, so the subtraction cannot wrap. Truncated data ends as a
          // read error and an empty tile.
          if (bytes.size() - offset < length) {
            return CAIRO_STATUS_READ_ERROR;
          }
          std::memcpy(data, bytes.data() + offset, length);
          offset += length;
          return CAIRO_STATUS_SUCCESS;
        });
    if (!surface || surface->get_width() <= 0 || surface->get_height() <= 0) {
      return {};
    }
    return surface;
  } catch (const std::exception&) {
    return {};
  }
}

NetworkTileSource::NetworkTileSource(std::shared_ptr<HttpClient> http, std::string baseUrl,
                                     std::string attribution, std::size_t kept)
    : http_(std::move(http)),
      baseUrl_(std::move(baseUrl)),
      attribution_(std::move(attribution)),
      tiles_(kept) {
  while (!baseUrl_.empty() && baseUrl_.back() == '/') {
    baseUrl_.pop_back();
  }
}

std::string NetworkTileSource::urlOf(const TileKey& key) const {
  return baseUrl_ + "/" + std::to_string(key.z) + "/" + std::to_string(key.x) + "/" +
         std::to_string(key.y) + ".png";
}

Cairo::RefPtr<Cairo::ImageSurface> NetworkTileSource::cached(const TileKey& key) {
  return tiles_.get(key);
}

Task<Cairo::RefPtr<Cairo::ImageSurface>> NetworkTileSource::fetch(TileKey key) {
  // Tiles per axis, doubling with each zoom level: z = 3 gives 8, so x and y run from 0 to 7. A z
  // outside 0 to 30 gives 0 and is refused, as the shift would overflow a 32-bit int.
  const int side = key.z >= 0 && key.z < 31 ? 1 << key.z : 0;
  // A tile already on its way also answers empty at once; the second caller does not wait for it.
  if (baseUrl_.empty() || side == 0 || key.x < 0 || key.y < 0 || key.x >= side ||
      key.y >= side || loading_.contains(key)) {
    return ready(Cairo::RefPtr<Cairo::ImageSurface>());
  }
  if (Cairo::RefPtr<Cairo::ImageSurface> kept = tiles_.get(key)) {
    return ready(std::move(kept));
  }
  loading_.insert(key);
  ++requestsSent_;
  // Passing a shared_ptr to itself keeps the source alive until the answer arrives.
  return load(shared_from_this(), key);
}

Task<Cairo::RefPtr<Cairo::ImageSurface>> NetworkTileSource::load(
    std::shared_ptr<NetworkTileSource> self, TileKey key) {
  HttpRequest request;
  request.url = self->urlOf(key);
  request.timeout = std::chrono::seconds(20);
  request.headers.emplace_back("Accept", "image/png");
  Cairo::RefPtr<Cairo::ImageSurface> tile;
  try {
    const HttpResponse response = co_await self->http_->send(std::move(request));
    if (response.status == 200) {
      tile = decodePngTile(response.body);
    }
  } catch (const std::exception& e) {
    createLogger("CourierRouteMap")->debug("Map tile failed: {}", e.what());
  }
  // Reached after a failed request too, so that tile can be asked for again.
  self->loading_.erase(key);
  if (tile) {
    self->tiles_.put(key, tile);
  }
  co_return tile;
}

const Provider<std::shared_ptr<CourierTileSource>> courierTileProviderProvider{
    "courierTileProviderProvider", [](Ref& ref) -> std::shared_ptr<CourierTileSource> {
      const AppConfig& config = ref.watch(appConfigProvider);
      return std::make_shared<NetworkTileSource>(
          std::make_shared<SoupHttpClient>(ref.watch(schedulerProvider)), config.mapTileUrl,
          config.mapTileAttribution);
    }};

}  // namespace pdv
