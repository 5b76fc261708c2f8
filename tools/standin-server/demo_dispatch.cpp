#include "tools/standin-server/demo_dispatch.h"

#include "tools/standin-server/courier_service.h"
#include "tools/standin-server/order_workflow_calls.h"
#include "tools/standin-server/standin_server.h"

namespace pdv::standin {

DemoDispatch installDemoDispatch(StandinServer& server,
                                 std::optional<std::filesystem::path> demoFolder) {
  DemoDispatch dispatch;
  dispatch.orderWorkflow = OrderWorkflowCalls::install(server);
  dispatch.couriers = CourierService::install(server);
  if (demoFolder) {
    dispatch.couriers->loadDemo(*demoFolder / "courier_service.json");
  }
  return dispatch;
}

}  // namespace pdv::standin
