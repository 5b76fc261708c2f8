#include "tools/standin-server/demo_dispatch.h"

#include <boost/json.hpp>
#include <filesystem>

#include "tools/standin-server/courier_service.h"
#include "tools/standin-server/demo_folder.h"
#include "tools/standin-server/form_calls.h"
#include "tools/standin-server/freight_quote_calls.h"
#include "tools/standin-server/inbox_calls.h"
#include "tools/standin-server/marketplace_calls.h"
#include "tools/standin-server/order_workflow_calls.h"
#include "tools/standin-server/standin_server.h"
#include "tools/standin-server/store_status_calls.h"

namespace pdv::standin {

DemoDispatch installDemoDispatch(StandinServer& server) {
  DemoDispatch dispatch;
  dispatch.orderWorkflow = OrderWorkflowCalls::install(server);
  dispatch.inbox = InboxCalls::install(server);
  dispatch.inbox->loadDemo(std::filesystem::path(pdv::standin::demoFolder()) /
                           "whatsapp-inbox.json");
  dispatch.couriers = CourierService::install(server);
  dispatch.couriers->loadDemo(std::filesystem::path(pdv::standin::demoFolder()) /
                              "courier_service.json");
  installStoreStatusCalls(server);
  dispatch.forms = FormCalls::install(server);
  dispatch.forms->setGeocodeHit(kDemoGeocodedStreet, "São Paulo",
                                boost::json::object{{"lat", kDemoGeocodedLat},
                                                    {"lng", kDemoGeocodedLng},
                                                    {"precision", "rooftop"},
                                                    {"pinnable", true}});
  dispatch.freightQuotes = FreightQuoteCalls::install(server);
  dispatch.marketplace = MarketplaceCalls::install(server);
  dispatch.marketplace->setEvidenceFolder(std::filesystem::path(pdv::standin::demoFolder()) /
                                          "images");
  return dispatch;
}

}  // namespace pdv::standin
