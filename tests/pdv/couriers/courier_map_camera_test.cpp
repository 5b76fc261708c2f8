// The route map's camera: Web Mercator, the margins and the maximum zoom.

#include <gtest/gtest.h>

#include <cmath>

#include "pdv/couriers/courier_map_camera.h"

namespace pdv {
namespace courier_map_camera_test {
namespace {

TEST(CourierMapCameraTest, NothingOnePointOrAFitInsideTheMargins) {
  EXPECT_EQ(courierMapCamera({}, 800, 600), std::nullopt);

  const MapPoint store{-23.5530, -46.6660};
  const std::optional<MapCamera> alone = courierMapCamera({store}, 800, 600);
  ASSERT_TRUE(alone);
  EXPECT_EQ(alone->center, store);
  EXPECT_EQ(alone->zoom, 15.0) << "one point is shown, not fitted";

  // Store and one stop: both inside the margin of 48, one axis touching it.
  const MapPoint stop{-23.5700, -46.6420};
  for (const auto& [width, height] : {std::pair{800.0, 600.0}, std::pair{400.0, 900.0}}) {
    const std::optional<MapCamera> fit = courierMapCamera({store, stop}, width, height);
    ASSERT_TRUE(fit);
    EXPECT_LE(fit->zoom, 17.0);
    const auto [x0, y0] = courierMapProject(*fit, store, width, height);
    const auto [x1, y1] = courierMapProject(*fit, stop, width, height);
    for (const double v : {x0, x1}) {
      EXPECT_GE(v, 48 - 1e-6);
      EXPECT_LE(v, width - 48 + 1e-6);
    }
    for (const double v : {y0, y1}) {
      EXPECT_GE(v, 48 - 1e-6);
      EXPECT_LE(v, height - 48 + 1e-6);
    }
    const double slackX = std::min(std::min(x0, x1) - 48, width - 48 - std::max(x0, x1));
    const double slackY = std::min(std::min(y0, y1) - 48, height - 48 - std::max(y0, y1));
    EXPECT_NEAR(std::min(slackX, slackY), 0.0, 1e-6) << "as close as the margin allows";
  }

  // Points a few metres apart stop at zoom 17; so do identical ones.
  const std::optional<MapCamera> near =
      courierMapCamera({store, MapPoint{store.lat + 0.00001, store.lng}}, 800, 600);
  EXPECT_EQ(near->zoom, 17.0);
  EXPECT_EQ(courierMapCamera({store, store}, 800, 600)->zoom, 17.0);
  // A view smaller than its margins still gives a camera.
  EXPECT_GE(courierMapCamera({store, stop}, 50, 50)->zoom, 0.0);

  // The projection reads back.
  const MapPoint back = mercatorPoint(mercatorX(store.lng), mercatorY(store.lat));
  EXPECT_NEAR(back.lat, store.lat, 1e-9);
  EXPECT_NEAR(back.lng, store.lng, 1e-9);
  EXPECT_NEAR(mercatorY(89.9), mercatorY(85.05112878), 1e-12) << "held at the edge";
}

}  // namespace
}  // namespace courier_map_camera_test
}  // namespace pdv
