#include "pdv/dispute/handshake_dispute_rules.h"

#include <gtest/gtest.h>

#include "core/data/data_change_notifier.h"
#include "core/utils/currency_utils.h"
#include "pdv/dispute/dispute_image_rules.h"
#include "tests/pdv/workflow/support/order_store_fixture.h"

namespace pdv {
namespace handshake_dispute_rules_test {
namespace {

OrderHandshake disputeWith(std::optional<std::string> altType, std::int64_t maxCents = 0) {
  OrderHandshake dispute;
  dispute.disputeId = "d-1";
  dispute.type = "AFTER_DELIVERY";
  if (altType) {
    HandshakeAlternative alt;
    alt.alternativeId = "alt-1";
    alt.type = altType;
    alt.maxAmountCents = maxCents;
    alt.allowedMinutes = std::vector<std::int64_t>{10, 20};
    alt.allowedReasons = std::vector<std::string>{"HIGH_STORE_DEMAND"};
    dispute.alternatives = std::vector<HandshakeAlternative>{alt};
  }
  return dispute;
}

DisputeForm chose(DisputeChoice choice) {
  DisputeForm form;
  form.choice = choice;
  return form;
}

TEST(HandshakeDisputeRulesTest, TitlesFollowTheAlternative) {
  const OrderHandshake plain = disputeWith(std::nullopt);
  EXPECT_EQ(disputeAcceptTitle(plain), "Aceitar cancelamento");
  EXPECT_EQ(disputeRejectTitle(plain), "Recusar cancelamento");
  const OrderHandshake refund = disputeWith("REFUND", 2500);
  EXPECT_EQ(disputeAcceptTitle(refund), "Aceitar reembolso de " + CurrencyUtils::format(2500));
  EXPECT_EQ(disputeRejectTitle(refund), "Recusar reembolso de " + CurrencyUtils::format(2500));
  // A delay alternative carries no amount: nothing to refuse but the request.
  EXPECT_EQ(disputeRejectTitle(disputeWith("ADDITIONAL_TIME")), "Recusar cancelamento");

  const struct {
    const char* type;
    const char* subtitle;
    const char* accept;
  } types[] = {
      {"DELAY", "Meu pedido está atrasado", "Pedido não será mais entregue"},
      {"PREPARATION_TIME", "Motivo da solicitação de cancelamento",
       "iFood concluirá o cancelamento conforme solicitado"},
      {"AFTER_DELIVERY_PARTIALLY", "Cliente solicitou o reembolso dos itens",
       "Cliente receberá apenas o valor do item"},
      {"AFTER_DELIVERY", "Cliente solicitou o reembolso do pedido",
       "Cliente receberá o valor total desse pedido"},
      {"SOMETHING_NEW", "Cliente solicitou o reembolso do pedido",
       "iFood concluirá o cancelamento conforme solicitado"},
  };
  for (const auto& t : types) {
    EXPECT_EQ(disputeSubtitle(t.type), t.subtitle) << t.type;
    EXPECT_EQ(disputeAcceptSubtitle(t.type), t.accept) << t.type;
  }
  EXPECT_EQ(disputeAlternativeTitle("BENEFIT"), "Enviar outro benefício");
  EXPECT_EQ(disputeAlternativeTitle("ADDITIONAL_TIME"), "Atualizar previsão de entrega");
  EXPECT_EQ(disputeAlternativeSubtitle("OTHER"), "Envie uma contraproposta");
  EXPECT_EQ(disputeResolvedText("ACCEPTED"), "Disputa aceita");
  EXPECT_EQ(disputeResolvedText("EXPIRED"), "Disputa expirada");
  EXPECT_EQ(disputeResolvedText("CLOSED"), "Respondida: CLOSED");
}

TEST(HandshakeDisputeRulesTest, SendNeedsWhatEachChoiceAsksFor) {
  const OrderHandshake refund = disputeWith("REFUND", 2500);
  const struct {
    const char* amount;
    bool ok;
  } amounts[] = {{"25,01", false}, {"25,00", true}, {"0,01", true}, {"0,00", false},
                 {"", false},      {"abc", false},  {"99999999999999999999999", false}};
  for (const auto& a : amounts) {
    DisputeForm form = chose(DisputeChoice::alternative);
    form.amountText = a.amount;
    EXPECT_EQ(disputeCanSubmit(refund, form), a.ok) << a.amount;
  }
  EXPECT_EQ(disputeParseCents("R$ 12,34"), 1234);

  const OrderHandshake delay = disputeWith("ADDITIONAL_TIME");
  DisputeForm later = chose(DisputeChoice::alternative);
  later.minutes = 20;
  EXPECT_FALSE(disputeCanSubmit(delay, later));
  later.delayReason = "HIGH_STORE_DEMAND";
  EXPECT_TRUE(disputeCanSubmit(delay, later));
  EXPECT_FALSE(disputeCanSubmit(disputeWith("UNKNOWN"), later));

  DisputeForm reject = chose(DisputeChoice::reject);
  reject.rejectReason = "   \n ";
  EXPECT_FALSE(disputeCanSubmit(refund, reject));
  reject.rejectReason = " Pedido entregue ";
  EXPECT_TRUE(disputeCanSubmit(refund, reject));

  OrderHandshake withReasons = refund;
  withReasons.acceptCancellationReasons = std::vector<std::string>{"R1", "R2"};
  DisputeForm accept = chose(DisputeChoice::accept);
  EXPECT_TRUE(disputeCanSubmit(refund, accept));
  EXPECT_FALSE(disputeCanSubmit(withReasons, accept));
  accept.acceptReason = "R2";
  EXPECT_TRUE(disputeCanSubmit(withReasons, accept));
  EXPECT_FALSE(disputeCanSubmit(refund, DisputeForm{}));
}

TEST(HandshakeDisputeRulesTest, TheAnswerCarriesTheCallAndItsLocalStatus) {
  DisputeForm accept = chose(DisputeChoice::accept);
  accept.acceptDetails = "  ";
  std::optional<DisputeAnswer> sent = disputeAnswer(disputeWith(std::nullopt), accept);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->action, "ifood-dispute-accept");
  EXPECT_EQ(sent->reason, "OTHER");
  EXPECT_FALSE(sent->detailReason);
  EXPECT_EQ(sent->localStatus, "ACCEPTED");

