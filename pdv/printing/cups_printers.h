#pragma once
// The queue names CUPS knows, for the printer edit dialog's choice of a
// "USB" printer. Asked of the platform's lpstat.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "base/time/scheduler.h"

namespace pdv {

class CupsPrinters {
 public:
  // A hung lpstat (an unreachable CUPS server) is killed after this.
  static constexpr std::chrono::milliseconds kListLimit{10'000};

  // Without a scheduler the limit runs on GLib's clock.
  explicit CupsPrinters(std::shared_ptr<Scheduler> scheduler = nullptr);

  // "lpstat -a" with LC_ALL=C; empty on any failure (a failure to start is
  // logged "Listing CUPS printers failed"). Never throws.
  Task<std::vector<std::string>> list();

  // Queue names in the order they first appear: the first word of each
  // line, without lpstat's own messages, instance names ("/"), words with
  // "#" or ending in ":".
  static std::vector<std::string> parseDestinations(std::string_view text);

 private:
  std::shared_ptr<Scheduler> scheduler_;
};

extern const Provider<std::shared_ptr<CupsPrinters>> cupsPrintersProvider;

}  // namespace pdv
