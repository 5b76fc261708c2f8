// The ticket layouts' rules (the layout document's resolved blocks, the
// shared sections, the customer copy's rows, the table bill's names) and
// `pdv-probe print render`, which prints a whole ticket:
//
//   pdv-probe print render order|production|table [--cols N] [--profile ID]
//       [--charset ID] [--margin M] [--layout FILE] [--style FILE]
//       [--header FILE] [--sector TEXT] [--new-items ID,...]
//       [--now 2024-03-05T22:40:00Z] [--text]   < stored order (a table bill map for table)
//
// prints the ticket's bytes in hexadecimal, or with --text the lines the
// bytes print. Times are local to TZ; the print stamp is --now, else the
// clock.

#include <boost/json.hpp>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "base/encoding/hex.h"
#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"
#include "core/models/json/record_reader.h"
#include "core/printing/bluetooth_print_formatter.h"
#include "core/printing/comanda_layout.h"
#include "core/printing/escpos_projection.h"
#include "core/printing/kitchen_ticket.h"
#include "core/printing/order_receipt.h"
#include "core/printing/printer_model_profile.h"
#include "core/printing/table_receipt.h"
#include "core/utils/local_time_zone.h"
#include "core/utils/text_utils.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_block_settings.h"
#include "tools/probe/probe_record_args.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

namespace json = boost::json;

// Writes the resolved blocks under fixed keys, one for each block. A block added to OrderBlocks
// stays invisible to the probe until it is listed here too.
json::object orderBlocksJson(const OrderBlocks& b) {
  return {{"storeHeader", blockSettingsJson(b.storeHeader)},
          {"control", blockSettingsJson(b.control)},
          {"title", blockSettingsJson(b.title)},
          {"person", blockSettingsJson(b.person)},
          {"schedule", blockSettingsJson(b.schedule)},
          {"attendant", blockSettingsJson(b.attendant)},
          {"customer", blockSettingsJson(b.customer)},
          {"address", blockSettingsJson(b.address)},
          {"delivery", blockSettingsJson(b.delivery)},
          {"orderNote", blockSettingsJson(b.orderNote)},
          {"items", blockSettingsJson(b.items)},
          {"parts", blockSettingsJson(b.parts)},
          {"modifiers", blockSettingsJson(b.modifiers)},
          {"itemNote", blockSettingsJson(b.itemNote)},
          {"values", blockSettingsJson(b.values)},
          {"total", blockSettingsJson(b.total)},
          {"payments", blockSettingsJson(b.payments)},
          {"message", blockSettingsJson(b.message)},
          {"footer", blockSettingsJson(b.footer)}};
}

// The production ticket's counterpart, with a smaller set: it has no blocks for address, values,
// total or payments, and its top block is called header, not storeHeader.
json::object kitchenBlocksJson(const KitchenBlocks& b) {
  return {
      {"header", blockSettingsJson(b.header)},       {"control", blockSettingsJson(b.control)},
      {"title", blockSettingsJson(b.title)},         {"schedule", blockSettingsJson(b.schedule)},
      {"customer", blockSettingsJson(b.customer)},   {"orderNote", blockSettingsJson(b.orderNote)},
      {"items", blockSettingsJson(b.items)},         {"parts", blockSettingsJson(b.parts)},
      {"modifiers", blockSettingsJson(b.modifiers)}, {"itemNote", blockSettingsJson(b.itemNote)},
      {"footer", blockSettingsJson(b.footer)}};
}

