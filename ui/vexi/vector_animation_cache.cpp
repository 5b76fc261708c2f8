/*
 * Keeps one shared decoded animation per asset path, filled either on demand by get() or from an
 * idle callback that preload() queues. Both routes end in load(), which reads the file, records
 * the outcome and clears the pending mark.
 */
#include "ui/vexi/vector_animation_cache.h"

#include <glibmm/main.h>
#include <rlottie.h>
#include <spdlog/spdlog.h>

#include "core/logging/logger.h"

namespace pdv {

namespace {

const std::string kAssetPrefix = "assets/";

}  // namespace

VectorAnimationCache::VectorAnimationCache(std::filesystem::path assetDirectory)
    : assetDirectory_(std::move(assetDirectory)) {}

VectorAnimationCache::~VectorAnimationCache() = default;

std::string VectorAnimationCache::keyOf(const std::string& assetPath) const {
  return std::string(kPackage) + ":" + assetPath;
}

std::filesystem::path VectorAnimationCache::fileOf(const std::string& assetPath) const {
  // Only a leading prefix is dropped: "assets/vexi/a.json" becomes vexi/a.json under the asset
  // directory. Keys keep the path as given, so one file asked for with and without the prefix
  // takes two entries.
  const bool prefixed = assetPath.rfind(kAssetPrefix, 0) == 0;
  return assetDirectory_ / (prefixed ? assetPath.substr(kAssetPrefix.size()) : assetPath);
}

bool VectorAnimationCache::contains(const std::string& assetPath) const {
  return entries_.count(keyOf(assetPath)) > 0;
}

std::shared_ptr<rlottie::Animation> VectorAnimationCache::get(const std::string& assetPath) {
  const auto key = keyOf(assetPath);
  if (auto found = entries_.find(key); found != entries_.end()) {
    return found->second;
  }
  return load(assetPath);
}

std::shared_ptr<rlottie::Animation> VectorAnimationCache::load(const std::string& assetPath) {
  const auto key = keyOf(assetPath);
  // If get() loads the file first, the idle callback then finds no mark and does nothing.
  due_.erase(key);
  ++loads_;
  // rlottie's own model cache is bypassed: this cache is the one the
  // screens share and count on.
  std::shared_ptr<rlottie::Animation> animation =
      rlottie::Animation::loadFromFile(fileOf(assetPath).string(), false);
  if (!animation) {
    createLogger("VectorAnimationCache")
        ->warn("Vector animation {} could not be loaded", assetPath);
  }
  // A failed load is stored as null, so contains() turns true and get() returns null without
  // touching the disk again.
  entries_[key] = animation;
  return animation;
}

void VectorAnimationCache::preload(const std::string& assetPath) {
  const auto key = keyOf(assetPath);
  if (entries_.count(key) > 0 || !due_.insert(key).second) {
    return;
  }
  // The weak pointer lets the cache be destroyed before the idle callback runs.
  std::weak_ptr<VectorAnimationCache> weak = weak_from_this();
  Glib::signal_idle().connect_once([weak, assetPath, key] {
    auto self = weak.lock();
    if (self && self->due_.count(key) > 0) {
      self->load(assetPath);
    }
  });
}

}  // namespace pdv
