/*
 * Checks the reading and writing of printer settings: a single printer, its print style, the whole
 * configuration document, the step that loads it from file text, and a Bluetooth device. Small
 * JSON texts go through the fromJson readers, and the tests look both at the resulting fields and
 * at what toJson writes, so that a key accepted only from older documents does not reappear on
 * output. The readers report bad input by throwing JsonFormatError, while PrinterConfigLoad turns
 * unreadable text into a default configuration with a source and an error.
 */
#include "core/models/printer/printer_config.h"

#include <gtest/gtest.h>

#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/models/printer/bluetooth_printer_model.h"
#include "core/models/printer/printer_config_load.h"

namespace pdv {
namespace printer_config_test {
namespace {

boost::json::object object(const std::string& text) {
  return parseJsonText(text).as_object();
}

// Puts the extra keys after paperSize, which a printer cannot be read without. The argument must
// therefore be empty or begin with a comma: ,"model":null gives {"paperSize":{},"model":null}.
Printer readPrinter(const std::string& extra) {
  return Printer::fromJson(object(R"({"paperSize":{})" + extra + "}"));
}

TEST(PrinterTest, AllCategoriesFallsBackToTheLegacyKey) {
  struct Case {
    const char* keys;
    bool expected;
  };
  // A boolean under the new key wins, a null there counts as absent and hands the choice to the
  // legacy key, and with neither the value is true. So null beside a legacy false reads false,
  // while true beside a legacy false stays true.
  const Case cases[] = {
      {"", true},
      {R"(,"AllCategories":false)", false},
      {R"(,"AllCategories":true)", true},
      {R"(,"allCategories":true,"AllCategories":false)", true},
      {R"(,"allCategories":false,"AllCategories":true)", false},
      {R"(,"allCategories":null,"AllCategories":false)", false},
      {R"(,"allCategories":null,"AllCategories":null)", true},
  };
  for (const Case& c : cases) {
    const Printer p = readPrinter(c.keys);
    EXPECT_EQ(p.allCategories, c.expected) << c.keys;
    const boost::json::object written = p.toJson();
    EXPECT_FALSE(written.contains("AllCategories")) << c.keys;
    EXPECT_EQ(written.at("allCategories").as_bool(), c.expected) << c.keys;
  }
  // Only null is forgiven; a legacy value of the wrong type still fails the reader.
  EXPECT_THROW(readPrinter(R"(,"AllCategories":"no")"), JsonFormatError);
}

TEST(PrinterTest, ModelLayoutAndCharsetAreReadLeniently) {
  struct Case {
    const char* keys;
    bool model;
    bool layout;
    bool charset;
  };
  // A wrong type is not an error for these three keys. The model and charset are kept only as
  // strings, and the layout only as an object, an empty one included. A dropped value is also
  // missing from the output, so reading and then saving loses it.
  const Case cases[] = {
      {R"(,"model":"tm-20","layout":{"a":1},"charset":"cp850")", true, true, true},
      {R"(,"model":58,"layout":[1],"charset":860)", false, false, false},
      {R"(,"model":null,"layout":"{}","charset":true)", false, false, false},
      {R"(,"model":{"id":"x"},"layout":{},"charset":["cp850"])", false, true, false},
  };
  for (const Case& c : cases) {
    const Printer p = readPrinter(c.keys);
    EXPECT_EQ(p.model.has_value(), c.model) << c.keys;
    EXPECT_EQ(p.layout.has_value(), c.layout) << c.keys;
    EXPECT_EQ(p.charset.has_value(), c.charset) << c.keys;
    const boost::json::object written = p.toJson();
    EXPECT_EQ(written.contains("model"), c.model) << c.keys;
    EXPECT_EQ(written.contains("layout"), c.layout) << c.keys;
    EXPECT_EQ(written.contains("charset"), c.charset) << c.keys;
  }
}

TEST(PrinterTest, StoreTravelsUnderBranch) {
  Printer p("p1", "store-9", "Caixa");
  // The field is called store but its JSON key is "branch". Reader and writer must agree on that
  // key, or the store id would be lost on the next read.
  const boost::json::object written = p.toJson();
  EXPECT_EQ(written.at("branch").as_string(), "store-9");
  EXPECT_FALSE(written.contains("store"));
  EXPECT_EQ(Printer::fromJson(written).store, "store-9");
}

TEST(PrinterStyleTest, LegacyControlSizeBecomesControlHighlight) {
  struct Case {
    const char* json;
    bool highlight;
  };
  // A size of 1 gives no highlight, while 2 and 2.9 do. The legacy size counts only when
  // controlHighlight is absent: a null there beside a size of 3 reads false. This differs from
  // allCategories, where a null lets the legacy key decide.
  const Case cases[] = {
      {R"({"controlSize":2})", true},
      {R"({"controlSize":1})", false},
      {R"({"controlSize":null})", false},
      {R"({"controlSize":2.9})", true},
      {R"({"controlHighlight":null,"controlSize":3})", false},
      {R"({"controlHighlight":true,"controlSize":1})", true},
      {R"({})", false},
  };
  for (const Case& c : cases) {
    const PrinterStyle style = PrinterStyle::fromJson(object(c.json));
    EXPECT_EQ(style.controlHighlight, c.highlight) << c.json;
    EXPECT_FALSE(style.toJson().contains("controlSize")) << c.json;
  }
  EXPECT_THROW(PrinterStyle::fromJson(object(R"({"controlSize":"2"})")), JsonFormatError);
}

TEST(PrinterStyleTest, CopyWithReplacesFeedAndLeadersOnly) {
  const PrinterStyle style = PrinterStyle::fromJson(
      object(R"({"bodyFont":"B","itemSize":3,"controlHighlight":true,"showUser":false})"));
  const PrinterStyle both = style.copyWith({.dotLeaders = false, .trailingFeed = 2});
  // The expected text is the source's own JSON with two values replaced. Overwriting an existing
  // key keeps its position, so the comparison also notices any other field that changed or moved.
  boost::json::object expected = style.toJson();
  expected["trailingFeed"] = 2;
  expected["dotLeaders"] = false;
  EXPECT_EQ(toJsonText(both.toJson()), toJsonText(expected));
  // With no field given, the copy has to write the same text as its source.
  EXPECT_EQ(toJsonText(style.copyWith({}).toJson()), toJsonText(style.toJson()));
}

TEST(PrinterConfigTest, UnreadableDocuments) {
  const std::string settings = R"("settings":{})";
  // The first four texts spoil the required lastModified or settings, and the others break
  // something further in. A fault deep inside one printer, such as a port given as text, rejects
  // the whole configuration instead of dropping that printer.
  for (
      const std::string text : {
          R"({"settings":{}})",
          R"({"lastModified":"ontem","settings":{}})",
          R"({"lastModified":"2024-03-01T15:00:00Z"})",
          R"({"lastModified":"2024-03-01T15:00:00Z","settings":[]})",
          R"({"lastModified":"2024-03-01T15:00:00Z","settings":{},"printers":[{"id":"p"}]})",
          R"({"lastModified":"2024-03-01T15:00:00Z","settings":{},"printers":[{"paperSize":[]}]})",
          R"({"lastModified":"2024-03-01T15:00:00Z","settings":{},"printers":["p"]})",
          R"({"lastModified":"2024-03-01T15:00:00Z","settings":{},"printers":[{"paperSize":{},"prints":[{"quantity":2}]}]})",
          R"({"lastModified":"2024-03-01T15:00:00Z","settings":{},"printers":[{"paperSize":{},"port":"9100"}]})",
          R"({"lastModified":"2024-03-01T15:00:00Z","settings":{"logLevel":3}})",
          R"({"lastModified":"2024-03-01T15:00:00Z","settings":{},"updateAvailable":"yes"})",
      }) {
    EXPECT_THROW(PrinterConfig::fromJson(object(text)), JsonFormatError) << text;
  }
}

// A file that exists but cannot be read must not be mistaken for an empty
// configuration: saving the defaults over it would lose every printer.
TEST(PrinterConfigLoadTest, TellsWhetherItFellBackAndWhetherTheFileMustBeKept) {
  // The time is passed in rather than taken from the clock, so the stamp of a fallback can be
  // compared exactly.
  const UtcTime now = UtcDateTimeConverter::fromJson("2024-03-01T15:00:00Z");
  struct Case {
    std::optional<std::string> text;
    PrinterConfigLoad::Source source;
    std::size_t printers;
  };
  // No text and empty text are different cases: nullopt means there is no file, while "" is a file
  // that holds nothing readable. In the third case the second printer lacks paperSize, and the
  // count is 0 rather than 1 because no partial result is kept. The bytes before the braces in the
  // last case are not valid UTF-8.
  const Case cases[] = {
      {std::nullopt, PrinterConfigLoad::Source::missing, 0},
      {R"({"lastModified":"2024-02-01T10:00:00Z","settings":{},"printers":[{"paperSize":{}}]})",
       PrinterConfigLoad::Source::file, 1},
      {R"({"lastModified":"2024-02-01T10:00:00Z","settings":{},"printers":[{"paperSize":{}},{}]})",
       PrinterConfigLoad::Source::unreadable, 0},
      {"", PrinterConfigLoad::Source::unreadable, 0},
      {"{\"lastModified\":", PrinterConfigLoad::Source::unreadable, 0},
      {"[]", PrinterConfigLoad::Source::unreadable, 0},
      {"\xff\xfe{}", PrinterConfigLoad::Source::unreadable, 0},
  };
  for (const Case& c : cases) {
    const PrinterConfigLoad load = PrinterConfigLoad::fromFileText(c.text, now);
    const std::string what = c.text.value_or("(no file)");
    EXPECT_EQ(load.source, c.source) << what;
    EXPECT_EQ(load.config.printers.size(), c.printers) << what;
    // Missing and unreadable both fall back to defaults, but only unreadable has a file worth
    // keeping and an error to report. A missing file is the normal first state and carries no
    // error.
    EXPECT_EQ(load.fellBack(), c.source != PrinterConfigLoad::Source::file) << what;
    EXPECT_EQ(load.preserveFileBeforeSave(), c.source == PrinterConfigLoad::Source::unreadable)
        << what;
    EXPECT_EQ(load.error.has_value(), c.source == PrinterConfigLoad::Source::unreadable) << what;
    if (load.fellBack()) {
      // The fallback takes the given time even when the text held a readable date of its own, as
      // in the case with one bad printer.
      EXPECT_EQ(load.config.lastModified, now) << what;
      EXPECT_EQ(load.config.version, "1.0.0") << what;
    }
  }
}

TEST(BluetoothPrinterModelTest, ReadsOnlyWhatIsPresent) {
  const BluetoothPrinterModel device =
      BluetoothPrinterModel::fromJson(object(R"({"name":"MPT-II","type":null})"));
  // The null type is read as absent and is not written back.
  EXPECT_EQ(toJsonText(device.toJson()), R"({"name":"MPT-II"})");
  EXPECT_THROW(BluetoothPrinterModel::fromJson(object(R"({"type":"1"})")), JsonFormatError);
}

}  // namespace
}  // namespace printer_config_test
}  // namespace pdv