// The control block of a via ("production", else the customer copy).
BlockSettings controlOf(const json::value& layout, const std::optional<std::string>& via) {
  // An absent via compares unequal to the production one, so it falls to the customer copy without
  // a separate check. Only the kitchen layout takes a column count, and it is given 32 here.
  return via == ComandaLayout::kProductionVia ? ComandaLayout::kitchen(layout, 32).control
                                              : ComandaLayout::order(layout).control;
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new kind. The single case leaves through the last return, which also serves a value outside the
// enumeration.
std::string_view groupKindName(TicketGroupKind kind) {
  switch (kind) {
    case TicketGroupKind::combo:
      return "combo";
    case TicketGroupKind::divider:
      return "divider";
    case TicketGroupKind::single:
      break;
  }
  return "single";
}

// The order lines of a list as one divided item.
TicketItemGroup flavourGroupArg(const std::vector<OrderItem>& lines) {
  TicketItemGroup group{.kind = TicketGroupKind::divider, .lines = {}};
  for (const OrderItem& line : lines) {
    // The group stores pointers into the caller's vector and owns no lines. The vector must
    // outlive the group and must not grow meanwhile, or the pointers dangle.
    group.lines.push_back(&line);
  }
  return group;
}

// Each entry rebuilds its models from the JSON it is given and calls one rule, so a rule can be
// tried without printing a ticket.
void registerTicketRules(ProbeRegistry& registry) {
  registry.addFunction("ComandaLayout.order", [](json::value layout) {
    return json::value(orderBlocksJson(ComandaLayout::order(layout)));
  });
  registry.addFunction("ComandaLayout.kitchen", [](json::value layout, int cols) {
    return json::value(kitchenBlocksJson(ComandaLayout::kitchen(layout, cols)));
  });
  registry.addFunction("ComandaLayout.compactFont", [](json::value layout, std::string via) {
    return ComandaLayout::compactFont(layout, via);
  });
  registry.addFunction("TicketLayout.isPlace", [](json::object order) {
    return TicketLayout::isPlace(OrderModel::fromJson(order));
  });
  registry.addFunction("TicketLayout.typeLabel", [](json::object order) {
    return TicketLayout::typeLabel(OrderModel::fromJson(order));
  });
  // The order, the layout document and the via whose control block decides.
  registry.addFunction("TicketLayout.heroText", [](json::object order, json::value layout,
                                                   std::optional<std::string> via) {
    return TicketLayout::heroText(OrderModel::fromJson(order), controlOf(layout, via));
  });
  // Only the order has to be given. With the via left out, controlOf picks the customer copy's
  // control block; the same holds for typeLine below.
  registry.setRequiredArity("TicketLayout.heroText", 1);
  registry.addFunction("TicketLayout.typeLine", [](json::object order, json::value layout,
                                                   std::optional<std::string> via) {
    return TicketLayout::typeLine(OrderModel::fromJson(order), controlOf(layout, via));
  });
  registry.setRequiredArity("TicketLayout.typeLine", 1);
  // The groups of an order's lines, each as its kind and its line ids.
  registry.addFunction("TicketLayout.group", [](json::value lines) {
    // Kept in a named vector because the groups refer to its lines by pointer, and the ids are
    // read through those pointers below.
    const std::vector<OrderItem> items = recordsArg<OrderItem>(lines);
    json::array out;
    for (const TicketItemGroup& group : TicketLayout::group(items)) {
      json::array ids;
      for (const OrderItem* line : group.lines) {
        ids.emplace_back(line->id);
      }
      // The ids are moved into the group's object; the array is declared inside the loop, so the
      // next group starts with an empty one.
      out.push_back(json::object{{"kind", groupKindName(group.kind)}, {"lines", std::move(ids)}});
    }
    return json::value(std::move(out));
  });
  registry.addFunction("TicketLayout.qty", [](json::object line) {
    return TicketLayout::qty(OrderItem::fromJson(line));
  });
  registry.addFunction("TicketLayout.flavorCount", [](json::value lines) {
    // The named vector keeps the lines alive while the group made from it is in use. All lines go
    // into one divider group, without asking TicketLayout::group whether they belong together.
    const std::vector<OrderItem> items = recordsArg<OrderItem>(lines);
    return TicketLayout::flavorCount(flavourGroupArg(items));
  });
  registry.addFunction("TicketLayout.dividerLabel", [](json::value lines) {
    const std::vector<OrderItem> items = recordsArg<OrderItem>(lines);
    return TicketLayout::dividerLabel(flavourGroupArg(items));
  });
  registry.addFunction("OrderReceipt.leavesTheStore", [](json::object order) {
    return OrderReceipt::leavesTheStore(OrderModel::fromJson(order));
  });
  registry.addFunction("OrderReceipt.paymentDiscountLabel", [](json::object order) {
    return OrderReceipt::paymentDiscountLabel(OrderModel::fromJson(order));
  });
  // Every money row above the total: [label, amount text].
  registry.addFunction("OrderReceipt.valueRows", [](json::object order) {
    json::array out;
    for (const OrderReceipt::ValueRow& row :
         OrderReceipt::valueRowsOf(OrderModel::fromJson(order))) {
      out.push_back(json::array{json::string(row.label), json::string(row.amount)});
    }
    return json::value(std::move(out));
  });
  registry.addFunction("TableReceipt.personName", [](json::object order) {
    return TableReceipt::personName(OrderModel::fromJson(order));
  });
  registry.addFunction("KitchenTicket.groupCountText", [](std::int64_t count) {
    // A negative count is raised to 0 before the cast, since -1 as an unsigned size would become a
    // huge number.
    return KitchenTicket::groupCountText(
        static_cast<std::size_t>(std::max<std::int64_t>(count, 0)));
  });
  registry.addFunction("BluetoothPrintFormatter.feedLines", [](std::optional<json::object> style) {
    if (!style) {
      // No style is passed on as a null pointer, which is a different call from passing a style
      // read from an empty object.
      return static_cast<std::int64_t>(BluetoothPrintFormatter::feedLines(nullptr));
    }
    const PrinterStyle read = PrinterStyle::fromJson(*style);
    // The pointer refers to a local style, which lives until the call has returned.
    return static_cast<std::int64_t>(BluetoothPrintFormatter::feedLines(&read));
  });
}

// Reads the whole file and parses it as JSON of any kind, since a layout is not required to be an
// object here. The option's name is passed along only to make the error say which file was meant.
json::value renderFileJson(const std::string& path, const std::string& option) {
  // Binary mode keeps the bytes as they are on disk, with no translation of line ends.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw UsageError("print render: " + option + " cannot read " + path);
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return parseJsonText(text);
}

// For the options whose readers need an object, --style and --header: an array, a number or null
// is refused here with the option and the path in the message.
json::object renderFileObject(const std::string& path, const std::string& option) {
  json::value value = renderFileJson(path, option);
  if (!value.is_object()) {
    throw UsageError("print render: " + option + " expects a JSON object in " + path);
  }
  // The value is local and about to go away, so its object is moved out rather than copied.
  return std::move(value.get_object());
}

// The value is checked as 64-bit and narrowed only afterwards, so the limit given by the caller
// must itself fit an int. Both ends are allowed: with a limit of 1000, 0 and 1000 pass while -1
// and 1001 throw.
int renderNumber(const std::string& text, const std::string& option, std::int64_t limit) {
  const std::optional<std::int64_t> value = parseDecimalInt64(text);
  if (!value || *value < 0 || *value > limit) {
    throw UsageError("print render: " + option + " expects a whole number, got " + text);
  }
  return static_cast<int>(*value);
}

}  // namespace

