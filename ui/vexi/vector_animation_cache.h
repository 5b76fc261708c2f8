#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "base/providers/providers.h"
#include "ui/assets/asset_directory.h"

namespace rlottie {
class Animation;
}

namespace pdv {

// The application-wide cache of decoded vector animations, keyed by asset
// path and owning package, so each file is read and decoded once per run.
// UI thread only.
class VectorAnimationCache : public std::enable_shared_from_this<VectorAnimationCache> {
 public:
  static constexpr const char* kPackage = "ui";

  explicit VectorAnimationCache(std::filesystem::path assetDirectory);
  ~VectorAnimationCache();

  // The decoded animation of "assets/…", loading it now when it is not
  // cached; null when the file cannot be read (tried once per run).
  std::shared_ptr<rlottie::Animation> get(const std::string& assetPath);
  // Loads the file on a later main-loop iteration unless it is cached or
  // already due; returns at once.
  void preload(const std::string& assetPath);

  bool contains(const std::string& assetPath) const;
  // How many files were read and decoded (loads that failed included).
  int loadCount() const { return loads_; }
  std::filesystem::path fileOf(const std::string& assetPath) const;

 private:
  std::string keyOf(const std::string& assetPath) const;
  std::shared_ptr<rlottie::Animation> load(const std::string& assetPath);

  std::filesystem::path assetDirectory_;
  std::map<std::string, std::shared_ptr<rlottie::Animation>> entries_;
  std::set<std::string> due_;
  int loads_ = 0;
};

inline const Provider<std::shared_ptr<VectorAnimationCache>> vectorAnimationCacheProvider{
    "vectorAnimationCacheProvider", [](Ref& ref) {
      return std::make_shared<VectorAnimationCache>(ref.watch(assetDirectoryProvider));
    }};

}  // namespace pdv
