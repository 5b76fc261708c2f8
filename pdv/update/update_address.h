#pragma once

#include <string>
#include <string_view>

namespace pdv {

// Release manifests and program images are fetched only over https; plain
// http is accepted for loopback hosts (127.0.0.0/8, ::1, localhost), which
// only a local test server can answer.
bool isAllowedUpdateAddress(std::string_view url);

// The file name of a downloaded image: the last segment of the address's
// path when it is one plain segment ([A-Za-z0-9._-], not "." or "..", at
// most 200 bytes), else "corvel-pdv-<version>.AppImage" (with a version of
// the same characters) or "corvel-pdv-update.AppImage". Never a path.
std::string updateFileName(std::string_view url, std::string_view version);

// Whether `name` may be used as one file name inside a folder.
bool isPlainFileName(std::string_view name);

}  // namespace pdv
