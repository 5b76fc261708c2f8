#pragma once
// The courier client against the stand-in server's courier service, on the
// sync tests' harness: one VirtualTime drives the server's late answers and
// the client's time limits, and moves only while the loop is quiet.

#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/net/soup_http_stream_client.h"
#include "pdv/couriers/http_courier_app_service.h"
#include "tests/core/sync/sync_test_harness.h"
#include "tools/standin-server/courier_service.h"

namespace pdv::test {

// The platform's client, noting every address as it leaves: the server
// sees paths only after libsoup decoded them.
class AddressNotingStreamClient final : public HttpStreamClient {
 public:
  AddressNotingStreamClient(std::shared_ptr<HttpStreamClient> inner, std::vector<std::string>& urls)
      : inner_(std::move(inner)), urls_(urls) {}

  Task<std::unique_ptr<HttpResponseStream>> open(HttpRequest request) override {
    urls_.push_back(request.url);
    return inner_->open(std::move(request));
  }
  void close() override { inner_->close(); }

 private:
  std::shared_ptr<HttpStreamClient> inner_;
  std::vector<std::string>& urls_;
};

class CourierServiceHarness : public SyncHarness {
 protected:
  static constexpr const char* kStore = "store-1";

  CourierServiceHarness() : couriers_(standin::CourierService::install(*server_)) {
    couriers_->enableStore(kStore);
  }

  std::shared_ptr<Scheduler> scheduler() {
    return std::shared_ptr<Scheduler>(std::shared_ptr<void>(), &time_);
  }
  std::shared_ptr<Clock> clock() { return std::shared_ptr<Clock>(std::shared_ptr<void>(), &time_); }

  // A client of its own (a fresh HTTP session) with the session's token.
  std::shared_ptr<HttpCourierAppService> client(std::optional<std::string> baseUrl = std::nullopt) {
    CourierTokenSource tokens = [this] {
      ++tokenRequests_;
      return ready(token_);
    };
    return std::make_shared<HttpCourierAppService>(
        baseUrl.value_or(server_->baseUrl()), std::move(tokens),
        std::make_shared<AddressNotingStreamClient>(
            std::make_shared<SoupHttpStreamClient>(scheduler()), sentUrls_),
        clock());
  }

  std::string startShift(const std::string& courierId, std::chrono::minutes ago,
                         const std::string& state = "at_store") {
    return couriers_->startShift(standin::CourierShiftStart{.storeId = kStore,
                                                            .courierId = courierId,
                                                            .courierName = "Motoboy " + courierId,
                                                            .startedAt = serverNow() - ago,
                                                            .state = state});
  }

  const standin::CourierRequest& lastRequest() const { return couriers_->requests().back(); }

  // Expects `call` to fail with exactly this error. Virtual time moves only
  // when `timePasses` (the tests of time limits): otherwise a loaded machine
  // could let a limit pass while the answer is still on its way.
  void expectCourierFailure(Task<void> call, const CourierAppException& expected,
                            const std::string& label, bool timePasses = false) {
    try {
      if (timePasses) {
        await(std::move(call));
      } else {
        awaitRealOnly(std::move(call));
      }
      ADD_FAILURE() << label << ": no failure";
    } catch (const CourierAppException& e) {
      EXPECT_EQ(e, expected) << label << ": " << e.what();
    }
  }

  std::shared_ptr<standin::CourierService> couriers_;
  std::optional<std::string> token_ = std::string("standin-token");
  int tokenRequests_ = 0;
  std::vector<std::string> sentUrls_;
};

}  // namespace pdv::test
