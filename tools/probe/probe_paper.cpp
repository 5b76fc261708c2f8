// The ticket preview's paper layout and the message field's printable
// filter. Lines come in the form `escpos project` prints them.

#include <boost/json.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "core/printing/escpos_projection.h"
#include "core/printing/paper_geometry.h"
#include "core/printing/printable_filter.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

namespace json = boost::json;

// Returns the object inside the value, or throws UsageError showing what came instead. The result
// is a reference into the argument, so the JSON must outlive its use.
const json::object& paperObjectArgument(const json::value& v, const char* what) {
  if (!v.is_object()) {
    throw UsageError(std::string("expected ") + what + " objects, got " + json::serialize(v));
  }
  return v.get_object();
}

template <typename T>
T paperField(const json::object& o, const char* key, T fallback) {
  // A missing key and an explicit null both give the fallback. Any other value goes to argumentAs,
  // so one of the wrong type is not quietly replaced by the fallback.
  const json::value* v = o.if_contains(key);
  if (v == nullptr || v->is_null()) {
    return fallback;
  }
  return argumentAs<T>(*v, 0);
}

std::size_t paperOffsetArgument(const json::value& v, std::size_t index) {
  const auto offset = argumentAs<std::int64_t>(v, index);
  // Checked while the number is still signed. After the cast, -1 would be a very large offset and
  // could no longer be told from a real one.
  if (offset < 0) {
    throw UsageError("a byte offset cannot be negative, got " + json::serialize(v));
  }
  return static_cast<std::size_t>(offset);
}

// Same fallback rule as paperField, but routed through paperOffsetArgument so that negative
// offsets in an object are refused too.
std::size_t paperOffsetField(const json::object& o, const char* key, std::size_t fallback) {
  const json::value* v = o.if_contains(key);
  return v == nullptr || v->is_null() ? fallback : paperOffsetArgument(*v, 0);
}

// Rebuilds projected lines from their printed form. The "kind" field picks which of the three line
// types is made, and the lines keep the array's order, which the layout relies on to stack them
// down the paper.
std::vector<ProjectedLine> paperLinesArgument(const json::value& v) {
  if (!v.is_array()) {
    throw UsageError("expected an array of projected lines");
  }
  std::vector<ProjectedLine> lines;
  for (const json::value& item : v.get_array()) {
    const json::object& o = paperObjectArgument(item, "projected line");
    const std::string kind = paperField<std::string>(o, "kind", "");
    // Read ahead of the kind because all three line types carry an offset. A line without one
    // counts from byte 0.
    const auto offset = paperOffsetField(o, "offset", 0);
    if (kind == "text") {
      ProjectedText text{offset, paperField<std::string>(o, "flags", ""), {}};
      // A text line with no "runs" array is accepted as a line with no runs. Inside the array the
      // check is stricter: an element that is not an object throws.
      if (const json::value* runs = o.if_contains("runs"); runs != nullptr && runs->is_array()) {
        for (const json::value& r : runs->get_array()) {
          const json::object& run = paperObjectArgument(r, "run");
          text.runs.push_back(ProjectedRun{paperField<std::string>(run, "flags", ""),
                                           paperField<std::string>(run, "text", "")});
        }
      }
      lines.emplace_back(std::move(text));
    } else if (kind == "feed") {
      // A feed counts in lines and a gap in dots, so each reads its own key. {"kind": "feed",
      // "offset": 12, "lines": 3} becomes a feed of 3 at byte 12.
      lines.emplace_back(ProjectedFeed{offset, paperField<int>(o, "lines", 0)});
    } else if (kind == "gap") {
      lines.emplace_back(ProjectedGap{offset, paperField<int>(o, "dots", 0)});
    } else {
      // A line with no kind ends here as well, because the missing field was read as an empty
      // text.
      throw UsageError("projected line kind must be text, feed or gap, got " + kind);
    }
  }
  return lines;
}

// The order is left, top, right, bottom: edges, not a width and height. A rectangle 10 wide and 20
// high placed at 5, 0 prints as [5, 0, 15, 20].
json::array paperRectJson(const PaperRect& r) {
  return {r.left, r.top, r.right, r.bottom};
}

// Writes a laid-out paper as nested rows and runs. Each row carries the byte offset it came from,
// the link that lets spans of the ticket's bytes be matched to rows later.
json::object paperGeometryJson(const PaperGeometry& paper) {
  json::array rows;
  for (const PaperRow& row : paper.rows) {
    json::array runs;
    for (const PaperRun& run : row.runs) {
      runs.emplace_back(json::object{{"rect", paperRectJson(run.rect)},
                                     {"text", run.text},
                                     {"charWidth", run.charWidth},
                                     {"bold", run.bold},
                                     {"doubleHeight", run.doubleHeight},
                                     {"doubleWidth", run.doubleWidth},
                                     {"reverse", run.reverse}});
    }
    rows.emplace_back(json::object{{"top", row.top},
                                   {"height", row.height},
                                   {"offset", row.offset},
                                   {"runs", std::move(runs)}});
  }
  // The rows are moved into the result, so the local array must not be used after this point.
  return {{"width", paper.width}, {"height", paper.height}, {"rows", std::move(rows)}};
}