  DisputeForm refund = chose(DisputeChoice::alternative);
  refund.amountText = "15,00";
  sent = disputeAnswer(disputeWith("REFUND", 2500), refund);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->alternativeId, "alt-1");
  EXPECT_EQ(sent->amountCents, 1500);
  EXPECT_FALSE(sent->additionalTimeInMinutes);
  EXPECT_EQ(sent->localStatus, "ALTERNATIVE_REPLIED");
  EXPECT_EQ(sent->successText, "Alternativa enviada");

  DisputeForm reject = chose(DisputeChoice::reject);
  reject.rejectReason = "  Já saiu  ";
  sent = disputeAnswer(disputeWith(std::nullopt), reject);
  EXPECT_EQ(sent->reason, "Já saiu");
  EXPECT_EQ(sent->localStatus, "REJECTED");
  EXPECT_FALSE(disputeAnswer(disputeWith(std::nullopt), refund)) << "no alternative to send";
}

TEST(HandshakeDisputeRulesTest, ItemNamesEvidenceUrlsAndExpiry) {
  OrderModel order = test::deliveredOrder("o1", "101");
  order.items.front().product.externalCode = "ext-burger";
  order.items.front().product.name = "X-Burger";
  EXPECT_EQ(disputeItemName(order, std::string("ext-burger")), "X-Burger");
  EXPECT_FALSE(disputeItemName(order, std::string("")));
  EXPECT_FALSE(disputeItemName(order, std::string("other")));
  HandshakeGarnish garnish;
  garnish.parentUniqueId = "nope";
  garnish.id = "ext-burger";
  EXPECT_EQ(disputeGarnishName(order, garnish), "X-Burger");

  OrderHandshake dispute = disputeWith(std::nullopt);
  EXPECT_TRUE(disputeEvidenceUrls(dispute).empty());
  HandshakeEvidence none;
  HandshakeEvidence empty;
  empty.url = "";
  HandshakeEvidence photo;
  photo.url = "https://x/1.jpg";
  dispute.evidences = std::vector<HandshakeEvidence>{none, empty, photo};
  EXPECT_EQ(disputeEvidenceUrls(dispute), std::vector<std::string>{"https://x/1.jpg"});

  EXPECT_FALSE(disputeExpired(dispute, test::kWorkflowNow)) << "no deadline, never expired";
  dispute.expiresAt = test::kWorkflowNow;
  EXPECT_FALSE(disputeExpired(dispute, test::kWorkflowNow));
  EXPECT_TRUE(disputeExpired(dispute, test::kWorkflowNow + std::chrono::seconds(1)));
}

TEST(DisputeImageRulesTest, OnlyTheThreePhotoFormatsWithinTheCaps) {
  const Bytes jpeg{0xFF, 0xD8, 0xFF, 0xE0, 0x00};
  const Bytes png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0x00};
  const Bytes webp{'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'E', 'B', 'P', 'V', 'P', '8'};
  const Bytes gif{'G', 'I', 'F', '8', '9', 'a'};
  const Bytes svg{'<', 's', 'v', 'g', '>'};
  const Bytes riffWave{'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'A', 'V', 'E'};
  EXPECT_EQ(disputeImageFormat(jpeg), "jpeg");
  EXPECT_EQ(disputeImageFormat(png), "png");
  EXPECT_EQ(disputeImageFormat(webp), "webp");
  for (const Bytes* other : {&gif, &svg, &riffWave}) {
    EXPECT_FALSE(disputeImageFormat(*other));
    EXPECT_FALSE(disputeImageAcceptable(*other));
  }
  Bytes huge(kDisputeImageMaxBytes + 1, 0);
  std::copy(jpeg.begin(), jpeg.end(), huge.begin());
  EXPECT_FALSE(disputeImageAcceptable(huge));
  EXPECT_TRUE(disputeImageAcceptable(jpeg));
  EXPECT_TRUE(disputeImageDimensionsAllowed(4000, 3000));
  EXPECT_FALSE(disputeImageDimensionsAllowed(8193, 10));
  EXPECT_FALSE(disputeImageDimensionsAllowed(8000, 8000));  // 64 megapixels
  EXPECT_FALSE(disputeImageDimensionsAllowed(0, 10));
}

class DisputePersistTest : public test::OrderStoreFixture {};

TEST_F(DisputePersistTest, TheAnswerChangesOnlyTheStoredDisputeStatus) {
  OrderModel opened = test::deliveredOrder("o1", "101");
  opened.saleschannel = "ifood";
  opened.ifood.emplace();
  opened.ifood->handshake = disputeWith(std::nullopt);
  store({opened});
  // While the drawer was open the server sent a newer version of the order.
  OrderModel newer = opened.copy();
  newer.statusCurrent = "ready";
  newer.updatedAt = test::kWorkflowNow - std::chrono::minutes(1);
  store({newer});
  int changes = 0;
  auto bus = container_.read(dataChangeNotifierProvider);
  Subscription subscription =
      bus->watch(ResourceType::orders)([&] { ++changes; }, [](std::exception_ptr) {});

  EXPECT_TRUE(persistDisputeStatus(container_, "o1", "ALTERNATIVE_REPLIED"));
  std::shared_ptr<OrderModel> saved = stored("o1");
  EXPECT_EQ(saved->ifood->handshake->status, "ALTERNATIVE_REPLIED");
  EXPECT_EQ(saved->statusCurrent, "ready") << "the server's change is kept";
  EXPECT_EQ(saved->updatedAt, newer.updatedAt);
  EXPECT_TRUE(queuedOrderIds().empty()) << "the server learns it through the call";
  EXPECT_TRUE(test::pumpUntil([&] { return changes >= 1; })) << "the board hears of it";

  // A pull without a status yet keeps the local answer; the server's own
  // newer status wins.
  store({newer});
  EXPECT_EQ(stored("o1")->ifood->handshake->status, "ALTERNATIVE_REPLIED");
  OrderModel server = newer.copy();
  server.ifood->handshake->status = "EXPIRED";
  server.updatedAt = test::kWorkflowNow;
  store({server});
  EXPECT_EQ(stored("o1")->ifood->handshake->status, "EXPIRED");

  EXPECT_FALSE(persistDisputeStatus(container_, "gone", "ACCEPTED"));
}

}  // namespace
}  // namespace handshake_dispute_rules_test
}  // namespace pdv
