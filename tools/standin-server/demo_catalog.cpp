/*
 * Puts the PNG files of a folder into the server's static files, then rewrites the served product
 * and combo rows so that their pictures can be fetched from it. The rows are read, changed in a
 * copy and set back, so rows set after the call keep their relative addresses. Rows and images of
 * an unexpected shape pass through unchanged.
 */
#include "tools/standin-server/demo_catalog.h"

#include <fstream>
#include <sstream>

#include "core/sync/resource_type.h"
#include "tools/standin-server/standin_server.h"

namespace pdv::standin {

namespace {

// "/static/…" becomes "<base>/static/…" in each row's "images".
boost::json::array withAbsolutePictures(boost::json::array rows, const std::string& base) {
  for (boost::json::value& row : rows) {
    boost::json::object* record = row.if_object();
    if (record == nullptr) {
      continue;
    }
    boost::json::value* images = record->if_contains("images");
    if (images == nullptr || !images->is_array()) {
      continue;
    }
    for (boost::json::value& image : images->as_array()) {
      boost::json::object* picture = image.if_object();
      if (picture == nullptr) {
        continue;
      }
      boost::json::value* url = picture->if_contains("url");
      // An address that already names a host does not start with "/" and stays as it is.
      if (url != nullptr && url->is_string() && url->as_string().starts_with("/")) {
        *url = base + std::string(url->as_string());
      }
    }
  }
  return rows;
}

}  // namespace

void serveDemoPictures(StandinServer& server, const std::filesystem::path& folder) {
  const std::filesystem::path images = folder / "images";
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty walk instead of an
  // exception, and the rows below are still rewritten.
  for (const auto& entry : std::filesystem::directory_iterator(images, error)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".png") {
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream body;
    body << in.rdbuf();
    server.staticFiles().put("/demo/images/" + entry.path().filename().string(), body.str(),
                             "image/png");
  }
  for (ResourceType resource : {ResourceType::products, ResourceType::combos}) {
    server.setRows(resource, withAbsolutePictures(server.rows(resource), server.baseUrl()));
  }
}

}  // namespace pdv::standin
