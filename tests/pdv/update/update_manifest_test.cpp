/*
 * Checks how manifest JSON becomes an UpdateManifest and which error answers which bad input. Each
 * text goes through read(), so parsing and field checks run together. A bad required field gives a
 * format error, a bad optional one a type error.
 */
#include "pdv/update/update_manifest.h"

#include <gtest/gtest.h>

#include "core/models/json/json_text.h"

namespace pdv {
namespace update_manifest_test {
namespace {

UpdateManifest read(std::string_view text) {
  return UpdateManifest::fromJson(parseJsonText(text).as_object());
}

TEST(UpdateManifest, ReadsTheDocument) {
  // The digest is lowered to "abcdef" and 12.7 is cut to 12. An unreadable publishedAt and an
  // unknown field do not stop the reading.
  const auto manifest =
      read(R"({"version":"3.22.0","url":"https://x/c.AppImage","sha256":"ABCDEF","sizeBytes":12.7,)"
           R"("releaseNotes":"- a","publishedAt":"not a date","other":1})");
  EXPECT_EQ(manifest.version, "3.22.0");
  EXPECT_EQ(manifest.url, "https://x/c.AppImage");
  EXPECT_EQ(manifest.sha256, "abcdef");
  EXPECT_EQ(manifest.sizeBytes, 12);
  EXPECT_EQ(manifest.releaseNotes, "- a");

  // A null optional field counts as absent, not as a type error.
  const auto bare =
      read(R"({"version":"1","url":"u","sha256":"s","sizeBytes":null,"releaseNotes":null})");
  EXPECT_EQ(bare.sizeBytes, std::nullopt);
  EXPECT_EQ(bare.releaseNotes, std::nullopt);
  EXPECT_EQ(read(R"({"version":"1","url":"u","sha256":"s","sizeBytes":-3.9})").sizeBytes, -3)
      << "truncated toward zero";
}

TEST(UpdateManifest, RefusesMissingOrWronglyTypedFields) {
  // A missing url, a numeric version and a null sha256 all give the same message, which names all
  // three fields.
  for (const char* text :
       {R"({"version":"1","sha256":"s"})", R"({"version":1,"url":"u","sha256":"s"})",
        R"({"version":"1","url":"u","sha256":null})"}) {
    try {
      read(text);
      ADD_FAILURE() << text;
    } catch (const UpdateManifestFormatError& e) {
      EXPECT_STREQ(e.what(), "Update manifest missing required fields: version, url, sha256");
    }
  }
  EXPECT_THROW(read(R"({"version":"1","url":"u","sha256":"s","sizeBytes":"12"})"),
               UpdateManifestTypeError);
  EXPECT_THROW(read(R"({"version":"1","url":"u","sha256":"s","releaseNotes":[]})"),
               UpdateManifestTypeError);
  // A number, but far beyond the range of a 64-bit integer, so it is refused rather than
  // converted.
  EXPECT_THROW(read(R"({"version":"1","url":"u","sha256":"s","sizeBytes":1e300})"),
               UpdateManifestTypeError);
}

}  // namespace
}  // namespace update_manifest_test
}  // namespace pdv
