#include "pdv/fiscal/fiscal_contingency_signer.h"

#include <spdlog/spdlog.h>

#include <boost/json.hpp>
#include <chrono>

#include "core/logging/logger.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/models/order/order_model.h"
#include "core/models/store/store_model.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/repositories/store_repository.h"
#include "core/utils/text_utils.h"
#include "pdv/fiscal/fiscal_allocator.h"
#include "pdv/fiscal/fiscal_certificate_cache.h"
#include "pdv/fiscal/fiscal_cli_service.h"
#include "pdv/fiscal/fiscal_taxation_resolver.h"

namespace pdv {

namespace {

namespace json = boost::json;

std::string signerAnswerText(const json::object& answer, const char* key) {
  const json::value* value = answer.if_contains(key);
  return value != nullptr && value->is_string() ? std::string(value->get_string()) : std::string();
}

}  // namespace

FiscalContingencySigner::FiscalContingencySigner(
    std::shared_ptr<FiscalCliService> cli, std::shared_ptr<FiscalCertificateCache> certificates,
    std::shared_ptr<FiscalTaxationResolver> taxation, std::shared_ptr<StoreRepository> stores,
    std::shared_ptr<Clock> clock)
    : cli_(std::move(cli)),
      certificates_(std::move(certificates)),
      taxation_(std::move(taxation)),
      stores_(std::move(stores)),
      clock_(std::move(clock)),
      logger_(createLogger("FiscalContingencySigner")) {}

bool FiscalContingencySigner::isAvailable() const {
  return cli_->isInstalled();
}

Task<bool> FiscalContingencySigner::canSign(std::string storeId) {
  if (!isAvailable()) {
    co_return false;
  }
  auto store = stores_->getById(storeId);
  if (!store || !store->fiscal) {
    co_return false;
  }
  std::shared_ptr<FiscalCertificateCache> certificates = certificates_;
  const std::optional<CachedCertificate> certificate = co_await certificates->read(storeId);
  co_return certificate.has_value();
}

Task<std::optional<SignedContingency>> FiscalContingencySigner::sign(
    FiscalDocumentModel document, OrderModel order, std::optional<std::string> originalKey) {
  std::shared_ptr<spdlog::logger> log = logger_;
  std::shared_ptr<FiscalCertificateCache> certificates = certificates_;
  std::shared_ptr<FiscalCliService> cli = cli_;
  std::shared_ptr<Clock> clock = clock_;
  auto store = stores_->getById(order.storeId);
  if (!store || !store->fiscal) {
    log->warn("Contingência sem configuração fiscal da loja {}", order.storeId);
    co_return std::nullopt;
  }
  const std::optional<CachedCertificate> certificate = co_await certificates->read(order.storeId);
  if (!certificate) {
    log->warn("Contingência sem certificado guardado para {}", order.storeId);
    co_return std::nullopt;
  }

  json::object request;
  request["tenant_id"] = order.tenantId;
  request["store_id"] = order.storeId;
  request["serie"] = document.serie;
  request["n_nf"] = document.nNf;
  // A drawn code serves this request only: the signer's document says
  // which code the note carries.
  request["c_nf"] = document.cNf ? *document.cNf : FiscalNumbering::generateCNf(document.nNf);
  if (originalKey) {
    request["original_key"] = *originalKey;
  }
  request["order"] = order.toJson();
  request["store"] = store->toJson();
  request["taxations"] =
      taxation_->resolve(store->fiscal->defaultTaxProfileId, order, order.storeId);
  request["certificate"] = certificate->toPayload();

  const std::optional<json::object> answer = co_await cli->emit(std::move(request));
  if (!answer) {
    co_return std::nullopt;
  }
  if (const json::value* signedNote = answer->if_contains("document");
      signedNote != nullptr && signedNote->is_object()) {
    std::optional<std::string> xml;
    if (const json::value* text = signedNote->get_object().if_contains("xml_base64");
        text != nullptr && text->is_string()) {
      xml = std::string(text->get_string());
    }
    const UtcTime now = std::chrono::floor<std::chrono::milliseconds>(clock->nowUtc());
    co_return SignedContingency{
        .document = documentFrom(signedNote->get_object(), order, originalKey, document, now),
        .xmlBase64 = std::move(xml)};
  }
  const std::string outcome = signerAnswerText(*answer, "outcome");
  const std::string message(trimUnicodeSpace(signerAnswerText(*answer, "message")));
  log->warn("Assinador recusou a contingência: {} {}", outcome, message);
  throw FiscalSignatureRefused(message.empty() ? kSilentRefusal : message,
                               outcome == "config_error");
}

const Provider<std::shared_ptr<FiscalContingencySigner>> fiscalContingencySignerProvider{
    "fiscalContingencySignerProvider", [](Ref& ref) -> std::shared_ptr<FiscalContingencySigner> {
      std::shared_ptr<FiscalCertificateCache> certificates =
          ref.watch(fiscalCertificateCacheProvider);
      if (!certificates) {
        return nullptr;
      }
      return std::make_shared<FiscalContingencySigner>(
          ref.watch(fiscalCliServiceProvider), std::move(certificates),
          ref.watch(fiscalTaxationResolverProvider), ref.watch(storeRepositoryProvider),
          ref.read(clockProvider));
    }};

}  // namespace pdv
