#include "tools/standin-server/marketplace_calls.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <memory>

#include "base/encoding/base64.h"
#include "core/logging/logger.h"
#include "pdv/workflow/food99_order_service.h"
#include "pdv/workflow/ifood_dispute_service.h"
#include "tests/core/sync/sync_test_harness.h"
#include "tests/support/build_paths.h"

namespace pdv {
namespace marketplace_calls_test {
namespace {

using namespace std::chrono_literals;
using standin::RpcCall;
using standin::RpcReply;

// The parameters of a call as the server received them.
boost::json::object paramsOf(const RpcCall& call) {
  // Drops the three envelope keys and keeps the rest in the order received. The tests compare
  // serialized text, so the order in which a service writes its parameters is part of what they
  // check.
  boost::json::object params;
  for (const auto& [key, value] : call.frame) {
    if (key != "type" && key != "action" && key != "eventId") {
      params.emplace(key, value);
    }
  }
  return params;
}

class MarketplaceCallsTest : public test::SyncHarness {
 protected:
  // The services share the harness's client without owning it.
  std::shared_ptr<SyncClient> client() { return {std::shared_ptr<void>(), client_.get()}; }

  // Gives the same reply to each call of the action until answer is called again for it. The reply
  // is captured by copy because the handler runs after this method has returned.
  void answer(const char* action, RpcReply reply) {
    server_->handleRpc(action, [reply](const RpcCall&) { return std::optional<RpcReply>(reply); });
  }
  // Returns copies in the order of the server's call list, so index 0 is the first call of that
  // action.
  std::vector<RpcCall> callsOf(const std::string& action) const {
    std::vector<RpcCall> out;
    for (const RpcCall& call : server_->rpcCalls()) {
      if (call.action == action) {
        out.push_back(call);
      }
    }
    return out;
  }
};

TEST_F(MarketplaceCallsTest, DisputeAnswersSendTheirParametersAndReadTheResult) {
  ASSERT_TRUE(connect());
  IFoodDisputeService disputes(client());
  answer("ifood-dispute-accept", RpcReply::result());
  answer("ifood-dispute-reject", RpcReply::error("dispute_expired", "Disputa expirada"));
  answer("ifood-dispute-alternative", RpcReply::result());

  // The fields are ok, message and code. RpcReply::error takes the code first, so the two texts
  // appear swapped between the scripted reply and the expected result below.
  EXPECT_EQ(await(disputes.accept("d-1", std::nullopt)), (DisputeActionResult{true, {}, {}}));
  EXPECT_EQ(await(disputes.accept("d-1", "Cliente desistiu", "Atraso")).ok, true);
  EXPECT_EQ(await(disputes.reject("d-1", "Pedido já saiu")),
            (DisputeActionResult{false, "Disputa expirada", "dispute_expired"}));
  // The results of these three calls are ignored; only the metadata they send is examined further
  // down.
  await(disputes.submitAlternative("d-1", "alt-1", "REFUND", 1250));
  await(disputes.submitAlternative("d-1", "alt-2", "ADDITIONAL_TIME", std::nullopt, 15, "Chuva"));
  await(disputes.submitAlternative("d-1", "alt-3", "REFUND"));

  const auto accepts = callsOf("ifood-dispute-accept");
  ASSERT_EQ(accepts.size(), 2u);
  // A missing reason is sent as null, whereas a missing detailReason leaves its key out
  // altogether.
  EXPECT_EQ(boost::json::serialize(paramsOf(accepts[0])), R"({"disputeId":"d-1","reason":null})");
  EXPECT_EQ(boost::json::serialize(paramsOf(accepts[1])),
            R"({"disputeId":"d-1","reason":"Cliente desistiu","detailReason":"Atraso"})");
  EXPECT_EQ(boost::json::serialize(paramsOf(callsOf("ifood-dispute-reject").at(0))),
            R"({"disputeId":"d-1","reason":"Pedido já saiu"})");
  const auto alternatives = callsOf("ifood-dispute-alternative");
  ASSERT_EQ(alternatives.size(), 3u);
  // The amount travels as a string inside metadata: the integer 1250 becomes "1250" next to its
  // currency.
  EXPECT_EQ(boost::json::serialize(paramsOf(alternatives[0])),
            R"({"disputeId":"d-1","alternativeId":"alt-1","alternativeType":"REFUND",)"
            R"("metadata":{"amount":{"value":"1250","currency":"BRL"}}})");
  // Only values that were given enter the metadata, so the absent amount leaves no key here.
  EXPECT_EQ(boost::json::serialize(alternatives[1].frame.at("metadata")),
            R"({"additionalTimeInMinutes":15,"additionalTimeReason":"Chuva"})");
  // With nothing given the object is empty but still sent; at() would throw if the key were
  // missing.
  EXPECT_EQ(boost::json::serialize(alternatives[2].frame.at("metadata")), "{}");
  EXPECT_TRUE(logs_.contains(spdlog::level::info, "Dispute alternative: d-1 / alt-1 / REFUND"));
}

TEST_F(MarketplaceCallsTest, EveryMarketplaceCallWaitsSixtySeconds) {
  ASSERT_TRUE(connect());
  IFoodDisputeService disputes(client());
  Food99OrderService food99(client());

  // One second inside the limit, so the reply itself ends the wait. An exact 59s can be expected
  // because time_ is the harness's clock and not the wall clock.
  answer("ifood-dispute-accept", RpcReply::result().after(59s));
  auto start = time_.elapsed();
  EXPECT_TRUE(await(disputes.accept("d-1", std::nullopt)).ok);
  EXPECT_EQ(time_.elapsed() - start, 59s);

  // This reply would come at 61s, but the call gives up at 60s. The elapsed time therefore shows
  // the limit and not the reply's delay.
  answer("ifood-dispute-accept", RpcReply::result().after(61s));
  start = time_.elapsed();
  const DisputeActionResult late = await(disputes.accept("d-1", std::nullopt));
  EXPECT_EQ(time_.elapsed() - start, 60s);
  EXPECT_FALSE(late.ok);
  EXPECT_EQ(late.code, "timeout");

  answer("food99-cancel-apply", RpcReply::result().after(61s));
  start = time_.elapsed();
  EXPECT_EQ(await(food99.answerCancelApply(true, "ord-9")).code, "timeout");
  EXPECT_EQ(time_.elapsed() - start, 60s);

  // Half a second before the limit the reply still counts, and its data reaches the caller.
  answer("food99-verify-delivery-code",
         RpcReply::result(boost::json::object{{"valid", true}}).after(59500ms));
  const RpcResult verified = await(food99.verifyDeliveryCode("4821", "ord-9"));
  EXPECT_TRUE(verified.success);
  EXPECT_EQ(verified.data.at("valid"), true);

  // The image result has no ok flag or code to look at here: a timeout shows as an empty list
  // together with an error.
  answer("ifood-dispute-images", RpcReply::result().after(61s));
  start = time_.elapsed();
  const DisputeImagesResult images = await(disputes.fetchImages("d-1", {"https://a/1.png"}));
  EXPECT_EQ(time_.elapsed() - start, 60s);
  EXPECT_TRUE(images.images.empty());
  EXPECT_TRUE(images.error.has_value());
}

TEST_F(MarketplaceCallsTest, Food99AnswersPassTheResultOnAndKeepTheCodeOutOfTheLog) {
  ASSERT_TRUE(connect());
  Food99OrderService food99(client());
  answer("food99-cancel-apply", RpcReply::error("already_answered", "Já respondido"));
  answer("food99-verify-delivery-code", RpcReply::error("invalid_code", "Código inválido"));

  const RpcResult applied = await(food99.answerCancelApply(false, "ord-9"));
  EXPECT_FALSE(applied.success);
  EXPECT_EQ(applied.code, "already_answered");
  const RpcResult verified = await(food99.verifyDeliveryCode("73915", "ord-9"));
  EXPECT_EQ(verified.code, "invalid_code");
  EXPECT_EQ(verified.message, "Código inválido");

  EXPECT_EQ(boost::json::serialize(paramsOf(callsOf("food99-cancel-apply").at(0))),
            R"({"orderId":"ord-9","agree":false})");
  EXPECT_EQ(boost::json::serialize(paramsOf(callsOf("food99-verify-delivery-code").at(0))),
            R"({"orderId":"ord-9","code":"73915"})");
  EXPECT_TRUE(logs_.contains(spdlog::level::info, "99Food cancel apply answer: ord-9 agree=false"));
  EXPECT_TRUE(logs_.contains(spdlog::level::info, "99Food verify delivery code: ord-9"));
  // Searches for the code alone, whatever the level or message. The order id ord-9 does not
  // contain these digits, so it cannot cause a match.
  EXPECT_FALSE(logs_.contains("73915"));
}

TEST_F(MarketplaceCallsTest, TheStandInChecksDeliveryCodesOnceAndAnswersCancelRequestsOnce) {
  ASSERT_TRUE(connect());
  auto marketplace = standin::MarketplaceCalls::install(*server_);
  marketplace->setFood99DeliveryCode("ord-9", "4821");
  Food99OrderService food99(client());

  // The rows depend on their order. The wrong code must leave the order open for the third row to
  // succeed, and the last row repeats the third with the right code and fails only because the
  // order is already completed.
  const struct {
    const char* orderId;
    const char* code;
    const char* failure;  // "" for success
  } checks[] = {
      {"ord-9", "1111", "food99_errno_12040"},
      {"ord-404", "4821", "food99_errno_10002"},
      {"ord-9", "4821", ""},
      {"ord-9", "4821", "food99_already_completed"},
  };
  for (const auto& check : checks) {
    const RpcResult result = await(food99.verifyDeliveryCode(check.code, check.orderId));
    // An empty failure text means success is expected. The next check then also demands that a
    // successful result carries an empty code.
    EXPECT_EQ(result.success, *check.failure == '\0') << check.orderId << " " << check.code;
    EXPECT_EQ(result.code, check.failure);
  }
  EXPECT_TRUE(marketplace->food99Completed("ord-9"));

  EXPECT_TRUE(await(food99.answerCancelApply(false, "ord-9")).success);
  // The second answer differs from the first, so the stored false below shows that a refused
  // answer does not overwrite the accepted one.
  EXPECT_EQ(await(food99.answerCancelApply(true, "ord-9")).code, "already_answered");
  EXPECT_EQ(marketplace->cancelApplyAnswers().at("ord-9"), false);
}

TEST_F(MarketplaceCallsTest, TheStandInTakesOneAnswerPerDisputeAndHandsOverEvidence) {
  ASSERT_TRUE(connect());
  auto marketplace = standin::MarketplaceCalls::install(*server_);
  const std::filesystem::path folder = pdv::test::sourceDir() / "tools/standin-server/demo/images";
  marketplace->setEvidenceFolder(folder);
  IFoodDisputeService disputes(client());

  // An alternative uses up the dispute's single answer just as accept or reject would, so the
  // accept that follows is refused. Dispute d-2 is counted separately.
  EXPECT_TRUE(await(disputes.submitAlternative("d-1", "alt-1", "REFUND", 1500)).ok);
  const DisputeActionResult again = await(disputes.accept("d-1", std::nullopt));
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(again.message, "Disputa já respondida");
  EXPECT_TRUE(await(disputes.reject("d-2", "Pedido já entregue")).ok);
  // Three answers were sent but two are kept: the refused accept neither adds an entry nor
  // replaces the alternative stored for d-1.
  ASSERT_EQ(marketplace->disputeAnswers().size(), 2U);
  const auto& [action, params] = marketplace->disputeAnswers().at("d-1");
  EXPECT_EQ(action, "ifood-dispute-alternative");
  EXPECT_EQ(boost::json::serialize(params.at("metadata")),
            R"({"amount":{"value":"1500","currency":"BRL"}})");
  EXPECT_EQ(marketplace->disputeAnswers().at("d-2").first, "ifood-dispute-reject");

  // One entry comes back per URL, in request order. A failing image sets the error of its own
  // entry and does not stop the others.
  const DisputeImagesResult images = await(disputes.fetchImages(
      "d-1", {"https://cdn.example/evidence/burger.png", "https://cdn.example/corrupt.jpg",
              "https://cdn.example/../../etc/passwd", "https://cdn.example/nothing.png"}));
  ASSERT_EQ(images.images.size(), 4U);
  // Must be an ASSERT, since the next line dereferences the bytes.
  ASSERT_TRUE(images.images[0].bytes);
  EXPECT_EQ(images.images[0].bytes->size(), std::filesystem::file_size(folder / "burger.png"));
  EXPECT_EQ(images.images[1].error, "decode");
  EXPECT_EQ(images.images[2].error, "not_found");
  EXPECT_EQ(images.images[3].error, "not_found");
}

TEST_F(MarketplaceCallsTest, IdenticalImageRequestsInFlightShareOneCall) {
  ASSERT_TRUE(connect());
  IFoodDisputeService disputes(client());
  // The hex escape ends before the P, which is no hex digit, so the data starts with the single
  // byte 0x89.
  const std::string png = base64Encode(std::string("\x89PNG-bytes"));
  // Covers each way an entry can arrive: decodable, not an object, undecodable, an error without
  // data, and undecodable data along with an error.
  boost::json::object reply{
      {"images",
       boost::json::array{
           boost::json::object{{"base64", png}, {"url", "u1"}, {"contentType", "image/png"}},
           "not an object",
           boost::json::object{{"base64", "%%%"}, {"url", "u2"}},
           boost::json::object{{"url", "u3"}, {"error", "expired"}},
           boost::json::object{{"base64", "%%%"}, {"error", "too_large"}},
       }}};
  // The delay keeps the first request in flight while the next two are started.
  answer("ifood-dispute-images", RpcReply::result(reply).after(2s));
  auto logger = createLogger(kIFoodDisputeServiceLoggerName);
  // The dedup message is logged at debug level, so the level is lowered while the requests start
  // and put back before waiting for them.
  const auto previousLevel = logger->level();
  logger->set_level(spdlog::level::debug);

  Task<DisputeImagesResult> first = disputes.fetchImages("d-1", {"u1", "u2"});
  Task<DisputeImagesResult> same = disputes.fetchImages("d-1", {"u1", "u2"});
  Task<DisputeImagesResult> reordered = disputes.fetchImages("d-1", {"u2", "u1"});
  // Three requests but two in flight: the second joins the first, while the third has the same
  // URLs in another order and counts as a different request.
  EXPECT_EQ(disputes.inFlightCount(), 2u);
  logger->set_level(previousLevel);
  const DisputeImagesResult a = await(std::move(first));
  const DisputeImagesResult b = await(std::move(same));
  await(std::move(reordered));
  EXPECT_EQ(callsOf("ifood-dispute-images").size(), 2u);
  EXPECT_EQ(disputes.inFlightCount(), 0u);
  EXPECT_TRUE(logs_.contains(spdlog::level::debug, "Dispute images fetch dedup: d-1"));

  EXPECT_EQ(a, b);
  EXPECT_EQ(a.error, std::nullopt);
  ASSERT_EQ(a.images.size(), 4u) << "entries that are not objects are dropped";
  EXPECT_EQ(a.images[0].bytes, base64Decode(png));
  EXPECT_EQ(a.images[0].error, std::nullopt);
  // Data that cannot be decoded gets the error "decode", unless the server sent an error of its
  // own, which wins as in the last entry.
  EXPECT_EQ(a.images[1], (DisputeImageEntry{std::nullopt, "decode"}));
  EXPECT_EQ(a.images[2], (DisputeImageEntry{std::nullopt, "expired"}));
  EXPECT_EQ(a.images[3], (DisputeImageEntry{std::nullopt, "too_large"}));
  // Index 1 is the reordered request, because the shared one sent no call. The URLs go out in the
  // caller's order, unsorted.
  EXPECT_EQ(boost::json::serialize(paramsOf(callsOf("ifood-dispute-images").at(1))),
            R"({"disputeId":"d-1","urls":["u2","u1"]})");

  // Once the first download ended, the same request downloads again.
  await(disputes.fetchImages("d-1", {"u1", "u2"}));
  EXPECT_EQ(callsOf("ifood-dispute-images").size(), 3u);
}

TEST_F(MarketplaceCallsTest, ImageFailuresBecomeTheResultsError) {
  ASSERT_TRUE(connect());
  IFoodDisputeService disputes(client());
  // An empty list gives a default result, with neither images nor an error.
  EXPECT_EQ(await(disputes.fetchImages("d-1", {})), DisputeImagesResult{});
  EXPECT_TRUE(server_->rpcCalls().empty()) << "no URLs, no call";

  // The server's message, not its code, ends up in the result's error.
  answer("ifood-dispute-images", RpcReply::error("not_found", "Disputa não encontrada"));
  EXPECT_EQ(await(disputes.fetchImages("d-1", {"u1"})),
            (DisputeImagesResult{{}, "Disputa não encontrada"}));
  // A text where the array belongs is read as no images and is not reported as an error.
  answer("ifood-dispute-images", RpcReply::result(boost::json::object{{"images", "none"}}));
  EXPECT_EQ(await(disputes.fetchImages("d-1", {"u1"})), DisputeImagesResult{});
}

TEST_F(MarketplaceCallsTest, WithoutAConnectionTheCallsFailAsResults) {
  IFoodDisputeService disputes(client());
  Food99OrderService food99(client());
  // connect() is not called in this test. The failure arises on the client's side and comes back
  // as a result, not as an exception, and the server sees no call.
  const DisputeActionResult rejected = await(disputes.reject("d-1", std::nullopt));
  EXPECT_FALSE(rejected.ok);
  EXPECT_EQ(rejected.code, "not_connected");
  EXPECT_EQ(await(food99.verifyDeliveryCode("1111", "ord-9")).code, "not_connected");
  EXPECT_TRUE(server_->rpcCalls().empty());
}

}  // namespace
}  // namespace marketplace_calls_test
}  // namespace pdv
