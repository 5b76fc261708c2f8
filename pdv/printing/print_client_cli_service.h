#pragma once

#include <memory>

#include "base/async/task.h"
#include "base/providers/providers.h"

namespace pdv {

// The print-client program as the rest of the application sees it.
class PrintClientCliService {
 public:
  virtual ~PrintClientCliService() = default;
  // Whether the program is installed on this computer; never fails.
  virtual Task<bool> isInstalled() = 0;
};

// Until a detecting implementation is bound, the program counts as not
// installed, so nothing is promised to the server that cannot be printed.
class UndetectedPrintClientCliService : public PrintClientCliService {
 public:
  Task<bool> isInstalled() override { return ready(false); }
};

extern const Provider<std::shared_ptr<PrintClientCliService>> printClientCliServiceProvider;

// Disposed when nothing watches it, so the next watcher detects afresh.
extern const FutureProvider<bool> printClientInstalledProvider;

}  // namespace pdv
