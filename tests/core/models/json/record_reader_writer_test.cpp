#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/serialize.hpp>
#include <limits>
#include <cmath>

#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"
#include "core/models/json/json_text_sink.h"
#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {
namespace record_reader_writer_test {
namespace {

// A block with one required key, to see nested failures.
struct Block {
  std::string name;
  std::optional<std::int64_t> quantity;

  static Block fromJson(const boost::json::object& json) {
    RecordReader r(json, "Block");
    Block out;
    out.name = r.text("name");
    out.quantity = r.optInteger("quantity");
    return out;
  }
  boost::json::object toJson() const {
    return RecordWriter().text("name", name).integer("quantity", quantity).take();
  }
};

// One field of every kind, in declaration order.
struct Sample {
  std::string id;
  std::optional<std::string> note;
  std::string status;
  std::int64_t totalCents = 0;
  std::optional<std::int64_t> tipCents;
  std::int64_t discountCents = 0;
  double rate = 0;
  std::optional<double> latitude;
  bool isActive = false;
  std::optional<bool> isPaid;
  UtcTime createdAt;
  std::optional<UtcTime> closedAt;
  Block main;
  std::optional<Block> extra;
  std::vector<Block> parts;
  std::optional<std::vector<Block>> history;
  std::vector<std::string> tags;
  std::optional<boost::json::object> location;
  std::optional<std::int64_t> amount;
  std::optional<std::string> number;
  bool isSelected = false;  // local only

  static Sample fromJson(const boost::json::object& json) {
    RecordReader r(json, "Sample");
    Sample out;
    out.id = r.text("id");
    out.note = r.optText("note");
    out.status = r.textOr("status", "pending");
    out.totalCents = r.integer("total_cents");
    out.tipCents = r.optInteger("tip_cents");
    out.discountCents = r.integerOr("discount_cents", 0);
    out.rate = r.real("rate");
    out.latitude = r.optReal("latitude");
    out.isActive = r.booleanOr("is_active", false);
    out.isPaid = r.optBoolean("is_paid");
    out.createdAt = r.dateTime("created_at");
    out.closedAt = r.optDateTime("closed_at");
    out.main = r.record<Block>("main");
    out.extra = r.optRecord<Block>("extra");
    out.parts = r.recordsOr<Block>("parts");
    out.history = r.optRecords<Block>("history");
    out.tags = r.textsOr("tags");
    out.location = r.optMap("location");
    out.amount = r.dynamicInt("amount");
    out.number = r.dynamicText("number");
    return out;
  }

