#pragma once
// What the demo store answers without a test setting it up: the handlers
// `standin-server --demo` installs, so a terminal run against it (the run
// script, the end-to-end tests) gets answers to the calls its screens make.
// Tests that need other answers install their own handlers afterwards; the
// latest handler for a name wins.

#include <memory>

namespace pdv::standin {

class StandinServer;
class OrderWorkflowCalls;
class InboxCalls;
class CourierService;

// The demo stores' legs are opened and closed through "set-store-status"
// (store_status_calls.h).
struct DemoDispatch {
  // Control numbers per store and the manager PINs ("next-control",
  // "pin-verify").
  std::shared_ptr<OrderWorkflowCalls> orderWorkflow;
  // The WhatsApp inbox with the demo conversations (demo/whatsapp-inbox.json).
  std::shared_ptr<InboxCalls> inbox;
  // The courier service, with the couriers of demo/courier_service.json on
  // shift.
  std::shared_ptr<CourierService> couriers;
};

DemoDispatch installDemoDispatch(StandinServer& server);

}  // namespace pdv::standin
