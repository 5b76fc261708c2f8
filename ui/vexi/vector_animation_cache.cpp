#include "ui/vexi/vector_animation_cache.h"

#include <rlottie.h>
#include <spdlog/spdlog.h>

#include "base/async/background.h"
#include "core/logging/logger.h"

namespace pdv {

namespace {

const std::string kAssetPrefix = "assets/";

// rlottie's own model cache is bypassed: this cache is the one the screens
// share and count on.
std::shared_ptr<rlottie::Animation> decodeFile(const std::string& file) {
  return rlottie::Animation::loadFromFile(file, false);
}

}  // namespace

VectorAnimationCache::VectorAnimationCache(std::filesystem::path assetDirectory)
    : assetDirectory_(std::move(assetDirectory)) {}

VectorAnimationCache::~VectorAnimationCache() = default;

std::string VectorAnimationCache::keyOf(const std::string& assetPath) const {
  return std::string(kPackage) + ":" + assetPath;
}

std::filesystem::path VectorAnimationCache::fileOf(const std::string& assetPath) const {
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
  due_.erase(keyOf(assetPath));
  std::shared_ptr<rlottie::Animation> animation = decodeFile(fileOf(assetPath).string());
  keep(assetPath, animation);
  return animation;
}

void VectorAnimationCache::keep(const std::string& assetPath,
                                std::shared_ptr<rlottie::Animation> animation) {
  ++loads_;
  if (!animation) {
    createLogger("VectorAnimationCache")
        ->warn("Vector animation {} could not be loaded", assetPath);
  }
  entries_[keyOf(assetPath)] = std::move(animation);
}

void VectorAnimationCache::preload(const std::string& assetPath) {
  const auto key = keyOf(assetPath);
  if (entries_.count(key) > 0 || !due_.insert(key).second) {
    return;
  }
  // On a worker rather than an idle: while an animation plays, the loop is
  // never idle, and the file was then decoded in the middle of a frame.
  decodeAside(weak_from_this(), assetPath, fileOf(assetPath).string()).detach();
}

Task<void> VectorAnimationCache::decodeAside(std::weak_ptr<VectorAnimationCache> cache,
                                             std::string assetPath, std::string file) {
  std::shared_ptr<rlottie::Animation> animation = co_await runInBackground(&decodeFile, file);
  auto self = cache.lock();
  // Not due any more: a get() decoded it meanwhile.
  if (self && self->due_.erase(self->keyOf(assetPath)) > 0) {
    self->keep(assetPath, std::move(animation));
  }
}

}  // namespace pdv