  boost::json::object toJson() const {
    return RecordWriter()
        .text("id", id)
        .text("note", note)
        .text("status", status)
        .integer("total_cents", totalCents)
        .integer("tip_cents", tipCents)
        .integer("discount_cents", discountCents)
        .real("rate", rate)
        .real("latitude", latitude)
        .boolean("is_active", isActive)
        .boolean("is_paid", isPaid)
        .dateTime("created_at", createdAt)
        .dateTime("closed_at", closedAt)
        .record("main", main)
        .record("extra", extra)
        .records("parts", parts)
        .records("history", history)
        .texts("tags", tags)
        .map("location", location)
        .integer("amount", amount)
        .text("number", number)
        .take();
  }
};

constexpr const char* kMinimal =
    R"({"id":"s1","total_cents":100,"rate":1.5,"created_at":"2024-03-01T15:00:00.000Z",)"
    R"("main":{"name":"m"}})";

boost::json::object parseObject(std::string_view text) {
  return parseJsonText(text).as_object();
}

std::string roundTrip(std::string_view text) {
  return toJsonText(Sample::fromJson(parseObject(text)).toJson());
}

std::string failureOf(std::string_view text) {
  try {
    Sample::fromJson(parseObject(text));
  } catch (const JsonFormatError& e) {
    return e.what();
  }
  return "(no failure)";
}

// The minimal record with one key replaced or added.
std::string with(std::string_view key, std::string_view json) {
  boost::json::object object = parseObject(kMinimal);
  object[key] = parseJsonText(json);
  return toJsonText(object);
}

std::string without(std::string_view key) {
  boost::json::object object = parseObject(kMinimal);
  object.erase(key);
  return toJsonText(object);
}

TEST(RecordConventions, EmptyOptionalsAreLeftOutAndDefaultsAlwaysWritten) {
  EXPECT_EQ(roundTrip(kMinimal),
            R"({"id":"s1","status":"pending","total_cents":100,"discount_cents":0,"rate":1.5,)"
            R"("is_active":false,"created_at":"2024-03-01T15:00:00.000Z","main":{"name":"m"},)"
            R"("parts":[],"tags":[]})");
}

TEST(RecordConventions, FullRecordRoundTripsInDeclarationOrder) {
  const std::string full =
      R"({"id":"s1","note":"n","status":"weird","total_cents":100,"tip_cents":-5,)"
      R"("discount_cents":7,"rate":1.5,"latitude":-23.5,"is_active":true,"is_paid":false,)"
      R"("created_at":"2024-03-01T15:00:00.000Z","closed_at":"2024-03-01T15:00:00.123456Z",)"
      R"("main":{"name":"m","quantity":2},"extra":{"name":"e"},"parts":[{"name":"a"},{"name":"b"}],)"
      R"("history":[],"tags":["x","y"],"location":{"type":"Point","coordinates":[-46.6,-23.5],"z":{"b":1,"a":2}},)"
      R"("amount":1250,"number":"12A"})";
  EXPECT_EQ(roundTrip(full), full);
}

// The reader looks first where the last key was found; rows whose keys come
// in another order, with keys it does not know between them, or read twice,
// must read the same.
TEST(RecordConventions, KeyOrderOfTheRowDoesNotChangeWhatIsRead) {
  const std::string full =
      R"({"id":"s1","note":"n","status":"weird","total_cents":100,"tip_cents":-5,)"
      R"("discount_cents":7,"rate":1.5,"latitude":-23.5,"is_active":true,"is_paid":false,)"
      R"("created_at":"2024-03-01T15:00:00.000Z","closed_at":"2024-03-01T15:00:00.123456Z",)"
      R"("main":{"quantity":2,"name":"m"},"parts":[{"name":"a"},{"name":"b"}],)"
      R"("tags":["x","y"],"amount":1250,"number":"12A"})";
  const std::string expected =
      R"({"id":"s1","note":"n","status":"weird","total_cents":100,"tip_cents":-5,)"
      R"("discount_cents":7,"rate":1.5,"latitude":-23.5,"is_active":true,"is_paid":false,)"
      R"("created_at":"2024-03-01T15:00:00.000Z","closed_at":"2024-03-01T15:00:00.123456Z",)"
      R"("main":{"name":"m","quantity":2},"parts":[{"name":"a"},{"name":"b"}],)"
      R"("tags":["x","y"],"amount":1250,"number":"12A"})";
  const boost::json::object inOrder = parseObject(full);
  std::vector<const boost::json::key_value_pair*> entries;
  for (const auto& entry : inOrder) {
    entries.push_back(&entry);
  }
  auto rebuilt = [&](const std::vector<const boost::json::key_value_pair*>& order) {
    boost::json::object out;
    for (const auto* entry : order) {
      out[entry->key()] = entry->value();
      out["zz_unknown_" + std::string(entry->key())] = 0;
    }
    return out;
  };
  auto reversed = entries;
  std::reverse(reversed.begin(), reversed.end());
  auto rotated = entries;
  std::rotate(rotated.begin(), rotated.begin() + 7, rotated.end());
  // The rebuilt rows (34 keys) have a hashed key table, the row as parsed
  // (17 keys) one that is scanned.
  for (const auto& order : {entries, reversed, rotated}) {
    EXPECT_EQ(toJsonText(Sample::fromJson(rebuilt(order)).toJson()), expected);
  }
  EXPECT_EQ(toJsonText(Sample::fromJson(inOrder).toJson()), expected);
  const boost::json::object small = parseObject(R"({"b":2,"a":1})");
  RecordReader r(small, "Small");
  EXPECT_EQ(r.integer("a"), 1);
  EXPECT_EQ(r.integer("a"), 1);
  EXPECT_FALSE(r.has("c"));
  EXPECT_EQ(r.integer("b"), 2);
  EXPECT_EQ(r.integer("a"), 1);
  EXPECT_EQ(r.integer("b"), 2);
  EXPECT_FALSE(r.has("c"));
}

TEST(RecordConventions, NullReadsExactlyLikeMissing) {
  const char* optionalKeys[] = {"note",      "status",  "tip_cents", "discount_cents", "latitude",
                                "is_active", "is_paid", "closed_at", "extra",          "parts",
                                "history",   "tags",    "location",  "amount",         "number"};
  for (const char* key : optionalKeys) {
    EXPECT_EQ(roundTrip(with(key, "null")), roundTrip(without(key))) << key;
  }
  const char* requiredKeys[] = {"id", "total_cents", "rate", "created_at", "main"};
  for (const char* key : requiredKeys) {
    EXPECT_EQ(failureOf(with(key, "null")),
              "Sample: key \"" + std::string(key) + "\": required value is missing");
    EXPECT_EQ(failureOf(without(key)), failureOf(with(key, "null")));
  }
}

TEST(RecordConventions, IntegersTakeAnyNumberTruncatedAndRefuseTheRest) {
  struct Case {
    const char* json;
    std::optional<std::int64_t> expected;  // nothing: the reader fails
  };
  const Case cases[] = {
      {"1500.9", 1500},
      {"-12.7", -12},
      {"-0.5", 0},
      {"1500", 1500},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"1e3", 1000},
      {"9223372036854775808", std::nullopt},   // above INT64_MAX (unsigned)
      {"18446744073709551616", std::nullopt},  // beyond unsigned: a real
      {"9.3e18", std::nullopt},
      {"1e300", std::nullopt},
      {"-1e300", std::nullopt},
      {"\"1500\"", std::nullopt},
      {"true", std::nullopt},
      {"[1]", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::string json = with("total_cents", c.json);
    if (c.expected) {
      EXPECT_EQ(Sample::fromJson(parseObject(json)).totalCents, *c.expected) << c.json;
    } else {
      EXPECT_NE(failureOf(json).find("key \"total_cents\""), std::string::npos)
          << c.json << " → " << failureOf(json);
    }
  }
  // An optional integer with a wrong type fails as well.
  EXPECT_EQ(failureOf(with("tip_cents", "\"5\"")),
            "Sample: key \"tip_cents\": expected a number, found a string");
}

TEST(RecordConventions, NonFiniteNumbersBuiltInMemoryAreRefused) {
  boost::json::object object = parseObject(kMinimal);
  object["rate"] = std::nan("");
  EXPECT_THROW(Sample::fromJson(object), JsonFormatError);
  object = parseObject(kMinimal);
  object["total_cents"] = INFINITY;
  EXPECT_THROW(Sample::fromJson(object), JsonFormatError);
  object = parseObject(kMinimal);
  object["total_cents"] = std::nan("");
  EXPECT_THROW(Sample::fromJson(object), JsonFormatError);
}

TEST(RecordConventions, RealsAndOtherTypes) {
  EXPECT_EQ(Sample::fromJson(parseObject(with("rate", "12"))).rate, 12.0);
  struct Case {
    const char* key;
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {"id", "12", "Sample: key \"id\": expected a string, found a number"},
      {"note", "12", "Sample: key \"note\": expected a string, found a number"},
      {"rate", "\"1.5\"", "Sample: key \"rate\": expected a number, found a string"},
      {"is_active", "1", "Sample: key \"is_active\": expected true or false, found a number"},
      {"is_paid", "\"true\"", "Sample: key \"is_paid\": expected true or false, found a string"},
      {"created_at", "1709305200000",
       "Sample: key \"created_at\": expected a date-time string, found a number"},
      {"created_at", "\"01/03/2024\"",
       "Sample: key \"created_at\": invalid date-time \"01/03/2024\""},
      {"main", "[]", "Sample: key \"main\": expected an object, found an array"},
      {"extra", "\"x\"", "Sample: key \"extra\": expected an object, found a string"},
      {"extra", "{}", "Sample: key \"extra\": Block: key \"name\": required value is missing"},
      {"parts", "{}", "Sample: key \"parts\": expected an array, found an object"},
      {"parts", R"([{"name":"a"},"b"])", "Sample: key \"parts\"[1]: element is not an object"},
      {"parts", R"([{"name":"a"},{"name":"b","quantity":"2"}])",
       "Sample: key \"parts\"[1]: Block: key \"quantity\": expected a number, found a string"},
      {"tags", R"(["a",1])", "Sample: key \"tags\"[1]: expected a string, found a number"},
      {"location", "[1,2]", "Sample: key \"location\": expected an object, found an array"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failureOf(with(c.key, c.json)), c.message) << c.key << " = " << c.json;
  }
}

TEST(RecordConventions, UnknownKeysAndLocalOnlyFieldsDoNotTravel) {
  const std::string json = with("surprise", R"({"a":1})");
  Sample sample = Sample::fromJson(parseObject(json));
  EXPECT_FALSE(sample.isSelected);
  sample.isSelected = true;
  const std::string written = toJsonText(sample.toJson());
  EXPECT_EQ(written.find("surprise"), std::string::npos);
  EXPECT_EQ(written.find("selected"), std::string::npos);
}

TEST(RecordConventions, TolerantFieldsNeverFail) {
  const Sample a = Sample::fromJson(parseObject(with("amount", "\"1249.5\"")));
  EXPECT_EQ(a.amount, 1250);
  const Sample b = Sample::fromJson(parseObject(with("amount", "true")));
  EXPECT_EQ(b.amount, std::nullopt);
  const Sample c = Sample::fromJson(parseObject(with("number", "12")));
  EXPECT_EQ(c.number, "12");
}

TEST(RecordConventions, WriterNeverWritesNull) {
  RecordWriter writer;
  writer.value("a", nullptr).value("b", 1).text("c", std::optional<std::string>{});
  EXPECT_EQ(toJsonText(writer.json()), R"({"b":1})");
}

// Objects grow as keys are put: across every growth step the keys keep the
// order they were first put in, and putting a key again replaces its value
// where it stands.
TEST(RecordConventions, WriterKeepsKeyOrderAndRepeatedKeysAcrossObjectGrowth) {
  for (int count : {1, 7, 8, 9, 16, 17, 40}) {
    SCOPED_TRACE(count);
    RecordWriter writer;
    std::string expected = "{";
    for (int i = 0; i < count; ++i) {
      writer.integer("k" + std::to_string(i), i);
    }
    // Put again, also right when the object is full (eight and sixteen keys).
    writer.text("k0", "first again").integer("k" + std::to_string(count / 2), -1);
    for (int i = 0; i < count; ++i) {
      expected += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":";
      // The later put wins where both touch the same key (one key only).
      expected += i == count / 2 ? "-1" : i == 0 ? "\"first again\"" : std::to_string(i);
    }
    expected += "}";
    EXPECT_EQ(writer.json().size(), static_cast<std::size_t>(count));
    EXPECT_EQ(toJsonText(writer.take()), expected);
  }
}

// Every value under `value` (itself included) sits in `storage`.
bool allIn(const boost::json::value& value, const boost::json::memory_resource* storage) {
  if (value.storage().get() != storage) {
    return false;
  }
  if (const auto* object = value.if_object()) {
    for (const auto& entry : *object) {
      if (!allIn(entry.value(), storage)) {
        return false;
      }
    }
  } else if (const auto* array = value.if_array()) {
    for (const auto& element : *array) {
      if (!allIn(element, storage)) {
        return false;
      }
    }
  }
  return true;
}

TEST(RecordConventions, RecordsBuiltInAStorageScopeLiveInItUntilTheScopeEnds) {
  const Sample sample = Sample::fromJson(parseObject(
      R"({"id":"s1","note":"n","total_cents":100,"rate":1.5,"created_at":"2024-03-01T15:00:00Z",)"
      R"("closed_at":"+10000-01-01T00:00:00.000001Z","main":{"name":"m","quantity":2},)"
      R"("extra":{"name":"e"},"parts":[{"name":"a"}],"history":[{"name":"h"}],"tags":["x"],)"
      R"("location":{"type":"Point","coordinates":[-46.6,-23.5]}})"));
  const std::string outside = toJsonText(sample.toJson());
  const boost::json::storage_ptr defaultHeap;

  boost::json::monotonic_resource outer;
  boost::json::monotonic_resource inner;
  {
    const RecordJsonStorage outerScope(&outer);
    {
      const RecordJsonStorage innerScope(&inner);
      EXPECT_TRUE(allIn(boost::json::value(sample.toJson()), &inner));
    }
    // The inner scope gave the outer one back, not the default heap.
    const boost::json::value built(sample.toJson());
    EXPECT_TRUE(allIn(built, &outer));
    EXPECT_EQ(toJsonText(built), outside);
  }
  EXPECT_EQ(RecordJsonStorage::current().get(), defaultHeap.get());
  EXPECT_TRUE(allIn(boost::json::value(sample.toJson()), defaultHeap.get()));
}

// Blocks of a few bytes, so that every piece of text crosses their ends.
class TinyBlocks final : public JsonTextBlocks {
 public:
  std::size_t blockSize() const override { return 5; }
  void* take() override {
    ++live;
    return ::operator new(blockSize());
  }
  void give(void* block) override {
    --live;
    ::operator delete(block);
  }
  int live = 0;
};

template <typename Make>
std::string textOf(Make&& make, const std::shared_ptr<TinyBlocks>& blocks) {
  JsonTextSink sink(blocks);
  writeRecordText(sink, make);
  return sink.str();
}

// Written as text, a record is the bytes its object serialises to: the
// library's escapes and numbers, absent optionals left out, nested records
// and lists, across the ends of the sink's blocks.
TEST(RecordText, WritesTheBytesItsObjectSerialisesTo) {
  Sample full = Sample::fromJson(parseObject(
      R"({"id":"s\"1\\","note":"tab\t nl\n cr\r bs\b ff\f \u0001\u001f \u007f é 😀 </",)"
      R"("total_cents":-9223372036854775808,"tip_cents":9223372036854775807,"rate":-0.0,)"
      R"("latitude":1e21,"is_active":true,"is_paid":false,"created_at":"2024-03-01T15:00:00Z",)"
      R"("closed_at":"2024-03-01T15:00:00.000001Z","main":{"name":"m","quantity":2},)"
      R"("extra":{"name":""},"parts":[],"history":[{"name":"a"},{"name":"b","quantity":0}],)"
      R"("tags":["x","","\"y\""],"location":{"type":"Point","coordinates":[-46.6,-23.5]},)"
      R"("amount":"12","number":7})"));
  Sample minimal = Sample::fromJson(parseObject(kMinimal));
  Sample reals = minimal;
  auto blocks = std::make_shared<TinyBlocks>();
  for (double rate : {0.1, 1.5, 1500.0, 123456789.125, 1e-7, 5e-324,
                      std::numeric_limits<double>::max()}) {
    reals.rate = rate;
    EXPECT_EQ(textOf([&] { return reals.toJson(); }, blocks),
              boost::json::serialize(reals.toJson()))
        << rate;
  }
  for (const Sample* sample : {&full, &minimal}) {
    EXPECT_EQ(textOf([&] { return sample->toJson(); }, blocks),
              boost::json::serialize(sample->toJson()));
  }
  EXPECT_EQ(blocks->live, 0);
}

