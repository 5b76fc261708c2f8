/*
 * Checks how the alert sound list is loaded and parsed, how an option is chosen from it, and how
 * an asset name becomes a file path. The first test reads the asset directory of the source tree,
 * so a listed sound that is missing there fails it; the others work mostly on literal input. Bad
 * lists are told apart by the code of the thrown AppException, while a rejected path comes back as
 * an empty optional.
 */
#include "pdv/alerts/alert_sound_catalog.h"

#include <gtest/gtest.h>

#include "core/exceptions/app_exception.h"
#include "pdv/alerts/order_notification_service.h"
#include "tests/support/build_paths.h"

namespace pdv {
namespace alert_sound_catalog_test {
namespace {

TEST(AlertSoundCatalogTest, TheDeliveredListNamesFilesThatExist) {
  const std::filesystem::path assets = pdv::test::sourceDir() / "assets";
  const auto options = AlertSoundCatalog::load(assets);
  ASSERT_FALSE(options.empty());
  bool hasDefault = false;
  for (const auto& option : options) {
    EXPECT_EQ(option.asset, AlertSoundCatalog::assetOf(option.file));
    const auto file = AlertSoundCatalog::resolve(assets, option.asset);
    ASSERT_TRUE(file.has_value()) << option.file;
    EXPECT_TRUE(std::filesystem::is_regular_file(*file)) << *file;
    // The size limit also catches an empty file lying under a listed name.
    EXPECT_GT(std::filesystem::file_size(*file), 1000u) << *file;
    hasDefault |=
        AlertSoundCatalog::assetOf(option.file) == OrderNotificationService::kDefaultSoundAsset;
  }
  EXPECT_TRUE(hasDefault);
}

TEST(AlertSoundCatalogTest, TheListIsAnArrayOfFilesAndNames) {
  // The two objects give their keys in opposite order, and each result gains an asset path that
  // the JSON does not hold: a.mp3 becomes assets/sounds/a.mp3.
  EXPECT_EQ(
      AlertSoundCatalog::parse(R"([{"file":"a.mp3","name":"A"},{"name":"B","file":"b.mp3"}])"),
      (std::vector<AudioNotificationOption>{{"a.mp3", "A", "assets/sounds/a.mp3"},
                                            {"b.mp3", "B", "assets/sounds/b.mp3"}}));
  EXPECT_TRUE(AlertSoundCatalog::parse("[]").empty());
  // Text that is not JSON, a top level that is not an array, a missing key, a value of the wrong
  // type and an element that is not an object. One bad entry fails the whole list.
  for (const char* bad :
       {"not json", "{}", R"({"sounds":[]})", R"([{"file":"a.mp3"}])", R"([{"name":"A"}])",
        R"([{"file":7,"name":"A"}])", R"([{"file":"a.mp3","name":null}])", R"([7])"}) {
    try {
      AlertSoundCatalog::parse(bad);
      ADD_FAILURE() << bad;
    } catch (const AppException& error) {
      EXPECT_EQ(error.code(), "INVALID_SOUND_LIST") << bad;
    }
  }
  try {
    AlertSoundCatalog::load("/nonexistent-assets");
    ADD_FAILURE();
  } catch (const AppException& error) {
    EXPECT_EQ(error.code(), "SOUND_LIST_UNREADABLE");
  }
}

TEST(AlertSoundCatalogTest, ResolvingAnOptionFallsBackToTheDefaultThenTheFirst) {
  const auto option = [](const char* file) {
    return AudioNotificationOption{file, file, AlertSoundCatalog::assetOf(file)};
  };
  const std::vector<AudioNotificationOption> withDefault{option("a.mp3"),
                                                         option("corvel-classic.mp3")};
  const std::vector<AudioNotificationOption> withoutDefault{option("a.mp3"), option("b.mp3")};
  struct Case {
    const std::vector<AudioNotificationOption>* options;
    const char* wanted;
    std::optional<std::string> expected;
  };
  const std::vector<AudioNotificationOption> none;
  // The wanted file wins, then corvel-classic.mp3, then the first entry: gone.mp3 gives
  // corvel-classic.mp3 from one list and a.mp3 from the other. An empty list gives nothing, even
  // for the default's own name.
  for (const Case& c : std::vector<Case>{{&withDefault, "a.mp3", "a.mp3"},
                                         {&withDefault, "gone.mp3", "corvel-classic.mp3"},
                                         {&withDefault, "", "corvel-classic.mp3"},
                                         {&withoutDefault, "b.mp3", "b.mp3"},
                                         {&withoutDefault, "gone.mp3", "a.mp3"},
                                         {&none, "corvel-classic.mp3", std::nullopt}}) {
    const auto resolved = resolveAudioNotificationOption(*c.options, c.wanted);
    EXPECT_EQ(resolved ? std::optional<std::string>(resolved->file) : std::nullopt, c.expected)
        << c.wanted;
  }
}

TEST(AlertSoundCatalogTest, OnlyPlainPathsInsideTheAssets) {
  const std::filesystem::path assets = "/opt/corvel/bin/assets";
  EXPECT_EQ(AlertSoundCatalog::resolve(assets, "assets/sounds/cristal.mp3"),
            assets / "sounds" / "cristal.mp3");
  // No assets/ prefix, a ".." segment, an absolute path, nothing after the prefix, an empty
  // segment, a space.
  for (const char* bad : {"sounds/cristal.mp3", "assets/../lib/x.so", "assets/sounds/../../x",
                          "/etc/passwd", "assets/", "assets//x.mp3", "assets/sounds/a b.mp3"}) {
    EXPECT_EQ(AlertSoundCatalog::resolve(assets, bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace alert_sound_catalog_test
}  // namespace pdv