// A geometry in the form paperGeometryJson writes it (runs are not needed
// to frame rows).
PaperGeometry paperGeometryArgument(const json::object& o) {
  // Missing measures become 0, so a caller who only wants to try outlines can give just the rows
  // that matter.
  PaperGeometry paper{.width = paperField<double>(o, "width", 0),
                      .height = paperField<double>(o, "height", 0),
                      .rows = {}};
  // Missing or non-array "rows" give a paper with no rows, while an element inside the array that
  // is not an object throws.
  if (const json::value* rows = o.if_contains("rows"); rows != nullptr && rows->is_array()) {
    for (const json::value& r : rows->get_array()) {
      const json::object& row = paperObjectArgument(r, "row");
      paper.rows.push_back(PaperRow{.top = paperField<double>(row, "top", 0),
                                    .height = paperField<double>(row, "height", 0),
                                    .offset = paperOffsetField(row, "offset", 0),
                                    .runs = {}});
    }
  }
  return paper;
}

// Spans as [start, end] pairs or {"start", "end"} maps.
std::vector<PaperSpan> paperSpansArgument(const json::value& v) {
  // Spans are the entry's main input, so unlike a geometry's "rows" a value that is not an array
  // is an error here and not an empty list.
  if (!v.is_array()) {
    throw UsageError("expected an array of byte spans");
  }
  std::vector<PaperSpan> spans;
  for (const json::value& item : v.get_array()) {
    // Only an array of exactly two is taken as a pair, so [4, 9] is the span from 4 to 9. An array
    // of any other length falls to the object branch and throws there. Both forms may be mixed in
    // one list.
    if (item.is_array() && item.get_array().size() == 2) {
      spans.emplace_back(paperOffsetArgument(item.get_array()[0], 0),
                         paperOffsetArgument(item.get_array()[1], 0));
    } else {
      const json::object& o = paperObjectArgument(item, "span");
      spans.emplace_back(paperOffsetField(o, "start", 0), paperOffsetField(o, "end", 0));
    }
  }
  return spans;
}

TextEditValue paperEditValueArgument(const json::value& v) {
  // Null stands for the default edit value, so a caller can describe a field nobody has typed in
  // yet.
  if (v.is_null()) {
    return {};
  }
  const json::object& o = paperObjectArgument(v, "edit value");
  // The end is read first because it is the fallback for the start. With {"text": "abc",
  // "selectionEnd": 3} both ends are 3, a plain caret after the last letter; with neither given,
  // both are 0.
  const int end = paperField<int>(o, "selectionEnd", 0);
  return TextEditValue{paperField<std::string>(o, "text", ""),
                       paperField<int>(o, "selectionStart", end), end};
}

}  // namespace

void registerPaperEntries(ProbeRegistry& registry) {
  // Gives the width alone, without laying out any lines, so it can be checked apart from the
  // layout entry, which takes a width from the caller.
  registry.addFunction("PaperGeometry.paperWidth", [](double available, int cols) {
    return PaperGeometry::paperWidth(available, cols);
  });
  registry.addFunction("PaperGeometry.layout", [](json::value lines, int cols, double width) {
    return paperGeometryJson(PaperGeometry::layout(paperLinesArgument(lines), cols, width));
  });
  // Accepts what PaperGeometry.layout printed, so the two entries can be chained: lay out the
  // lines, then outline byte spans on the result.
  registry.addFunction("PaperGeometry.outline", [](json::object geometry, json::value spans) {
    json::array out;
    for (const PaperRect& r : paperGeometryArgument(geometry).outline(paperSpansArgument(spans))) {
      out.emplace_back(paperRectJson(r));
    }
    return json::value(std::move(out));
  });
  registry.addFunction("PrintableFilter.formatEditUpdate",
                       [](json::value oldValue, json::value newValue) {
                         // The filter gets the value before the edit and the one proposed, and its
                         // answer is what the field would hold. The selection is printed with the
                         // text because removing characters can also move the caret.
                         const TextEditValue kept = PrintableFilter::formatEditUpdate(
                             paperEditValueArgument(oldValue), paperEditValueArgument(newValue));
                         return json::object{{"text", kept.text},
                                             {"selectionStart", kept.selectionStart},
                                             {"selectionEnd", kept.selectionEnd}};
                       });
}

}  // namespace pdv::probe
