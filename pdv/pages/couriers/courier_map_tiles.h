#pragma once
// The raster tiles under the route map: fetched over HTTP from the
// configured XYZ tile address ("<address>/{z}/{x}/{y}.png"), decoded once
// and kept in a small least-recently-used store, so panning back and
// opening the map again costs nothing. A tile that does not load is simply
// missing; the map shows its background there.

#include <cairomm/surface.h>

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "base/async/task.h"
#include "base/providers/providers.h"

namespace pdv {

class HttpClient;

struct TileKey {
  int z = 0;
  int x = 0;
  int y = 0;

  auto operator<=>(const TileKey&) const = default;
};

// Decoded tiles by key, the least recently used dropped first.
class TileLru {
 public:
  explicit TileLru(std::size_t capacity) : capacity_(capacity) {}

  // The tile, now the most recently used; nothing when it is not kept.
  Cairo::RefPtr<Cairo::ImageSurface> get(const TileKey& key);
  void put(const TileKey& key, Cairo::RefPtr<Cairo::ImageSurface> tile);
  std::size_t size() const { return byKey_.size(); }
  bool contains(const TileKey& key) const { return byKey_.contains(key); }

 private:
  using Order = std::list<TileKey>;
  std::size_t capacity_;
  Order order_;  // most recent first
  std::map<TileKey, std::pair<Cairo::RefPtr<Cairo::ImageSurface>, Order::iterator>> byKey_;
};

class CourierTileSource {
 public:
  virtual ~CourierTileSource() = default;
  // A tile already decoded, or nothing (the caller then asks `fetch`).
  virtual Cairo::RefPtr<Cairo::ImageSurface> cached(const TileKey& key) = 0;
  // The decoded tile; nothing when it cannot be had, or at once while the
  // same tile is already being fetched. Never fails.
  virtual Task<Cairo::RefPtr<Cairo::ImageSurface>> fetch(TileKey key) = 0;
  // The notice the tile server asks to be shown with its map data.
  virtual std::string attribution() const = 0;
};

// Tiles over HTTP; each tile is asked for once while its request is out.
class NetworkTileSource final : public CourierTileSource,
                                public std::enable_shared_from_this<NetworkTileSource> {
 public:
  static constexpr std::size_t kKeptTiles = 256;

  NetworkTileSource(std::shared_ptr<HttpClient> http, std::string baseUrl,
                    std::string attribution, std::size_t kept = kKeptTiles);

  Cairo::RefPtr<Cairo::ImageSurface> cached(const TileKey& key) override;
  Task<Cairo::RefPtr<Cairo::ImageSurface>> fetch(TileKey key) override;
  std::string attribution() const override { return attribution_; }

  std::string urlOf(const TileKey& key) const;
  int requestsSent() const { return requestsSent_; }

 private:
  static Task<Cairo::RefPtr<Cairo::ImageSurface>> load(std::shared_ptr<NetworkTileSource> self,
                                                        TileKey key);

  std::shared_ptr<HttpClient> http_;
  std::string baseUrl_;
  std::string attribution_;
  TileLru tiles_;
  std::set<TileKey> loading_;
  int requestsSent_ = 0;
};

// A PNG in memory as a surface; nothing when it is not a PNG.
Cairo::RefPtr<Cairo::ImageSurface> decodePngTile(const std::string& bytes);

// The application's tile source: the configuration's tile address and
// attribution over the platform's HTTP client. Replaced in tests.
extern const Provider<std::shared_ptr<CourierTileSource>> courierTileProviderProvider;

}  // namespace pdv
