#pragma once
// The server's side of the marketplace answers the terminal relays: the
// check of a 99Food customer's delivery code ("food99-verify-delivery-code")
// and the answer to a 99Food cancellation request ("food99-cancel-apply").
// The marketplace's own codes come back as they would from the relay:
// "food99_errno_12040" for a wrong code, "food99_already_completed" once the
// order was completed. The iFood dispute answers ("ifood-dispute-accept",
// "ifood-dispute-reject", "ifood-dispute-alternative") are taken once per
// dispute; "ifood-dispute-images" hands over the evidence pictures found by
// the URL's file name in the evidence folder, as Base64.

#include <boost/json/object.hpp>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace pdv::standin {

class StandinServer;

class MarketplaceCalls {
 public:
  static std::shared_ptr<MarketplaceCalls> install(StandinServer& server);

  // The code the customer of a 99Food order holds; an order without one is
  // unknown to the marketplace.
  void setFood99DeliveryCode(const std::string& orderId, const std::string& code) {
    codes_[orderId] = code;
  }
  bool food99Completed(const std::string& orderId) const { return completed_.contains(orderId); }
  // The answers given to cancellation requests, by order id.
  const std::map<std::string, bool>& cancelApplyAnswers() const { return answers_; }

  // Where the evidence pictures are looked up by the URL's last segment. A
  // URL whose name holds "corrupt" gets text that is not Base64; any other
  // unknown name gets the error "not_found".
  void setEvidenceFolder(std::filesystem::path folder) { evidence_ = std::move(folder); }
  // The answers given to disputes, by dispute id: the call's name and its
  // parameters.
  const std::map<std::string, std::pair<std::string, boost::json::object>>& disputeAnswers() const {
    return disputes_;
  }
  int evidenceCalls() const { return evidenceCalls_; }

 private:
  std::filesystem::path evidence_;
  std::map<std::string, std::pair<std::string, boost::json::object>> disputes_;
  int evidenceCalls_ = 0;
  std::map<std::string, std::string> codes_;
  std::set<std::string> completed_;
  std::map<std::string, bool> answers_;
};

}  // namespace pdv::standin
