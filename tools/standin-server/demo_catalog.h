#pragma once
// The demo store's pictures: served as static files, and the products' and
// combos' relative picture addresses completed with this server's address
// (its port is only known once it listens).

#include <filesystem>

namespace pdv::standin {

class StandinServer;

// Serves every "<name>.png" of `folder`/images at "/static/demo/images/<name>.png".
void serveDemoPictures(StandinServer& server, const std::filesystem::path& folder);

}  // namespace pdv::standin
