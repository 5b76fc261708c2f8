#pragma once
// The server's side of the NFC-e calls: "fiscal-certificate" hands out the
// store's A1 certificate for contingency signing (only the certificates
// set here; none are built in), "fiscal-emit" authorises a note under the
// terminal's number, "fiscal-contingency-build" issues a substitute in
// contingency, and "fiscal-cancel" cancels an issued note. Notes are kept
// by document id, which is the terminal's own id of (store, series,
// number), so the answer replaces the terminal's reservation.

#include <boost/json/object.hpp>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace pdv::standin {

class StandinServer;

class FiscalCalls {
 public:
  // Every server has them (tests replace single calls with handleRpc).
  static std::shared_ptr<FiscalCalls> install(StandinServer& server);

  // The store's certificate as "fiscal-certificate" answers it:
  // {"content_base64", "password"} and, when given, its serial and expiry.
  void setCertificate(const std::string& storeId, std::string contentBase64, std::string password,
                      std::string serial = "", std::string expiresAt = "");
  void removeCertificate(const std::string& storeId);

  // The notes issued so far, by document id.
  const std::map<std::string, boost::json::object>& documents() const { return documents_; }

  // Told of every note "fiscal-emit" or "fiscal-contingency-build" issues:
  // the call's action and event id, and the note as answered (a log of
  // what reached the server outlives the server's own memory).
  using IssuedListener = std::function<void(const std::string& action, const std::string& eventId,
                                            const boost::json::object& document)>;
  void setIssuedListener(IssuedListener listener) { issuedListener_ = std::move(listener); }

 private:
  explicit FiscalCalls(StandinServer& server) : server_(server) {}

  StandinServer& server_;
  std::map<std::string, boost::json::object> certificates_;
  std::map<std::string, boost::json::object> documents_;
  IssuedListener issuedListener_;
};

}  // namespace pdv::standin
