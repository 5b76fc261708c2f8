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
class FormCalls;
class FreightQuoteCalls;
class MarketplaceCalls;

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
  // "geocode-address", which places the demo's known streets (see
  // kDemoGeocodedStreet), and the cancellation reasons. The postal codes of
  // the demo customers' addresses, and kDemoPostalCodes, are served in the
  // public postal-code service's form under FormCalls::kPostalCodePrefix.
  std::shared_ptr<FormCalls> forms;
  // "freight-quote" over the served fees.
  std::shared_ptr<FreightQuoteCalls> freightQuotes;
  // The 99Food delivery-code check and cancellation answers.
  std::shared_ptr<MarketplaceCalls> marketplace;
};

// A street of São Paulo the demo's geocoding places (rooftop precision, a
// little north-west of Cantina Centro), for addresses typed in trials.
inline constexpr const char* kDemoGeocodedStreet = "Rua Augusta";
inline constexpr double kDemoGeocodedLat = -23.5553;
inline constexpr double kDemoGeocodedLng = -46.6622;

// Postal codes of São Paulo the demo's lookup knows besides those of its
// customers' addresses, for addresses typed in trials; the first is the
// street the demo's geocoding places.
struct DemoPostalCode {
  const char* digits;
  const char* street;
  const char* district;
};
inline constexpr DemoPostalCode kDemoPostalCodes[] = {
    {"01305000", kDemoGeocodedStreet, "Consolação"},
    {"01311000", "Avenida Paulista", "Bela Vista"},
    {"04101300", "Rua Vergueiro", "Vila Mariana"},
};

DemoDispatch installDemoDispatch(StandinServer& server);

}  // namespace pdv::standin
