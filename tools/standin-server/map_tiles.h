#pragma once
// Map tiles for the demo and the screen tests: GET "/tiles/{z}/{x}/{y}.png"
// answers a generated 256 × 256 PNG (a street grid that runs on from tile
// to tile, a few blocks of park and water, and the tile's own numbers), so
// the route map can be seen without the public tile server.

#include <memory>
#include <string>
#include <vector>

#include "tools/standin-server/standin_server.h"

namespace pdv::standin {

class MapTiles {
 public:
  static std::shared_ptr<MapTiles> install(StandinServer& server);

  // The paths asked for, in order ("/3/4/2.png").
  const std::vector<std::string>& requested() const { return requested_; }
  // The next tiles answer with this status and no image (0: images again).
  void failWith(unsigned status) { failStatus_ = status; }

  // The PNG bytes of one tile.
  static std::string render(int z, int x, int y);

 private:
  void serve(SoupServerMessage* msg, const std::string& path);

  std::vector<std::string> requested_;
  unsigned failStatus_ = 0;
};

}  // namespace pdv::standin
