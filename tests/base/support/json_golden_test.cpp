/*
 * Tests the helpers that compare JSON with stored golden files and those that read fixtures. Most
 * tests go through check, which sets PDV_UPDATE_GOLDEN for one call and points the comparison at a
 * temporary directory. An update run writes the file, and a plain run compares with it and
 * explains a mismatch in its message. The tests at the end use checked-in files instead and only
 * read them.
 */
#include "tests/support/json_golden.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <fstream>

#include "tests/support/fixtures.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_home.h"

namespace pdv::test {
namespace json_golden_test {
namespace {

namespace json = boost::json;

json::value sampleRecord() {
  return json::object{{"id", "a1"},
                      {"total", 1250},
                      {"items", json::array{1, 2, 3}},
                      {"note", nullptr},
                      {"paid", false}};
}

class JsonGoldenTest : public ::testing::Test {
 protected:
  ::testing::AssertionResult check(const json::value& value, bool update) {
    // Stays in force until check returns, so it covers the comparison below. Without the value "1"
    // the run compares and writes nothing.
    const ScopedEnv flag("PDV_UPDATE_GOLDEN",
                         update ? std::optional<std::string>("1") : std::nullopt);
    return jsonMatchesGolden(value, "orders/record.json", home_.path());
  }

  // Serves as the golden root, so update runs write here and not among the checked-in files.
  TempHome home_;
};

TEST_F(JsonGoldenTest, UpdateWritesAPrettyFileThatThenMatches) {
  const json::value record = sampleRecord();
  EXPECT_FALSE(check(record, false));  // missing file
  EXPECT_TRUE(check(record, true));
  const std::string written = readFile(home_.path() / "orders" / "record.json");
  // The written form has two-space indents, one array element per line, the members in their
  // original order and a final newline.
  EXPECT_EQ(written,
            "{\n  \"id\": \"a1\",\n  \"total\": 1250,\n  \"items\": [\n    1,\n    2,\n    3\n"
            "  ],\n  \"note\": null,\n  \"paid\": false\n}\n");
  EXPECT_TRUE(check(record, false));
  // Layout of the golden file is irrelevant.
  std::ofstream(home_.path() / "orders" / "record.json") << json::serialize(record);
  EXPECT_TRUE(check(record, false));
}

TEST_F(JsonGoldenTest, MismatchesFailWithALineDiff) {
  ASSERT_TRUE(check(sampleRecord(), true));

  json::value changed = sampleRecord();
  changed.as_object()["total"] = 1251;
  const auto result = check(changed, false);
  ASSERT_FALSE(result);
  const std::string message = result.message();
  // Lines from the golden file carry "-" and lines from the checked value "+", so 1250 is the
  // stored total and 1251 the new one.
  EXPECT_NE(message.find("-   \"total\": 1250,"), std::string::npos) << message;
  EXPECT_NE(message.find("+   \"total\": 1251,"), std::string::npos) << message;
  EXPECT_NE(message.find("record.json"), std::string::npos) << message;

  // Same members, other order: the wire form differs, so this is a mismatch.
  json::object reordered;
  // A boost::json object keeps insertion order, so starting with "total" puts it ahead of "id" in
  // the serialized text.
  for (const char* key : {"total", "id", "items", "note", "paid"}) {
    reordered[key] = sampleRecord().at(key);
  }
  EXPECT_FALSE(check(reordered, false));

  // An integer and a real of the same value are different JSON.
  json::value real = sampleRecord();
  // Stores a double where the golden file holds the integer 1250.
  real.as_object()["total"] = 1250.0;
  EXPECT_FALSE(check(real, false));
}

TEST_F(JsonGoldenTest, UnparsableGoldenFileFails) {
  // Opening an ofstream does not create directories, and no update run has made this one.
  std::filesystem::create_directories(home_.path() / "orders");
  std::ofstream(home_.path() / "orders" / "record.json") << "{\"id\": ";
  const auto result = check(sampleRecord(), false);
  ASSERT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("invalid JSON"), std::string::npos);
}

TEST(JsonGoldenRepoTest, ExpectationAgainstACheckedInGoldenFile) {
  // Keeps an update setting in the caller's environment from turning the comparisons below into
  // rewrites of the checked-in file.
  const ScopedEnv flag("PDV_UPDATE_GOLDEN", std::nullopt);
  const json::value fixture = parseJson(readFixture("support/sample.json"));
  expectJsonEqualsGolden(fixture, "support/sample.json");

  json::value other = fixture;
  other.as_object()["name"] = "Cafe";
  // The macro catches the expected failure, so this test passes only if the helper fails without
  // aborting and its message contains the changed line.
  EXPECT_NONFATAL_FAILURE(expectJsonEqualsGolden(other, "support/sample.json"),
                          "+   \"name\": \"Cafe\",");
}

TEST(FixturesTest, ReadAndParseReportProblemsLoudly) {
  EXPECT_EQ(parseJson(readFixture("support/sample.json")).at("name"), "Caf\xc3\xa9");
  EXPECT_THROW(readFixture("support/does-not-exist.json"), std::runtime_error);
  // A trailing comma, a second document after the first and empty text are each rejected with an
  // exception, so a broken fixture cannot pass as a value.
  EXPECT_THROW(parseJson("{\"a\": 1,}"), std::runtime_error);
  EXPECT_THROW(parseJson("{} {}"), std::runtime_error);
  EXPECT_THROW(parseJson(""), std::runtime_error);
}

}  // namespace
}  // namespace json_golden_test
}  // namespace pdv::test
