// Printed documents: the receipt text rules, the code pages and printer
// models, and the ESC/POS side through `pdv-probe escpos`:
//
//   pdv-probe escpos project                  ESC/POS bytes on stdin → projected lines
//   pdv-probe escpos sheet highlight|charset [--cols N] [--margin M] [--charset ID]
//                                             the test sheet's bytes in hexadecimal

#include <date/date.h>

#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "base/encoding/hex.h"
#include "core/models/json/json_text.h"
#include "core/models/order/order_product.h"
#include "core/models/printer/printer_style.h"
#include "core/printing/block_style.h"
#include "core/printing/bluetooth_print_formatter.h"
#include "core/printing/escpos_projection.h"
#include "core/printing/printer_charset.h"
#include "core/printing/printer_model_profile.h"
#include "core/printing/receipt_text.h"
#include "core/printing/receipt_writer.h"
#include "core/utils/text_utils.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

namespace json = boost::json;

json::array stringArray(const std::vector<std::string>& texts) {
  json::array out;
  for (const std::string& text : texts) {
    out.emplace_back(json::string(text));
  }
  return out;
}

// Bytes travel as a list of numbers and not as text, because single bytes above 127 are not valid
// UTF-8. The pair ESC @ comes out as [27, 64].
json::array byteArray(ByteView bytes) {
  json::array out;
  for (const std::uint8_t byte : bytes) {
    // Without the cast, Boost.JSON would store the unsigned byte as its uint64 kind instead of
    // int64.
    out.emplace_back(static_cast<std::int64_t>(byte));
  }
  return out;
}

// The index counts from zero while the message counts from one: a bad list at index 1 is reported
// as argument 2.
Bytes bytesArgument(const json::value& value, std::size_t index) {
  if (!value.is_array()) {
    throw UsageError("argument " + std::to_string(index + 1) + ": expected an array of bytes");
  }
  Bytes bytes;
  for (const json::value& element : value.get_array()) {
    // An element is converted under the list's own index, so a failure points at the argument and
    // not at the position inside the list.
    bytes.push_back(argumentAs<std::uint8_t>(element, index));
  }
  return bytes;
}

// A list of texts where null stands for an absent one; null for no list.
std::vector<std::optional<std::string>> textsArgument(const json::value& value, std::size_t index) {
  std::vector<std::optional<std::string>> texts;
  // Null gives a list with no entries, whereas [null] gives a list with one absent entry.
  if (value.is_null()) {
    return texts;
  }
  if (!value.is_array()) {
    throw UsageError("argument " + std::to_string(index + 1) +
                     ": expected an array of strings or null");
  }
  for (const json::value& element : value.get_array()) {
    texts.push_back(argumentAs<std::optional<std::string>>(element, index));
  }
  return texts;
}

// The views point into the strings of the given vector, so that vector must outlive the result and
// stay unchanged. This is why the callers keep it in a named local; passing textsArgument's
// temporary straight in would leave the views dangling.
std::vector<std::optional<std::string_view>> views(
    const std::vector<std::optional<std::string>>& texts) {
  return {texts.begin(), texts.end()};
}

// A wall-clock date-time without a zone: "2024-03-05T19:00:00".
ReceiptText::LocalTime localTimeArgument(const std::string& text, std::size_t index) {
  std::istringstream in(text);
  ReceiptText::LocalTime t{};
  in >> date::parse("%FT%T", t);
  // The whole text must be used up: "2024-03-05T19:00:00Z" parses but leaves the Z, and is
  // refused. fail() has to be asked first, because peek() sets the fail bit itself once the stream
  // has reached its end.
  if (in.fail() || in.peek() != std::char_traits<char>::eof()) {
    throw UsageError("argument " + std::to_string(index + 1) +
                     ": expected a local date-time like 2024-03-05T19:00:00, got " + text);
  }
  return t;
}

json::object styleJson(const ReceiptStyle& style) {
  return {{"bold", style.bold}, {"tall", style.tall}, {"wide", style.wide}, {"small", style.small}};
}

// A null pointer becomes JSON null, so a lookup that finds no model is an ordinary answer and not
// an error.
json::value profileJson(const PrinterModelProfile* profile) {
  if (profile == nullptr) {
    return nullptr;
  }
  return json::object{{"id", profile->id},
                      {"label", profile->label},
                      {"paperWidthMm", profile->paperWidthMm},
                      {"columns", profile->columns}};
}

