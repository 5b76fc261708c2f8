#pragma once
// The server's side of what the customer, address and cancellation forms
// call: "geocode-address" answered from a table of known addresses,
// "ifood-cancellation-reasons" answered per order, and the postal-code
// service's "/ws/<digits>/json/" answered from a table of codes.

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace pdv::standin {

class StandinServer;

class FormCalls {
 public:
  // Installs the two remote calls; the handlers keep the state alive.
  static std::shared_ptr<FormCalls> install(StandinServer& server);

  // A geocoding of an address whose street and city (compared as sent) are
  // these answers `hit`; any other address gets an empty reply (no hit).
  void setGeocodeHit(const std::string& street, const std::string& city, boost::json::object hit) {
    hits_[street + "|" + city] = std::move(hit);
  }
  // Every geocoding fails with this code (none: answered normally again).
  void failGeocoding(std::optional<std::string> code) { geocodeFailure_ = std::move(code); }

  // The reply data of the order's reasons call (a {"reasons": [...]} object
  // in the normal case); orders without one get {"reasons": []}.
  void setReasonsReply(const std::string& orderId, boost::json::value data) {
    reasons_[orderId] = std::move(data);
  }
  // The order's reasons call fails with this code and message.
  void failReasons(const std::string& orderId, std::string code, std::string message) {
    reasonFailures_[orderId] = {std::move(code), std::move(message)};
  }
  void clearReasonsFailure(const std::string& orderId) { reasonFailures_.erase(orderId); }

  // The postal-code service lives under this prefix: "/ws" itself is the
  // sync socket's path.
  static constexpr const char* kPostalCodePrefix = "/viacep";
  // The base address to give the postal-code client.
  static std::string postalCodeBaseUrl(const StandinServer& server);
  // GET "<prefix>/ws/<cep>/json/" answers `body` with `status` after `delay`.
  static void servePostalCode(StandinServer& server, const std::string& cep,
                              boost::json::value body, unsigned status = 200,
                              std::chrono::milliseconds delay = std::chrono::milliseconds(0));

 private:
  std::map<std::string, boost::json::object> hits_;
  std::optional<std::string> geocodeFailure_;
  std::map<std::string, boost::json::value> reasons_;
  std::map<std::string, std::pair<std::string, std::string>> reasonFailures_;
};

}  // namespace pdv::standin
