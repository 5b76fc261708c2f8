#include "pdv/alerts/alert_sound_catalog.h"

#include <gtest/gtest.h>

#include "pdv/alerts/order_notification_service.h"

namespace pdv {
namespace alert_sound_catalog_test {
namespace {

TEST(AlertSoundCatalogTest, TheDeliveredListNamesFilesThatExist) {
  const std::filesystem::path assets = std::filesystem::path(PDV_SOURCE_DIR) / "assets";
  const auto options = AlertSoundCatalog::load(assets);
  ASSERT_FALSE(options.empty());
  bool hasDefault = false;
  for (const auto& option : options) {
    const auto file = AlertSoundCatalog::resolve(assets, AlertSoundCatalog::assetOf(option.file));
    ASSERT_TRUE(file.has_value()) << option.file;
    EXPECT_TRUE(std::filesystem::is_regular_file(*file)) << *file;
    EXPECT_GT(std::filesystem::file_size(*file), 1000u) << *file;
    hasDefault |=
        AlertSoundCatalog::assetOf(option.file) == OrderNotificationService::kDefaultSoundAsset;
  }
  EXPECT_TRUE(hasDefault);
}

TEST(AlertSoundCatalogTest, OnlyPlainPathsInsideTheAssets) {
  const std::filesystem::path assets = "/opt/corvel/bin/assets";
  EXPECT_EQ(AlertSoundCatalog::resolve(assets, "assets/sounds/cristal.mp3"),
            assets / "sounds" / "cristal.mp3");
  for (const char* bad : {"sounds/cristal.mp3", "assets/../lib/x.so", "assets/sounds/../../x",
                          "/etc/passwd", "assets/", "assets//x.mp3", "assets/sounds/a b.mp3"}) {
    EXPECT_EQ(AlertSoundCatalog::resolve(assets, bad), std::nullopt) << bad;
  }

  const auto options = AlertSoundCatalog::parse(
      R"({"sounds":[{"file":"a.mp3","name":"A"},{"file":"../b.mp3"},{"name":"no file"},)"
      R"({"file":"c.mp3"},7]})");
  EXPECT_EQ(options, (std::vector<AlertSoundOption>{{"a.mp3", "A"}, {"c.mp3", "c.mp3"}}));
  EXPECT_TRUE(AlertSoundCatalog::parse("not json").empty());
  EXPECT_TRUE(AlertSoundCatalog::parse("[]").empty());
}

}  // namespace
}  // namespace alert_sound_catalog_test
}  // namespace pdv