// Turns each projected line into one object, in the order given. "kind" tells which other keys to
// expect: text has flags and runs, feed has lines, gap has dots. All three carry the offset.
json::array projectionJson(const std::vector<ProjectedLine>& lines) {
  json::array out;
  for (const ProjectedLine& line : lines) {
    std::visit(
        [&out](const auto& item) {
          using T = std::decay_t<decltype(item)>;
          json::object o;
          // The branches must be chosen at compile time, since each reads members the other
          // alternatives lack; a plain if would not compile.
          if constexpr (std::is_same_v<T, ProjectedText>) {
            o["kind"] = "text";
            o["offset"] = item.offset;
            o["flags"] = item.flags;
            json::array runs;
            // Flags appear twice on purpose of the data: once for the line as a whole and once for
            // each run, which may differ within the line.
            for (const ProjectedRun& run : item.runs) {
              runs.emplace_back(json::object{{"flags", run.flags}, {"text", run.text}});
            }
            o["runs"] = std::move(runs);
          } else if constexpr (std::is_same_v<T, ProjectedFeed>) {
            o["kind"] = "feed";
            o["offset"] = item.offset;
            o["lines"] = item.lines;
          } else {
            // Takes whatever alternative is left. A new kind of line that happens to have offset
            // and dots would be labelled "gap" without a compile error, so give it a branch of its
            // own.
            o["kind"] = "gap";
            o["offset"] = item.offset;
            o["dots"] = item.dots;
          }
          out.emplace_back(std::move(o));
        },
        line);
  }
  return out;
}

// The entries hand their arguments to ReceiptText and return its answer, with conversion only
// where JSON has no matching type. Optional parameters let a caller pass null; setRequiredArity is
// what also lets trailing ones be left out.
void registerReceiptText(ProbeRegistry& registry) {
  registry.addFunction("ReceiptText.latin1Safe",
                       [](std::string text) { return ReceiptText::latin1Safe(text); });
  registry.addFunction("ReceiptText.printable", [](std::optional<std::string> text) {
    return ReceiptText::printable(text);
  });
  registry.addFunction(
      "ReceiptText.wrap", [](std::string text, int width, std::optional<int> indent) {
        return json::value(stringArray(ReceiptText::wrap(text, width, indent.value_or(0))));
      });
  // Text and width are enough, and the indent is then 0. This must come after addFunction: the
  // registry looks the name up and throws if it is not there yet, and registering the name again
  // would replace the entry along with this setting.
  registry.setRequiredArity("ReceiptText.wrap", 2);
  registry.addFunction("ReceiptText.wrapAfter", [](std::string text, int width, int used) {
    const ReceiptText::Continued laid = ReceiptText::wrapAfter(text, width, used);
    // The answer is a pair: the text that continues the current line, then the list of lines that
    // follow it.
    return json::value(json::array{json::string(laid.first), stringArray(laid.rest)});
  });
  registry.addFunction("ReceiptText.row", [](std::string left, std::string right, int width,
                                             std::optional<int> indent,
                                             std::optional<bool> leaders) {
    // Left, right and width are required; a missing indent counts as 0 and missing leaders as
    // false.
    return json::value(stringArray(ReceiptText::row(
        left, right, width, {.indent = indent.value_or(0), .leaders = leaders.value_or(false)})));
  });
  registry.setRequiredArity("ReceiptText.row", 3);
  registry.addFunction("ReceiptText.center", [](std::string text, int width) {
    return ReceiptText::center(text, width);
  });
  registry.addFunction("ReceiptText.money",
                       [](std::int64_t cents) { return ReceiptText::money(cents); });
  registry.addFunction("ReceiptText.paymentName",
                       [](std::optional<std::string> name, std::string type) {
                         return ReceiptText::paymentName(name, type);
                       });
  registry.addFunction(
      "ReceiptText.typeLabel",
      [](std::string type, std::optional<std::int64_t> table, std::optional<std::string> code) {
        return ReceiptText::typeLabel(type, table, code);
      });
  registry.setRequiredArity("ReceiptText.typeLabel", 1);
  registry.addFunction("ReceiptText.phone",
                       [](std::optional<std::string> text) { return ReceiptText::phone(text); });
  registry.addFunction("ReceiptText.cnpj",
                       [](std::optional<std::string> text) { return ReceiptText::cnpj(text); });
  registry.addFunction("ReceiptText.cityState",
                       [](std::optional<std::string> city, std::optional<std::string> state) {
                         return ReceiptText::cityState(city, state);
                       });
  registry.setRequiredArity("ReceiptText.cityState", 1);
  registry.addFunction("ReceiptText.join", [](std::string separator, json::value texts) {
    // The owning list is a named local because the views made from it, and the span over those,
    // refer to its strings until join returns. The 1 is the list's place after the separator.
    const auto owned = textsArgument(texts, 1);
    const auto list = views(owned);
    return ReceiptText::join(separator, std::span(list));
  });
  registry.addFunction("ReceiptText.firstFilled", [](json::value texts) {
    // Same ownership as in join, but here the list is the first argument, hence index 0.
    const auto owned = textsArgument(texts, 0);
    const auto list = views(owned);
    return ReceiptText::firstFilled(std::span(list));
  });
  registry.addFunction("ReceiptText.receiptName", [](json::object product) {
    return ReceiptText::receiptName(OrderProduct::fromJson(product));
  });
  registry.addFunction("ReceiptText.schedule", [](std::string start, std::string end) {
    // Each time carries its own index, so an unreadable end is reported as argument 2.
    return ReceiptText::schedule(localTimeArgument(start, 0), localTimeArgument(end, 1));
  });
  registry.addFunction("ReceiptText.stamp",
                       [](std::string t) { return ReceiptText::stamp(localTimeArgument(t, 0)); });
  registry.addFunction("ReceiptText.time",
                       [](std::string t) { return ReceiptText::time(localTimeArgument(t, 0)); });
  registry.addFunction("ReceiptText.dashes", [](int count) { return ReceiptText::dashes(count); });
  registry.addFunction("ReceiptText.firstName", [](std::optional<std::string> name) {
    return ReceiptText::firstName(name);
  });
  registry.addFunction("ReceiptText.messageTemplate", [](std::optional<std::string> text) {
    return ReceiptText::messageTemplate(text);
  });
  registry.addFunction("ReceiptText.customerMessage",
                       [](std::optional<std::string> tmpl, std::optional<std::string> name) {
                         return ReceiptText::customerMessage(tmpl, name);
                       });
}

