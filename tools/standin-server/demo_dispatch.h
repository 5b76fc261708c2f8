#pragma once
// What the demo store answers without a test setting it up: the handlers
// `standin-server --demo` installs, so a terminal run against it (the run
// script, the end-to-end tests) gets answers to the calls its screens make.
// Tests that need other answers install their own handlers afterwards; the
// latest handler for a name wins.

#include <filesystem>
#include <memory>
#include <optional>

namespace pdv::standin {

class StandinServer;
class OrderWorkflowCalls;
class CourierService;

struct DemoDispatch {
  // Control numbers per store and the manager PINs ("next-control",
  // "pin-verify").
  std::shared_ptr<OrderWorkflowCalls> orderWorkflow;
  // The courier service, with the couriers of the demo folder's
  // courier_service.json on shift when a folder is given.
  std::shared_ptr<CourierService> couriers;
};

DemoDispatch installDemoDispatch(StandinServer& server,
                                 std::optional<std::filesystem::path> demoFolder = std::nullopt);

}  // namespace pdv::standin
