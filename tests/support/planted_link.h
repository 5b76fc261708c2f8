#pragma once
// A link planted at the name a program writes: a symbolic link to a file
// outside (or to nothing yet), or another name of that file. Tests of
// writers check the file outside keeps its bytes, or is never created.

#include <filesystem>
#include <fstream>
#include <string>

namespace pdv::test {

enum class PlantedLink { symbolic, dangling, hard };

inline constexpr PlantedLink kPlantedLinks[] = {PlantedLink::symbolic, PlantedLink::dangling,
                                                PlantedLink::hard};

inline const char* plantedLinkName(PlantedLink link) {
  switch (link) {
    case PlantedLink::symbolic:
      return "a symbolic link to a file outside";
    case PlantedLink::dangling:
      return "a symbolic link to nothing yet";
    case PlantedLink::hard:
      return "another name of a file outside";
  }
  return "";
}

inline constexpr const char* kOutsideBytes = "not this program's";

// Plants `link` at `at`, pointing at `outside` (written with kOutsideBytes
// unless the link is a dangling one); both are removed first.
inline void plantLink(PlantedLink link, const std::filesystem::path& outside,
                      const std::filesystem::path& at) {
  std::filesystem::remove(at);
  std::filesystem::remove(outside);
  std::filesystem::create_directories(at.parent_path());
  if (link != PlantedLink::dangling) {
    std::ofstream(outside, std::ios::binary) << kOutsideBytes;
  }
  if (link == PlantedLink::hard) {
    std::filesystem::create_hard_link(outside, at);
  } else {
    std::filesystem::create_symlink(outside, at);
  }
}

// The file outside as it was: its bytes, or still absent for a dangling link.
inline bool outsideUntouched(PlantedLink link, const std::filesystem::path& outside) {
  if (link == PlantedLink::dangling) {
    return !std::filesystem::exists(std::filesystem::symlink_status(outside));
  }
  std::ifstream in(outside, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return bytes == kOutsideBytes;
}

}  // namespace pdv::test