void registerCharsets(ProbeRegistry& registry) {
  // The return type is spelled out because a plain lambda would return a copy of the charset. It
  // captures nothing, so the entries can hold their own copies of it after this function has
  // ended.
  const auto charset = [](const std::optional<std::string>& id) -> const PrinterCharset& {
    return PrinterCharset::fromId(id);
  };
  registry.addFunction("PrinterCharset.fromId", [charset](std::optional<std::string> id) {
    return std::string(charset(id).id());
  });
  // A table number with no charset answers null, unlike fromId, which returns a reference and so
  // has a charset for whatever id it accepts.
  registry.addFunction("PrinterCharset.forTable", [](int n) -> std::optional<std::string> {
    const PrinterCharset* found = PrinterCharset::forTable(n);
    return found != nullptr ? std::optional(std::string(found->id())) : std::nullopt;
  });
  registry.addFunction("PrinterCharset.select", [charset](std::optional<std::string> id) {
    return json::value(byteArray(charset(id).select()));
  });
  registry.addFunction("PrinterCharset.encode",
                       [charset](std::optional<std::string> id, std::string text) {
                         return json::value(byteArray(charset(id).encode(text)));
                       });
  registry.addFunction("PrinterCharset.decode",
                       [charset](std::optional<std::string> id, json::value bytes) {
                         // Index 1 because the charset id comes first; a bad byte list is then
                         // reported as argument 2.
                         return charset(id).decode(bytesArgument(bytes, 1));
                       });
  registry.addFunction("PrinterCharset.decodeByte",
                       [charset](std::optional<std::string> id, std::uint8_t byte) {
                         // The decoded character is returned as a number, not as text.
                         return static_cast<std::int64_t>(charset(id).decodeByte(byte));
                       });
  registry.addFunction("printerModelById",
                       [](std::string id) { return profileJson(printerModelById(id)); });
  registry.addFunction("printerModelProfiles", [] {
    json::array out;
    // The loop variable is a reference, so its address is that of the listed profile; profileJson
    // copies the fields at once and keeps no pointer.
    for (const PrinterModelProfile& profile : printerModelProfiles()) {
      out.push_back(profileJson(&profile));
    }
    return json::value(std::move(out));
  });
}

