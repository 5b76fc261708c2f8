// The route map's tile source: tiles fetched from the stand-in server's
// tile address, decoded once and kept least-recently-used.

#include <gtest/gtest.h>

#include "core/net/soup_http_client.h"
#include "pdv/pages/couriers/courier_map_tiles.h"
#include "tests/core/sync/sync_test_harness.h"
#include "tools/standin-server/map_tiles.h"

namespace pdv {
namespace courier_map_tiles_test {
namespace {

// An empty tile whose width serves as its mark, so a test can tell which tile came back.
Cairo::RefPtr<Cairo::ImageSurface> courierMapTestTile(int w) {
  return Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, w, w);
}

// With room for two, reading the first tile makes the second the oldest, so the third put drops
// the second. Putting a key that is already held swaps its tile and drops nothing.
TEST(CourierMapTilesTest, TheLeastRecentlyUsedTileGoesFirst) {
  TileLru lru(2);
  lru.put({1, 0, 0}, courierMapTestTile(1));
  lru.put({1, 1, 0}, courierMapTestTile(2));
  EXPECT_TRUE(lru.get({1, 0, 0}));
  lru.put({1, 1, 1}, courierMapTestTile(3));
  EXPECT_EQ(lru.size(), 2u);
  EXPECT_TRUE(lru.contains({1, 0, 0}));
  EXPECT_FALSE(lru.contains({1, 1, 0})) << "the one not used since";
  lru.put({1, 0, 0}, courierMapTestTile(4));
  EXPECT_EQ(lru.get({1, 0, 0})->get_width(), 4) << "replaced in place";
  EXPECT_EQ(lru.size(), 2u);
  // Bytes that are no PNG give an empty tile instead of an exception.
  EXPECT_FALSE(decodePngTile("not a png"));
  EXPECT_FALSE(decodePngTile(""));
}

class CourierMapTileSourceTest : public test::SyncHarness {
 protected:
  // The scheduler pointer owns nothing: time_ belongs to the harness and must outlive the source.
  // `kept` is how many decoded tiles are held.
  std::shared_ptr<NetworkTileSource> source(std::size_t kept = 8) {
    return std::make_shared<NetworkTileSource>(
        std::make_shared<SoupHttpClient>(std::shared_ptr<Scheduler>(std::shared_ptr<void>(), &time_)),
        server_->baseUrl() + "/tiles/", "Mapa de demonstração", kept);
  }
  std::shared_ptr<standin::MapTiles> tiles_ = standin::MapTiles::install(*server_);
};

TEST_F(CourierMapTileSourceTest, TilesAreFetchedOnceDecodedAndKept) {
  std::shared_ptr<NetworkTileSource> tiles = source(2);
  // The address is built as zoom, column, row.
  EXPECT_EQ(tiles->urlOf({15, 12137, 18600}), server_->baseUrl() + "/tiles/15/12137/18600.png");
  Cairo::RefPtr<Cairo::ImageSurface> tile = await(tiles->fetch({15, 12137, 18600}));
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->get_width(), 256);
  EXPECT_EQ(tile->get_height(), 256);
  EXPECT_EQ(tiles_->requested(), std::vector<std::string>{"/15/12137/18600.png"});
  EXPECT_TRUE(tiles->cached({15, 12137, 18600}));
  EXPECT_TRUE(await(tiles->fetch({15, 12137, 18600})));
  EXPECT_EQ(tiles_->requested().size(), 1u) << "a kept tile is not asked again";

  // Outside the world: nothing, and nothing asked.
  EXPECT_FALSE(await(tiles->fetch({2, 4, 0})));
  // Zoom 2 has four columns, 0 to 3, so both 4 and -1 lie outside.
  EXPECT_FALSE(await(tiles->fetch({2, -1, 0})));
  EXPECT_EQ(tiles_->requested().size(), 1u);

  // A tile server that refuses leaves the tile missing, to be asked again.
  tiles_->failWith(503);
  // The failure is not remembered: the second fetch goes to the server again, which makes three
  // requests with the first tile's.
  EXPECT_FALSE(await(tiles->fetch({15, 12138, 18600})));
  EXPECT_FALSE(tiles->cached({15, 12138, 18600}));
  tiles_->failWith(0);
  EXPECT_TRUE(await(tiles->fetch({15, 12138, 18600})));
  EXPECT_EQ(tiles_->requested().size(), 3u);

  // While a tile is on its way, asking again sends nothing more.
  Task<Cairo::RefPtr<Cairo::ImageSurface>> first = tiles->fetch({15, 1, 1});
  // The second caller gets an empty tile at once and does not wait for the first; the first still
  // gets its picture. That is one request more, four in all.
  EXPECT_FALSE(await(tiles->fetch({15, 1, 1})));
  EXPECT_TRUE(await(std::move(first)));
  EXPECT_EQ(tiles->requestsSent(), 4);
}

}  // namespace
}  // namespace courier_map_tiles_test
}  // namespace pdv
