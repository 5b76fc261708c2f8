/*
 * Finds CUPS queue names by running lpstat under a time limit and parsing what it prints. list()
 * turns a failed run into an empty list and gives the standard output of a good one to
 * parseDestinations, which needs no process or instance. The scheduler is the only state and times
 * each run.
 */
#include "pdv/printing/cups_printers.h"

#include <algorithm>
#include <exception>

#include "base/time/glib_scheduler.h"
#include "core/logging/logger.h"
#include "core/providers/time_providers.h"
#include "core/utils/text_utils.h"
#include "pdv/printing/program_run.h"

namespace pdv {

namespace {

bool isCupsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

}  // namespace

CupsPrinters::CupsPrinters(std::shared_ptr<Scheduler> scheduler)
    : scheduler_(scheduler ? std::move(scheduler) : std::make_shared<GlibScheduler>()) {}

std::vector<std::string> CupsPrinters::parseDestinations(std::string_view text) {
  std::vector<std::string> names;
  while (!text.empty()) {
    // Any line terminator: "\n", "\r\n" or a lone "\r".
    const std::size_t end = text.find_first_of("\r\n");
    // Without a terminator, end is npos: the rest is the last line and the next statement empties
    // text. In "\r\n" the "\n" leaves an empty line, skipped below.
    std::string_view line = trimUnicodeSpace(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.starts_with("lpstat:")) {
      continue;
    }
    const std::size_t wordEnd = std::find_if(line.begin(), line.end(), isCupsSpace) - line.begin();
    const std::string_view word = line.substr(0, wordEnd);
    // A word like "bar/duplex" is dropped whole, not shortened to "bar".
    if (word.ends_with(':') || word.find_first_of("/#") != std::string_view::npos) {
      continue;
    }
    if (std::find(names.begin(), names.end(), word) == names.end()) {
      names.emplace_back(word);
    }
  }
  return names;
}

Task<std::vector<std::string>> CupsPrinters::list() {
  ProgramOutput output;
  try {
    // The C locale keeps lpstat's messages independent of the user's language.
    Task<ProgramOutput> running =
        runProgram({"lpstat", "-a"}, kListLimit, scheduler_, ProgramEnvironment{{"LC_ALL", "C"}});
    output = co_await std::move(running);
  } catch (const std::exception& error) {
    createLogger("CupsPrinters")->warn("Listing CUPS printers failed: {}", error.what());
    co_return std::vector<std::string>{};
  }
  if (output.timedOut()) {
    createLogger("CupsPrinters")->warn("Listing CUPS printers failed: lpstat did not answer");
    co_return std::vector<std::string>{};
  }
  // exitCode is dereferenced unchecked, so the timeout return must stay above. A nonzero exit
  // gives an empty list without a log entry.
  if (*output.exitCode != 0) {
    co_return std::vector<std::string>{};
  }
  co_return parseDestinations(output.standardOutput);
}

const Provider<std::shared_ptr<CupsPrinters>> cupsPrintersProvider{
    "cupsPrintersProvider",
    [](Ref& ref) { return std::make_shared<CupsPrinters>(ref.read(schedulerProvider)); }};

}  // namespace pdv
