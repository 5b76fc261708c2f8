#include "ui/vexi/vector_animation_cache.h"

#include <gtest/gtest.h>
#include <rlottie.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>

#include "tests/support/fixtures.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace vector_animation_cache_test {
namespace {

const std::string kIdle = "assets/vexi/vexi_parada.json";
const std::string kHello = "assets/vexi/vexi_ola.json";

std::shared_ptr<VectorAnimationCache> newCache() {
  return std::make_shared<VectorAnimationCache>(test::sourceDir() / "assets");
}

TEST(VectorAnimationCacheTest, APreloadIsDecodedOnceOffTheLoopAndKept) {
  auto cache = newCache();
  cache->preload(kIdle);
  cache->preload(kIdle);
  // Nothing is kept before the loop runs again.
  EXPECT_FALSE(cache->contains(kIdle));
  ASSERT_TRUE(test::pumpUntil([&] { return cache->contains(kIdle); }));
  EXPECT_EQ(cache->loadCount(), 1);
  auto animation = cache->get(kIdle);
  ASSERT_NE(animation, nullptr);
  EXPECT_GT(animation->totalFrame(), 0u);
  cache->preload(kIdle);
  EXPECT_EQ(cache->get(kIdle), animation);
  EXPECT_EQ(cache->loadCount(), 1);
}

// A screen that draws before the worker is back decodes the file itself;
// what the worker brings later must not replace what the screen holds.
TEST(VectorAnimationCacheTest, AGetBeforeThePreloadIsBackKeepsItsOwnDecode) {
  auto cache = newCache();
  cache->preload(kHello);
  auto drawn = cache->get(kHello);
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(cache->loadCount(), 1);
  // Long enough for the worker's decode to come back and be dropped.
  test::pumpUntil([] { return false; }, std::chrono::milliseconds(500));
  EXPECT_EQ(cache->get(kHello), drawn);
  EXPECT_EQ(cache->loadCount(), 1);
}

TEST(VectorAnimationCacheTest, AMissingFileIsTriedOnceAndWarnedAbout) {
  test::LogCapture logs;
  auto cache = newCache();
  const std::string missing = "assets/vexi/nao_existe.json";
  cache->preload(missing);
  ASSERT_TRUE(test::pumpUntil([&] { return cache->contains(missing); }));
  EXPECT_EQ(cache->get(missing), nullptr);
  EXPECT_EQ(cache->get(missing), nullptr);
  EXPECT_EQ(cache->loadCount(), 1);
  EXPECT_TRUE(logs.contains(spdlog::level::warn,
                            "Vector animation assets/vexi/nao_existe.json could not be loaded"));
}

}  // namespace
}  // namespace vector_animation_cache_test
}  // namespace pdv
