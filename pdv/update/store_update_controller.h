#pragma once
// Updates handed out by an app store. This desktop build updates itself from
// its release manifest (UpdateController) instead, so the store controller
// exists only so that the shared start-up and the update gate work the same
// on every build: its state stays idle, nothing starts its poll, and the
// resume handler the gate calls returns at once.

#include <chrono>
#include <memory>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "base/time/scheduler.h"
#include "core/net/http_client.h"
#include "pdv/update/update_hold.h"

namespace pdv {

enum class StoreUpdatePhase { idle };

struct StoreUpdate {
  StoreUpdatePhase phase = StoreUpdatePhase::idle;
  bool operator==(const StoreUpdate&) const = default;
};

// The store's version look-up. Nothing asks it here; it owns its HTTP client
// until it is closed.
class AppStoreLookup {
 public:
  explicit AppStoreLookup(std::unique_ptr<HttpClient> client) : client_(std::move(client)) {}

  bool isOpen() const { return client_ != nullptr; }
  void close() { client_.reset(); }

 private:
  std::unique_ptr<HttpClient> client_;
};

class StoreUpdateController : public Notifier<StoreUpdate> {
 public:
  static constexpr std::chrono::minutes kPollInterval{30};

  StoreUpdate build(Ref& ref) override;

  // The update gate's handler for the application coming back to the
  // foreground.
  virtual Task<void> onAppResumed() { return ready(); }

  Scheduler::Duration pollInterval() const { return kPollInterval; }
  // Null once the provider is disposed.
  const AppStoreLookup* lookup() const { return lookup_.get(); }
  const UpdateHold* hold() const { return hold_.get(); }

 private:
  std::unique_ptr<AppStoreLookup> lookup_;
  std::unique_ptr<UpdateHold> hold_;
};

// No default: the application binds it at start-up. Unbound, reading it
// fails with StateError "storeUpdateProvider must be overridden with the app
// package".
extern const NotifierProvider<StoreUpdateController> storeUpdateProvider;

}  // namespace pdv
