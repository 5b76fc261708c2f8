// pdv-probe: reads records and calls pure rules from the shell, for tests and
// reviewers.
//
//   pdv-probe read TYPE [--from-wire] [--to-wire]   record JSON on stdin
//   pdv-probe totals                                 an order (stored form) on stdin
//   pdv-probe call NAME [ARG_JSON...]
//   pdv-probe money format CENTS | percent BPS | percent-of AMOUNT BPS | from-reais REAIS
//   pdv-probe enum TYPE TEXT
//   pdv-probe geo distance LAT1 LNG1 LAT2 LNG2 | contains ZONE_JSON LAT LNG
//   pdv-probe compose [--wire]                       a catalog fixture and choices on stdin
//   pdv-probe sync --api URL --ws URL --token TOKEN --tenant T --store S --home DIR
//   pdv-probe fiscal-numbering SERIE NEXT            this HOME's terminal, the values it lacks
//   pdv-probe escpos project | sheet highlight|charset [--cols N] [--margin M] [--charset ID]
//   pdv-probe print payload TYPE [--new-items ID,...]  an order (stored form) on stdin
//   pdv-probe print render order|production|table [--cols N] [--profile ID] [--layout FILE]
//       [--text] ...                                 the ticket's bytes in hexadecimal
//   pdv-probe list
//
// Test programs may run it as a fork server instead (see fork_server.h).
//
// Output is one line of compact JSON. Exit status: 0 success; 2 bad usage,
// bad input JSON, a reader failure (message on stderr) or an order that
// cannot be put in its wire form (printed as {"code":…,"message":…}, the
// message also on stderr); 3 another application error, printed the same
// way; 1 anything unexpected.

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/exceptions/app_exception.h"
#include "core/exceptions/order_wire_validation_exception.h"
#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"
#include "tools/probe/fork_server.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitInternal = 1;
constexpr int kExitUsage = 2;
constexpr int kExitAppError = 3;

constexpr const char* kUsage =
    "usage: pdv-probe read TYPE [--from-wire] [--to-wire]\n"
    "       pdv-probe totals\n"
    "       pdv-probe call NAME [ARG_JSON...]\n"
    "       pdv-probe money format CENTS | percent BPS | percent-of AMOUNT BPS | from-reais "
    "REAIS\n"
    "       pdv-probe enum TYPE TEXT\n"
    "       pdv-probe geo distance LAT1 LNG1 LAT2 LNG2 | contains ZONE_JSON LAT LNG\n"
    "       pdv-probe compose [--wire]\n"
    "       pdv-probe sync --api URL --ws URL --token TOKEN --tenant T --store S --home DIR\n"
    "       pdv-probe fiscal-numbering SERIE NEXT\n"
    "       pdv-probe escpos project | sheet highlight|charset [--cols N] [--margin M] "
    "[--charset ID]\n"
    "       pdv-probe print payload TYPE [--new-items ID,...]\n"
    "       pdv-probe print render order|production|table [--cols N] [--profile ID] "
    "[--layout FILE] [--text]\n"
    "       pdv-probe list\n";

void printJson(const boost::json::value& value) {
  std::cout << toJsonText(value) << '\n';
}

boost::json::object readStdinObject(const std::string& what) {
  const std::string input{std::istreambuf_iterator<char>(std::cin),
                          std::istreambuf_iterator<char>()};
  const boost::json::value json = parseJsonText(input);
  if (!json.is_object()) {
    throw JsonFormatError(what + ": expected a JSON object");
  }
  return json.get_object();
}

void printAppError(const AppException& e) {
  boost::json::object out;
  out["code"] = e.code();
  out["message"] = e.message();
  printJson(out);
}

int readRecord(const ProbeRegistry& registry, const std::vector<std::string>& args) {
  if (args.empty()) {
    throw UsageError("read: missing TYPE");
  }
  const RecordCodec* codec = registry.findRecord(args[0]);
  if (codec == nullptr) {
    throw UsageError("read: unknown record type " + args[0]);
  }
  bool fromWire = false;
  bool toWire = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--from-wire") {
      fromWire = true;
    } else if (args[i] == "--to-wire") {
      toWire = true;
    } else {
      throw UsageError("read: unknown option " + args[i]);
    }
  }
  if ((fromWire && !codec->readWire) || (toWire && !codec->writeWire)) {
    throw UsageError("read: " + args[0] + " has no wire form");
  }
  const boost::json::object json = readStdinObject(args[0]);
  const std::any record = (fromWire ? codec->readWire : codec->read)(json);
  printJson((toWire ? codec->writeWire : codec->write)(record));
  return kExitOk;
}

boost::json::value callRule(const ProbeRegistry& registry, const std::string& name,
                            const std::vector<std::string>& rawArgs) {
  const CallEntry* entry = registry.findCall(name);
  if (entry == nullptr) {
    throw UsageError("call: unknown rule " + name);
  }
  const std::size_t required = entry->requiredArity.value_or(entry->arity);
  if (rawArgs.size() < required || rawArgs.size() > entry->arity) {
    const std::string count =
        required == entry->arity ? std::to_string(entry->arity)
                                 : std::to_string(required) + " to " + std::to_string(entry->arity);
    throw UsageError("call: " + name + " takes " + count + " argument(s), got " +
                     std::to_string(rawArgs.size()));
  }
  std::vector<boost::json::value> args;
  for (std::size_t i = 0; i < rawArgs.size(); ++i) {
    try {
      args.push_back(parseJsonText(rawArgs[i]));
    } catch (const JsonFormatError& e) {
      throw UsageError("argument " + std::to_string(i + 1) + " is not JSON: " + rawArgs[i]);
    }
  }
  args.resize(entry->arity, nullptr);
  return entry->invoke(args);
}