// A toJson that builds its object by hand, calls another record's writer
// before its own, or changes its writer's object after take() still lands
// as its object serialises, wherever it is nested.
struct ByHand {
  Block block{.name = "h", .quantity = 3};
  boost::json::object toJson() const {
    boost::json::object out;
    out["kind"] = "by-hand";
    out["block"] = block.toJson();
    return out;
  }
};
struct HelperFirst {
  Block block{.name = "first", .quantity = {}};
  boost::json::object toJson() const {
    boost::json::object inner = block.toJson();
    return RecordWriter().text("k", "v").map("inner", inner).take();
  }
};
struct ChangedAfterTake {
  int n = 0;
  boost::json::object toJson() const {
    boost::json::object out = RecordWriter().integer("n", n).text("after", "no").take();
    out["after"] = "yes";
    out["added"] = n * 2;
    return out;
  }
};
struct Holder {
  ByHand byHand;
  std::vector<HelperFirst> helpers{2};
  std::vector<ChangedAfterTake> changed{{.n = 1}, {.n = 2}};
  Block block{.name = "b", .quantity = 1};
  boost::json::object toJson() const {
    return RecordWriter()
        .record("by_hand", byHand)
        .records("helpers", helpers)
        .records("changed", changed)
        .record("block", block)
        .take();
  }
};

