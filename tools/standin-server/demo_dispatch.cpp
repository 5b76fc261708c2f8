/*
 * Installs the demo's call handlers on a server and fills them with fixture data: conversations,
 * couriers, one geocoded street, postal codes and a picture folder. The postal codes are worked
 * out from the customer rows the server holds at that moment, so those rows have to be set first.
 * The handler objects are gathered in the returned DemoDispatch, through which a caller can adjust
 * them afterwards; the store status calls are installed without keeping a handle.
 */
#include "tools/standin-server/demo_dispatch.h"

#include <boost/json.hpp>
#include <filesystem>
#include <set>
#include <string>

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

namespace {

// Expects eight bare digits and puts the hyphen in itself: "01305000" is served with the "cep"
// text "01305-000". Fewer than five digits would make substr throw, so callers check the length or
// pass fixed codes.
void servePostalCode(StandinServer& server, const std::string& digits, const std::string& street,
                     const std::string& district, const std::string& city,
                     const std::string& state) {
  FormCalls::servePostalCode(
      server, digits,
      boost::json::object{{"cep", digits.substr(0, 5) + "-" + digits.substr(5)},
                          {"logradouro", street},
                          {"complemento", ""},
                          {"bairro", district},
                          {"localidade", city},
                          {"uf", state}});
}

// The public postal-code service, in its own form, for the postal codes of
// the demo customers' addresses, then for a few streets of the city with no
// customer yet (kDemoPostalCodes), to type in trials. A code names one
// street: where two demo addresses share one, the first listed answers.
void servePostalCodesOfTheDemo(StandinServer& server) {
  // Shared by both loops, so a customer's address also takes precedence over an entry of
  // kDemoPostalCodes with the same code.
  std::set<std::string> served;
  for (const boost::json::value& row : server.rows(ResourceType::customers)) {
    const boost::json::value* addresses =
        row.is_object() ? row.as_object().if_contains("addresses") : nullptr;
    if (addresses == nullptr || !addresses->is_array()) {
      continue;
    }
    for (const boost::json::value& entry : addresses->as_array()) {
      if (!entry.is_object()) {
        continue;
      }
      const boost::json::object& address = entry.as_object();
      std::string digits;
      // Keeps the digits only, so "01305-000" and "01305000" count as the same code.
      for (char c : jsonText(address, "zipcode")) {
        if (c >= '0' && c <= '9') {
          digits += c;
        }
      }
      // The length is tested before the insert, so a missing or malformed code is skipped without
      // being recorded as served.
      if (digits.size() != 8 || !served.insert(digits).second) {
        continue;
      }
      servePostalCode(server, digits, jsonText(address, "street"),
                      jsonText(address, "neighborhood"), jsonText(address, "city"),
                      jsonText(address, "state"));
    }
  }
  for (const DemoPostalCode& code : kDemoPostalCodes) {
    if (served.insert(code.digits).second) {
      // The table's entries carry no city or state, so both are supplied here.
      servePostalCode(server, code.digits, code.street, code.district, "São Paulo", "SP");
    }
  }
}

}  // namespace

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
  // Reads the customer rows once; customers added later get no postal code from this.
  servePostalCodesOfTheDemo(server);
  dispatch.freightQuotes = FreightQuoteCalls::install(server);
  dispatch.marketplace = MarketplaceCalls::install(server);
  dispatch.marketplace->setEvidenceFolder(std::filesystem::path(pdv::standin::demoFolder()) /
                                          "images");
  return dispatch;
}

}  // namespace pdv::standin