int call(const ProbeRegistry& registry, const std::vector<std::string>& args) {
  if (args.empty()) {
    throw UsageError("call: missing NAME");
  }
  printJson(callRule(registry, args[0], {args.begin() + 1, args.end()}));
  return kExitOk;
}

int money(const ProbeRegistry& registry, const std::vector<std::string>& args) {
  if (args.empty()) {
    throw UsageError("money: missing operation");
  }
  const std::string& op = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  std::string rule;
  if (op == "format") {
    rule = "CurrencyUtils.format";
  } else if (op == "percent") {
    rule = "CurrencyUtils.formatPercentBps";
  } else if (op == "percent-of") {
    rule = "percentOf";
  } else if (op == "from-reais") {
    rule = "centsFromReais";
  } else {
    throw UsageError("money: unknown operation " + op);
  }
  printJson(callRule(registry, rule, rest));
  return kExitOk;
}

// Reads an order in stored form, recomputes its money totals and prints the
// stored form again.
int totals(const ProbeRegistry& registry, const std::vector<std::string>& args) {
  if (!args.empty()) {
    throw UsageError("totals: takes no arguments, the order comes on stdin");
  }
  const CallEntry* entry = registry.findCall("recalculateOrderTotals");
  if (entry == nullptr) {
    throw UsageError("totals: no order rules registered");
  }
  printJson(entry->invoke({readStdinObject("OrderModel")}));
  return kExitOk;
}

int enumLookup(const ProbeRegistry& registry, const std::vector<std::string>& args) {
  if (args.size() != 2) {
    throw UsageError("enum: expected TYPE TEXT");
  }
  const EnumLookup* lookup = registry.findEnum(args[0]);
  if (lookup == nullptr) {
    throw UsageError("enum: unknown enumeration " + args[0]);
  }
  printJson((*lookup)(args[1]));
  return kExitOk;
}

int list(const ProbeRegistry& registry) {
  boost::json::object out;
  const auto toArray = [](const std::vector<std::string>& names) {
    boost::json::array a;
    for (const auto& n : names) {
      a.emplace_back(boost::json::string(n));
    }
    return a;
  };
  out["records"] = toArray(registry.recordNames());
  out["calls"] = toArray(registry.callNames());
  out["enums"] = toArray(registry.enumNames());
  printJson(out);
  return kExitOk;
}

int run(const std::vector<std::string>& argv) {
  ProbeRegistry registry;
  registerAllProbeEntries(registry);
  try {
    if (argv.empty()) {
      throw UsageError("missing verb");
    }
    const std::string& verb = argv[0];
    const std::vector<std::string> args(argv.begin() + 1, argv.end());
    if (verb == "read") {
      return readRecord(registry, args);
    }
    if (verb == "totals") {
      return totals(registry, args);
    }
    if (verb == "call") {
      return call(registry, args);
    }
    if (verb == "money") {
      return money(registry, args);
    }
    if (verb == "enum") {
      return enumLookup(registry, args);
    }
    if (verb == "geo") {
      return runGeoVerb(args);
    }
    if (verb == "compose") {
      return runComposeVerb(args);
    }
    if (verb == "sync") {
      return runSyncVerb(args);
    }
    if (verb == "fiscal-numbering") {
      return runFiscalNumberingVerb(args);
    }
    if (verb == "escpos") {
      return runEscPosVerb(args);
    }
    if (verb == "print") {
      return runPrintVerb(args);
    }
    if (verb == "list") {
      return list(registry);
    }
    throw UsageError("unknown verb " + verb);
  } catch (const UsageError& e) {
    std::cerr << "pdv-probe: " << e.what() << '\n' << kUsage;
    return kExitUsage;
  } catch (const JsonFormatError& e) {
    std::cerr << e.what() << '\n';
    return kExitUsage;
  } catch (const OrderWireValidationException& e) {
    // The order itself is unfit to send: bad input, like a reader failure.
    printAppError(e);
    std::cerr << e.message() << '\n';
    return kExitUsage;
  } catch (const AppException& e) {
    printAppError(e);
    std::cerr << e.what() << '\n';
    return kExitAppError;
  } catch (const std::exception& e) {
    std::cerr << "pdv-probe: unexpected error: " << e.what() << '\n';
    return kExitInternal;
  }
}

}  // namespace

}  // namespace pdv::probe

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C");
  // Standard output carries the answer alone: what the application's code
  // logs on the way goes to standard error.
  auto& sinks = spdlog::default_logger()->sinks();
  sinks.clear();
  sinks.push_back(std::make_shared<spdlog::sinks::stderr_sink_mt>());
  if (const char* forkServer = std::getenv("PDV_PROBE_FORK_SERVER");
      argc == 1 && forkServer != nullptr && std::string_view(forkServer) == "1") {
    return pdv::probe::serveForks(&pdv::probe::run, STDIN_FILENO, STDOUT_FILENO);
  }
  return pdv::probe::run(std::vector<std::string>(argv + 1, argv + argc));
}