TEST(RecordText, RecordsNotWrittenByTheirWriterLandAsTheirObjects) {
  const Holder holder;
  auto blocks = std::make_shared<TinyBlocks>();
  const std::string expected = boost::json::serialize(holder.toJson());
  EXPECT_NE(expected.find(R"("after":"yes","added":4)"), std::string::npos) << expected;
  EXPECT_EQ(textOf([&] { return holder.toJson(); }, blocks), expected);
  EXPECT_EQ(textOf([&] { return holder.byHand.toJson(); }, blocks),
            boost::json::serialize(holder.byHand.toJson()));
  EXPECT_EQ(textOf([&] { return holder.changed[1].toJson(); }, blocks),
            boost::json::serialize(holder.changed[1].toJson()));
  EXPECT_EQ(blocks->live, 0);
  // Nothing is left waiting: a writer made afterwards builds its object.
  EXPECT_EQ(toJsonText(Block{.name = "x", .quantity = {}}.toJson()), R"({"name":"x"})");
}

// Cutting a text back keeps what came before, in whichever block it ends.
TEST(RecordText, TruncateKeepsTheTextBeforeTheCut) {
  auto blocks = std::make_shared<TinyBlocks>();
  JsonTextSink sink(blocks);
  for (std::size_t cut : {17u, 15u, 10u, 9u, 5u, 4u, 0u}) {
    sink.put("0123456789abcdefghij");
    sink.truncate(cut);
    EXPECT_EQ(sink.size(), cut);
    sink.put('!');
    EXPECT_EQ(sink.str(), std::string("0123456789abcdefghij").substr(0, cut) + "!") << cut;
    sink.truncate(0);
  }
  EXPECT_EQ(blocks->live, 0);
}

TEST(JsonText, RealsInShortestFormAndInvalidTextFails) {
  EXPECT_EQ(toJsonText(parseJsonText(R"([12.5,1500.0,-23.5,1e21,0.1,1e-7,3])")),
            "[12.5,1500.0,-23.5,1e+21,0.1,1e-7,3]");
  EXPECT_EQ(toJsonText(boost::json::value(std::nan(""))), "null");
  EXPECT_THROW(parseJsonText("{\"a\":"), JsonFormatError);
  EXPECT_EQ(toJsonText(parseJsonText(R"({"b":"\u00e7\"","a":[]})")), R"({"b":"ç\"","a":[]})");
}

}  // namespace
}  // namespace record_reader_writer_test
}  // namespace pdv