// The rules above have internal linkage; this function is what makes them reachable from outside.
void registerTicketLayoutEntries(ProbeRegistry& registry) {
  registerTicketRules(registry);
}

// Works in three steps: read the options, read the stored order or table bill from standard input,
// then render and print. The options come first, so a wrong one fails before the input is waited
// for. Nothing is written to standard output until the receipt is rendered, so a failure up to
// then leaves no partial ticket there.
int runPrintRenderVerb(const std::vector<std::string>& args) {
  if (args.empty() || (args[0] != "order" && args[0] != "production" && args[0] != "table")) {
    throw UsageError("print render: expected order, production or table");
  }
  const std::string& kind = args[0];
  TicketPrinter printer;
  // Stays empty until an option sets it, which lets --profile see whether a width was already
  // chosen.
  std::optional<int> cols;
  ReceiptHeader header;
  std::optional<std::string> sector;
  std::set<std::string> newItems;
  bool text = false;
  UtcTime now = deviceNowUtc();
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& option = args[i];
    // The only option without a value, so it is handled before the check that a value follows. In
    // the last position it would otherwise be refused.
    if (option == "--text") {
      text = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      throw UsageError("print render: " + option + " needs a value");
    }
    // Takes the next argument whatever it looks like and steps over it, so a value that starts
    // with dashes is not read as an option.
    const std::string& value = args[++i];
    if (option == "--cols") {
      cols = renderNumber(value, option, 1000);
    } else if (option == "--profile") {
      const PrinterModelProfile* profile = printerModelById(value);
      if (profile == nullptr) {
        throw UsageError("print render: unknown printer model " + value);
      }
      // An explicit --cols wins in either order: if it came earlier, value_or keeps it, and if it
      // comes later, it overwrites the profile's width. With --cols 40 and a 48-column profile the
      // result is 40 both ways. Of two profiles without --cols, the first one's width stays.
      cols = cols.value_or(profile->columns);
    } else if (option == "--charset") {
      // Only the address is kept, so the charset has to exist until the receipt is rendered.
      printer.charset = &PrinterCharset::fromId(value);
    } else if (option == "--margin") {
      printer.leftMargin = renderNumber(value, option, 1000);
    } else if (option == "--layout") {
      printer.layout = renderFileJson(value, option);
    } else if (option == "--style") {
      printer.style = PrinterStyle::fromJson(renderFileObject(value, option));
    } else if (option == "--header") {
      // The object gets a name so that it stays alive while the reader works on it. The four
      // header fields are read as optional, and other keys in the file are not looked at.
      const json::object object = renderFileObject(value, option);
      const RecordReader reader(object, "ReceiptHeader");
      header = ReceiptHeader{.storeName = reader.optText("storeName"),
                             .cnpj = reader.optText("cnpj"),
                             .whatsapp = reader.optText("whatsapp"),
                             .userName = reader.optText("userName")};
    } else if (option == "--sector") {
      sector = value;
    } else if (option == "--new-items") {
      std::stringstream list(value);
      // Splits at the commas and drops empty pieces, and the set removes repeats: "a,,b,a" gives a
      // and b. Spaces are kept as part of an id.
      for (std::string id; std::getline(list, id, ',');) {
        if (!id.empty()) {
          newItems.insert(id);
        }
      }
    } else if (option == "--now") {
      // The text is wrapped in a record of one field so that it is read by the same date reader as
      // stored records, not by a second parser.
      now = RecordReader(json::object{{"now", value}}, "print render").dateTime("now");
    } else {
      throw UsageError("print render: unknown option " + option);
    }
  }
  // Settled only after the loop, when both --cols and --profile have been seen. Without either,
  // the width is 32 columns.
  printer.cols = cols.value_or(32);
  // The clock is fixed to one instant, so with --now, the same options, the same input and the
  // same time zone, the print stamp does not change between runs.
  printer.clock = TicketClock::fixed(localTimeZone(), now);
  // Reads to the end of the input, so when typed at a terminal the command waits until the input
  // is closed.
  const std::string input{std::istreambuf_iterator<char>(std::cin),
                          std::istreambuf_iterator<char>()};
  const json::value stored = parseJsonText(input);
  // Checked before get_object() is used below, so that a list or plain value gets a message naming
  // this command.
  if (!stored.is_object()) {
    throw JsonFormatError("print render: expected a JSON object on stdin");
  }
  RenderedReceipt receipt;
  if (kind == "table") {
    receipt = BluetoothPrintFormatter::renderTableBill(
        TableBill::fromPrintJson(stored.get_object()), header, printer);
  } else if (kind == "production") {
    // Only this kind uses the sector and the new item ids. For the other two, --sector and
    // --new-items are accepted but have no effect.
    receipt = BluetoothPrintFormatter::renderProductionTicket(
        OrderModel::fromJson(stored.get_object()), header, printer, sector, newItems);
  } else {
    receipt = BluetoothPrintFormatter::renderOrderTicket(OrderModel::fromJson(stored.get_object()),
                                                         header, printer);
  }
  // The hexadecimal form is the default and shows the full byte stream, commands included, on one
  // line.
  if (!text) {
    std::cout << toHex(receipt.bytes) << '\n';
    return 0;
  }
  // The text is recovered from the rendered bytes, not from the order, so it shows what those
  // bytes say. Projected lines that are not text are skipped and leave no blank line behind.
  for (const ProjectedLine& line : EscPosProjection::parse(receipt.bytes)) {
    if (const auto* printed = std::get_if<ProjectedText>(&line)) {
      std::cout << projectedText(*printed) << '\n';
    }
  }
  return 0;
}

}  // namespace pdv::probe
