/*
 * Checks the store record in its JSON forms and the opening-hour helpers. The plain form must
 * round-trip, fill in defaults and name the key that made a read fail; the tests get there by
 * editing one key of a full fixture through a JSON pointer to its parent. The storage form differs
 * from the plain one only in the two NFC-e security codes, which are sealed with a key from a
 * provider or left out when there is none. Reading it back needs the same key, and a code that
 * cannot be opened reads as absent and is logged. The display form masks the codes.
 */
#include "core/models/store/store_model.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/logging/logger.h"
#include "core/models/json/json_format_error.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/utils/field_cipher.h"
#include "tests/core/models/people_fixtures.h"
#include "tests/support/log_capture.h"

namespace pdv {
namespace store_model_test {
namespace {

using test::people::compact;
using test::people::fixture;
using test::people::json;

// These must equal the codes in store_model.json, because the tests search saved text and logs for
// them. A mismatch would let the "not found" checks pass without proving anything. Both contain
// PLAIN, which the log checks look for.
constexpr const char* kCsc = "CSC-PLAIN-7f3a9c";
constexpr const char* kCsrt = "CSRT-PLAIN-51be02";

TEST(StoreModel, FixturesRoundTripByteForByte) {
  test::people::expectStableRoundTrip<StoreModel>("store_model.json");
  test::people::expectStableRoundTrip<StoreModel>("store_model_minimal.json");
}

TEST(StoreModel, ReadsEveryBlock) {
  const StoreModel store = StoreModel::fromJson(fixture("store_model.json"));
  EXPECT_EQ(store.address->cityCode, 3543402);
  // The point is optional, so the test stops here if it is empty, before the lines below
  // dereference it.
  ASSERT_TRUE(store.point());
  EXPECT_DOUBLE_EQ(store.point()->lat, -21.1775);
  EXPECT_DOUBLE_EQ(store.point()->lng, -47.8103);
  EXPECT_EQ(store.config.table.serviceChargeFeeBps, 1000);
  EXPECT_TRUE(store.config.delivery.isOpen());
  EXPECT_TRUE(store.config.delivery.followsSchedule());
  EXPECT_FALSE(store.config.balcony.isOpen());
  EXPECT_EQ(store.config.orderSequence->start, 100);
  EXPECT_TRUE(store.issuesFiscalNotes());
  EXPECT_EQ(store.fiscal->nfce.csc, kCsc);
  EXPECT_EQ(store.fiscal->nfce.techResponsible->csrt, kCsrt);
  // The expiry is compared in its written form, which is UTC with milliseconds.
  EXPECT_EQ(UtcDateTimeConverter::toJson(*store.fiscal->nfce.cert.expiresAt),
            "2026-05-01T03:00:00.000Z");
  ASSERT_EQ(store.deliveryOpeningHours.size(), 2u);
  EXPECT_EQ(store.deliveryOpeningHours[0].isoWeekday(), 5);
  EXPECT_TRUE(store.deliveryOpeningHours[0].passesMidnight());

  // The minimal store has no address and no fiscal block. The derived answers must cope with that:
  // point() is empty and issuesFiscalNotes() is false, without the caller checking the blocks
  // first.
  const StoreModel minimal = StoreModel::fromJson(fixture("store_model_minimal.json"));
  EXPECT_FALSE(minimal.address);
  EXPECT_FALSE(minimal.point());
  EXPECT_FALSE(minimal.fiscal);
  EXPECT_FALSE(minimal.issuesFiscalNotes());
  EXPECT_FALSE(minimal.config.orderSequence);
  EXPECT_FALSE(minimal.description);
}

TEST(StoreModel, OptionalKeysAndDefaults) {
  struct Case {
    const char* name;
    const char* pointer;  // parent object of the key
    const char* key;
    const char* value;    // nullptr removes the key
    const char* written;  // the parent object as written back
  };
  // The last column is the compact text expected for the key itself. A nullptr there means the key
  // must be missing from the output, except in the two cases that are picked out by name in the
  // loop. An empty order_sequence gains both members, "enable":false and "start":1, whereas a
  // table with only enable gains nothing. A start of 2.9 is cut to 2, and a latitude of -22 comes
  // back as -22.0 because coordinates are reals.
  const Case cases[] = {
      {"goal real is truncated", "", "daily_revenue_goal_cents", "1500.9", nullptr},
      {"empty order_sequence takes its defaults", "/config", "order_sequence", "{}",
       R"({"enable":false,"start":1})"},
      {"order_sequence start truncated", "/config", "order_sequence",
       R"({"enable":true,"start":2.9})", R"({"enable":true,"start":2})"},
      {"absent order_sequence is left out", "/config", "order_sequence", nullptr, nullptr},
      {"table with only enable", "/config", "table", R"({"enable":true})", R"({"enable":true})"},
      {"missing note_type reads none", "/fiscal", "note_type", nullptr, nullptr},
      {"null expires_at is left out", "/fiscal/nfce/cert", "expires_at", "null", nullptr},
      {"integer coordinates read as reals", "/address", "location", R"({"lat":-22,"lng":-47})",
       R"({"lat":-22.0,"lng":-47.0})"},
      {"no service rate", "/fiscal/nfce", "service", "null", nullptr},
      {"no technical responsible", "/fiscal/nfce", "tech_responsible", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boost::json::value store = fixture("store_model.json");
    // This is a reference into the document, so the erase or assignment below changes the very row
    // that is read afterwards.
    boost::json::object& parent = std::string_view(c.pointer).empty()
                                      ? store.as_object()
                                      : store.at_pointer(c.pointer).as_object();
    if (c.value == nullptr) {
      parent.stable_erase(c.key);
    } else {
      parent[c.key] = parseJsonText(c.value);
    }
    const StoreModel read = StoreModel::fromJson(store.as_object());
    boost::json::value written = read.toJson();
    const boost::json::object& writtenParent = std::string_view(c.pointer).empty()
                                                   ? written.as_object()
                                                   : written.at_pointer(c.pointer).as_object();
    // Two cases are recognised by their name, because they also check a field of the record.
    // Renaming one only in the table would send it to the branch that expects the key to be
    // absent.
    if (std::string_view(c.name) == "goal real is truncated") {
      EXPECT_EQ(read.dailyRevenueGoalCents, 1500);
      EXPECT_EQ(compact(writtenParent.at(c.key)), "1500");
    } else if (std::string_view(c.name) == "missing note_type reads none") {
      // Unlike the optional blocks, a missing note_type is written back, as "none", and it stops
      // the store from issuing fiscal notes although the fiscal block is there.
      EXPECT_EQ(read.fiscal->noteType, "none");
      EXPECT_FALSE(read.issuesFiscalNotes());
      EXPECT_EQ(compact(writtenParent.at("note_type")), R"("none")");
    } else if (c.written == nullptr) {
      EXPECT_FALSE(writtenParent.contains(c.key));
    } else {
      EXPECT_EQ(compact(writtenParent.at(c.key)), c.written);
    }
    // And the written form is stable.
    EXPECT_EQ(compact(StoreModel::fromJson(written.as_object()).toJson()), compact(written));
  }
}

TEST(StoreModel, ReaderFailuresNameTheKey) {
  struct Case {
    const char* pointer;
    const char* key;
    const char* value;  // nullptr removes the key
    const char* inMessage;
  };
  // The message must name the key even when the fault lies inside its value, as with the 3 that
  // follows a valid opening hour. The city code 1e300 is a proper JSON number but far too large
  // for an integer, so it has to fail rather than be truncated like the other reals.
  const Case cases[] = {
      {"", "delivery_opening_hours", nullptr, "delivery_opening_hours"},
      {"", "config", nullptr, "config"},
      {"", "delivery_opening_hours",
       R"([{"id":"h","day":"monday","open":"1:00","close":"2:00"},3])", "delivery_opening_hours"},
      {"", "is_active", R"("true")", "is_active"},
      {"", "updated_at", R"("yesterday")", "updated_at"},
      {"/config", "cashier", nullptr, "cashier"},
      {"/config/balcony", "min_time", R"("10")", "min_time"},
      {"/fiscal/nfce", "cert", nullptr, "cert"},
      {"/fiscal/nfce", "freight", nullptr, "freight"},
      {"/fiscal/nfce", "payment_fee", "null", "payment_fee"},
      {"/fiscal/nfce", "csc", "123456", "csc"},
      {"/fiscal/nfce/tech_responsible", "enable", nullptr, "enable"},
      {"/address", "city_code", "1e300", "city_code"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pointer) + "/" + c.key);
    boost::json::value store = fixture("store_model.json");
    boost::json::object& parent = std::string_view(c.pointer).empty()
                                      ? store.as_object()
                                      : store.at_pointer(c.pointer).as_object();
    if (c.value == nullptr) {
      parent.stable_erase(c.key);
    } else {
      parent[c.key] = parseJsonText(c.value);
    }
    try {
      (void)StoreModel::fromJson(store.as_object());
      // This runs only if the reader did not throw, which would otherwise pass unnoticed.
      ADD_FAILURE() << "the reader accepted the row";
    } catch (const JsonFormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos) << e.what();
    }
  }
  // An empty list is a channel without schedule, not an error.
  boost::json::object store = fixture("store_model.json");
  // The key itself has to be present; removing it fails, as the first case above shows.
  store["delivery_opening_hours"] = boost::json::array{};
  EXPECT_TRUE(StoreModel::fromJson(store).deliveryOpeningHours.empty());
}

TEST(StoreOpeningHour, ClockTimesAndDays) {
  const struct {
    const char* text;
    // The result is hours times 60 plus minutes, so 9:05 is 9 * 60 + 5 = 545 and 23:59 gives the
    // top value, 1439. Seconds are accepted without changing the result, and a leading plus is
    // allowed while a minus is not. Anything unreadable, 24:00 included, gives an empty result
    // rather than 0, because 0 is midnight.
    std::optional<int> minutes;
  } clocks[] = {{"18:00", 1080}, {"9:05", 545}, {"18:00:00", 1080}, {"00:00", 0},  {"23:59", 1439},
                {"24:00", {}},   {"18h", {}},   {"18:60", {}},      {"-1:00", {}}, {"ab:cd", {}},
                {"", {}},        {"18:", {}},   {"1800", {}},       {"+7:30", 450}};
  for (const auto& c : clocks) {
    EXPECT_EQ(StoreOpeningHour::clockMinutes(c.text), c.minutes) << c.text;
  }
  const struct {
    const char* day;
    // Full English names are matched in any letter case, Monday being 1 and Sunday 7. Short forms
    // and other languages give an empty result.
    std::optional<int> iso;
  } days[] = {{"monday", 1}, {"Friday", 5}, {"SUNDAY", 7}, {"sun", {}}, {"segunda", {}}, {"", {}}};
  for (const auto& d : days) {
    EXPECT_EQ(StoreOpeningHour::isoWeekdayOf(d.day), d.iso) << d.day;
  }
  const auto window = [](const char* open, const char* close) {
    return StoreOpeningHour{"w", "friday", open, close};
  };
  // A window passes midnight when it closes at or before its opening time, so 18:00 to 02:00 does
  // and 11:00 to 15:00 does not.
  EXPECT_TRUE(window("18:00", "02:00").passesMidnight());
  EXPECT_TRUE(window("18:00", "18:00").passesMidnight());  // a whole day
  EXPECT_FALSE(window("11:00", "15:00").passesMidnight());
  // A window is usable only if both times and the day can be read. One bad part is enough: the
  // close of 24:00, the open of 18h, or the unknown day below.
  EXPECT_FALSE(window("18:00", "24:00").isUsable());
  EXPECT_FALSE(window("18h", "23:00").isUsable());
  EXPECT_FALSE((StoreOpeningHour{"w", "funday", "18:00", "23:00"}.isUsable()));
}

// --- NFC-e security codes -----------------------------------------------

// Everything the store record logged during the capture, one line each.
std::string storeLog(const test::LogCapture& capture) {
  std::string out;
  for (const auto& line : capture.lines()) {
    // Lines of other loggers are dropped, so the checks on missing or leaked text concern the
    // store record alone.
    if (line.logger == "StoreModel") {
      out += line.message + "\n";
    }
  }
  return out;
}

// Gives a provider that holds no key. It is static because callers keep the bare pointer, for
// instance in a case table, after this function has returned.
FieldKeyProvider* noKey() {
  static FixedFieldKeyProvider provider;
  return &provider;
}

// Fills a key with one repeated byte. Different fill values give keys that surely differ and are
// the same on each run, which the wrong-key case relies on.
std::array<std::uint8_t, FieldKey::kSize> keyBytes(std::uint8_t fill) {
  std::array<std::uint8_t, FieldKey::kSize> bytes{};
  bytes.fill(fill);
  return bytes;
}

TEST(StoreModelSecrets, SavedCopyKeepsTheCodesSealedAndReadsThemBack) {
  const StoreModel store = StoreModel::fromJson(fixture("store_model.json"));
  // The same provider has to serve the save and the read at the end, since the key is generated
  // anew on each run.
  const FixedFieldKeyProvider keys(FieldKey::generate());

  // Write the saved copy to a real file, the way the snapshot writer does,
  // and look for the codes in its bytes.
  const boost::json::object saved = store.toStorageJson(keys);
  // The process id keeps test processes that run at the same time from writing to the same file.
  const auto path = std::filesystem::temp_directory_path() /
                    ("pdv-store-snapshot-" + std::to_string(::getpid()) + ".json");
  {
    // The stream closes at the end of this block, which flushes the text before the file is opened
    // again for reading.
    std::ofstream out(path, std::ios::binary);
    out << compact(saved);
  }
  std::ifstream in(path, std::ios::binary);
  const std::string onDisk{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The text is already in memory, so the file can go before the checks, and a failing one leaves
  // nothing behind.
  std::filesystem::remove(path);
  EXPECT_EQ(onDisk.find(kCsc), std::string::npos);
  EXPECT_EQ(onDisk.find(kCsrt), std::string::npos);
  // The tail is searched for on its own as well, so a code that was only partly hidden would be
  // noticed.
  EXPECT_EQ(onDisk.find("7f3a9c"), std::string::npos);
  const boost::json::value savedValue = saved;
  EXPECT_TRUE(savedValue.at_pointer("/fiscal/nfce/csc").as_string().starts_with("enc:v1:"));
  EXPECT_TRUE(savedValue.at_pointer("/fiscal/nfce/tech_responsible/csrt")
                  .as_string()
                  .starts_with("enc:v1:"));

  // Everything else is the plain form.
  boost::json::value masked = saved;
  boost::json::value plain = store.toJson();
  // The two codes are taken out of both documents, because they are the only values meant to
  // differ. stable_erase keeps the order of the remaining keys; a plain erase may move the last
  // key into the gap and upset the text comparison.
  masked.at_pointer("/fiscal/nfce").as_object().stable_erase("csc");
  plain.at_pointer("/fiscal/nfce").as_object().stable_erase("csc");
  masked.at_pointer("/fiscal/nfce/tech_responsible").as_object().stable_erase("csrt");
  plain.at_pointer("/fiscal/nfce/tech_responsible").as_object().stable_erase("csrt");
  EXPECT_EQ(compact(masked), compact(plain));

  // The record is read from the bytes that were on disk, not from the object in memory, so the
  // whole path through the file is covered.
  const StoreModel back = StoreModel::fromStorageJson(parseJsonText(onDisk).as_object(), keys);
  EXPECT_EQ(compact(back.toJson()), compact(store.toJson()));
}

TEST(StoreModelSecrets, WithoutAKeyTheCodesAreLeftOutNotWrittenInClear) {
  const StoreModel store = StoreModel::fromJson(fixture("store_model.json"));
  createLogger("StoreModel");  // a capture sees loggers that exist when it starts
  test::LogCapture log;
  const std::string saved = compact(store.toStorageJson(*noKey()));
  EXPECT_EQ(saved.find(kCsc), std::string::npos);
  EXPECT_EQ(saved.find(kCsrt), std::string::npos);
  // The key has to be missing too, not just its value: a null or an empty string would not do.
  EXPECT_EQ(saved.find("\"csc\""), std::string::npos);
  EXPECT_EQ(saved.find("\"csrt\""), std::string::npos);
  boost::json::value plain = store.toJson();
  plain.at_pointer("/fiscal/nfce").as_object().stable_erase("csc");
  plain.at_pointer("/fiscal/nfce/tech_responsible").as_object().stable_erase("csrt");
  EXPECT_EQ(saved, compact(plain));
  // Leaving a code out loses data, so it has to be logged, but the log line must not carry the
  // code.
  EXPECT_NE(storeLog(log).find("left out"), std::string::npos);
  EXPECT_EQ(storeLog(log).find("PLAIN"), std::string::npos);

  // The rest of the store reads back complete.
  const StoreModel back = StoreModel::fromStorageJson(parseJsonText(saved).as_object(), *noKey());
  // Only the two codes are absent. Their neighbours, such as the id that goes with the second one,
  // survive the round trip.
  EXPECT_FALSE(back.fiscal->nfce.csc);
  EXPECT_FALSE(back.fiscal->nfce.techResponsible->csrt);
  EXPECT_EQ(back.fiscal->nfce.techResponsible->idCsrt, "01");
  EXPECT_EQ(back.name, store.name);
}

TEST(StoreModelSecrets, UnopenableCodesReadAsAbsentAndAreLoggedWithoutValue) {
  const StoreModel store = StoreModel::fromJson(fixture("store_model.json"));
  // The key is fixed here so that the wrong-key case can use one that is certain to be different.
  const FixedFieldKeyProvider keys(FieldKey(keyBytes(1)));
  const boost::json::object saved = store.toStorageJson(keys);

  struct Case {
    const char* name;
    // The stored document is built only when the case runs. The lambdas hold the saved copy by
    // reference and change their own copy of it, so one case cannot affect the next.
    std::function<boost::json::object()> stored;
    const FieldKeyProvider* reader;
  };
  const FixedFieldKeyProvider otherKey(FieldKey(keyBytes(2)));
  const Case cases[] = {
      {"another key", [&] { return saved; }, &otherKey},
      {"no key", [&] { return saved; }, noKey()},
      {"altered text",
       [&] {
         boost::json::value v = saved;
         for (const char* p : {"/fiscal/nfce/csc", "/fiscal/nfce/tech_responsible/csrt"}) {
           std::string text(v.at_pointer(p).as_string());
           // Swaps one character in the middle for another: an A becomes B and anything else
           // becomes A, so the text is certain to change while its length and prefix stay the
           // same.
           text[text.size() / 2] = text[text.size() / 2] == 'A' ? 'B' : 'A';
           v.at_pointer(p) = text;
         }
         return v.as_object();
       },
       &keys},
      {"sealed values swapped between the fields",
       [&] {
         // Both values were sealed with the right key and are unaltered, so this fails only
         // because a sealed value is tied to the field it was made for.
         boost::json::value v = saved;
         std::swap(v.at_pointer("/fiscal/nfce/csc"),
                   v.at_pointer("/fiscal/nfce/tech_responsible/csrt"));
         return v.as_object();
       },
       &keys},
      {"moved to another store",
       [&] {
         boost::json::object v = saved;
         // Only the id changes, which shows that a sealed code is tied to its store as well.
         // Giving a saved copy another id therefore costs it both codes.
         v["id"] = "store-other";
         return v;
       },
       &keys},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    createLogger("StoreModel");  // a capture sees loggers that exist when it starts
    createLogger("StoreModel");  // a capture sees loggers that exist when it starts
    // A new capture for each case keeps the messages of an earlier one from satisfying the checks
    // below.
    test::LogCapture log;
    const StoreModel back = StoreModel::fromStorageJson(c.stored(), *c.reader);
    // A code that cannot be opened does not fail the read. It becomes empty and the rest of the
    // fiscal block stays usable, as the token below shows.
    EXPECT_FALSE(back.fiscal->nfce.csc);
    EXPECT_FALSE(back.fiscal->nfce.techResponsible->csrt);
    EXPECT_EQ(back.fiscal->nfce.cIdToken, "000001");
    const std::string logged = storeLog(log);
    EXPECT_NE(logged.find("could not be decrypted"), std::string::npos) << logged;
    // The log may hold neither the sealed text nor the plain code, so both are searched for.
    EXPECT_EQ(logged.find("enc:v1:"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("PLAIN"), std::string::npos) << logged;
  }
}

TEST(StoreModelSecrets, DisplayFormMasksTheCodes) {
  const StoreModel store = StoreModel::fromJson(fixture("store_model.json"));
  const boost::json::value shown = store.toDisplayJson();
  const std::string text = compact(shown);
  EXPECT_EQ(text.find(kCsc), std::string::npos);
  EXPECT_EQ(text.find(kCsrt), std::string::npos);
  // The mask replaces the value but keeps the key, so a viewer can tell that a code is set. The
  // token id is not masked.
  EXPECT_EQ(shown.at_pointer("/fiscal/nfce/csc"), kMaskedSecret);
  EXPECT_EQ(shown.at_pointer("/fiscal/nfce/tech_responsible/csrt"), kMaskedSecret);
  EXPECT_EQ(shown.at_pointer("/fiscal/nfce/c_id_token"), "000001");

  // No code, nothing to mask: the key stays out.
  const StoreModel minimal = StoreModel::fromJson(fixture("store_model_minimal.json"));
  EXPECT_EQ(compact(minimal.toDisplayJson()), compact(minimal.toJson()));
}

}  // namespace
}  // namespace store_model_test
}  // namespace pdv