void registerWriter(ProbeRegistry& registry) {
  registry.addEnum<BlockSize>();
  registry.addEnum<BlockHighlight>();
  registry.addFunction("ReceiptWriter.sized", [](BlockSize size, std::optional<bool> bold) {
    return json::value(styleJson(ReceiptWriter::sized(size, bold.value_or(false))));
  });
  registry.setRequiredArity("ReceiptWriter.sized", 1);
  // Takes the bytes as a JSON list, while the project verb below reads them raw from stdin. Both
  // end in projectionJson, so their results have the same shape.
  registry.addFunction("EscPosProjection.parse", [](json::value bytes) {
    return json::value(projectionJson(EscPosProjection::parse(bytesArgument(bytes, 0))));
  });
}

// Any argument is refused instead of ignored, so a file name given by mistake does not leave the
// command waiting on stdin.
int project(const std::vector<std::string>& args) {
  if (!args.empty()) {
    throw UsageError("escpos project: takes no arguments, the bytes come on stdin");
  }
  // Stream buffer iterators read each byte untouched up to the end of the input. Formatted reading
  // with >> would skip whitespace, and with it bytes such as 0x0A, the line feed that the
  // projection needs to see.
  const std::string input{std::istreambuf_iterator<char>(std::cin),
                          std::istreambuf_iterator<char>()};
  std::cout << toJsonText(projectionJson(EscPosProjection::parse(input))) << '\n';
  return 0;
}

// Accepts 0 to 1000, both included; -1, 1001 and text that is not a number all raise the same
// message. The limit also means the narrowing to int cannot lose anything.
int optionNumber(const std::string& text, const std::string& option) {
  const std::optional<std::int64_t> value = parseDecimalInt64(text);
  // The test for a value comes first, since the comparisons read through the optional.
  if (!value || *value < 0 || *value > 1000) {
    throw UsageError("escpos sheet: " + option + " expects a whole number, got " + text);
  }
  return static_cast<int>(*value);
}

// args[0] names the sheet and the rest are option and value pairs. Everything is checked before
// any bytes are built, so a usage error prints nothing on stdout.
int sheet(const std::vector<std::string>& args) {
  if (args.empty() || (args[0] != "highlight" && args[0] != "charset")) {
    throw UsageError("escpos sheet: expected highlight or charset");
  }
  int cols = 32;
  int margin = 0;
  std::optional<std::string> charsetId;
  // Steps over pairs, starting after the sheet's name. With {"charset", "--cols", "48"}, i = 1 is
  // the option, index 2 its value, and i = 3 ends the loop. An option given twice keeps the later
  // value.
  for (std::size_t i = 1; i < args.size(); i += 2) {
    // Guards the read of args[i + 1] below: a last option without a value is reported here instead
    // of reading past the end.
    if (i + 1 >= args.size()) {
      throw UsageError("escpos sheet: " + args[i] + " needs a value");
    }
    const std::string& value = args[i + 1];
    if (args[i] == "--cols") {
      cols = optionNumber(value, args[i]);
    } else if (args[i] == "--margin") {
      margin = optionNumber(value, args[i]);
    } else if (args[i] == "--charset") {
      charsetId = value;
    } else {
      throw UsageError("escpos sheet: unknown option " + args[i]);
    }
  }
  // Without --charset the unset id goes to fromId, the same lookup the PrinterCharset entries use
  // for a null id.
  const PrinterCharset& charset = PrinterCharset::fromId(charsetId);
  // No option changes the style, so both sheets are built with PrinterStyle's defaults.
  const PrinterStyle style;
  const Bytes bytes =
      args[0] == "highlight"
          ? BluetoothPrintFormatter::buildHighlightSheet(charset, cols, margin, style)
          : BluetoothPrintFormatter::buildCharsetSheet(charset, cols, margin, style);
  std::cout << toHex(bytes) << '\n';
  return 0;
}

}  // namespace

// The three groups can be registered in any order, as each sets required arities only for names it
// has just added itself.
void registerPrintingEntries(ProbeRegistry& registry) {
  registerReceiptText(registry);
  registerCharsets(registry);
  registerWriter(registry);
}

// Expects the arguments that follow the word escpos. The first one picks the operation, and the
// operation's result is returned as this function's result; a missing or unknown one throws
// UsageError.
int runEscPosVerb(const std::vector<std::string>& args) {
  if (args.empty()) {
    throw UsageError("escpos: expected project or sheet");
  }
  // Drops the operation's name, so that sheet finds the sheet's kind at args[0]. The begin() + 1
  // is valid only because an empty list was refused above.
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args[0] == "project") {
    return project(rest);
  }
  if (args[0] == "sheet") {
    return sheet(rest);
  }
  throw UsageError("escpos: unknown operation " + args[0]);
}

}  // namespace pdv::probe
