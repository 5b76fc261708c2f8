#pragma once
// Signing an NFC-e on this terminal, in contingency, with the fiscal signer:
// whether the terminal can sign for a store, the signer's request (the
// order, the store, its tax profiles and the cached store certificate) and
// the reading of its answer. The certificate and its password exist only
// in memory on their way to the signer's standard input.

#include <boost/json/object.hpp>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "base/time/clock.h"
#include "core/models/fiscal/fiscal_document_model.h"
#include "core/models/order/order_model.h"

namespace spdlog {
class logger;
}

namespace pdv {

class FiscalCertificateCache;
class FiscalCliService;
class FiscalTaxationResolver;
class StoreRepository;

struct SignedContingency {
  FiscalDocumentModel document;
  std::optional<std::string> xmlBase64;  // the signed XML, as the signer gave it
};

// The signer answered without a document.
class FiscalSignatureRefused : public std::runtime_error {
 public:
  FiscalSignatureRefused(std::string message, bool isConfigError)
      : std::runtime_error("FiscalSignatureRefused: " + message),
        message_(std::move(message)),
        isConfigError_(isConfigError) {}

  const std::string& message() const noexcept { return message_; }
  // The signer's outcome was "config_error".
  bool isConfigError() const noexcept { return isConfigError_; }

 private:
  std::string message_;
  bool isConfigError_;
};

class FiscalContingencySigner {
 public:
  static constexpr const char* kSilentRefusal =
      "O assinador fiscal recusou a nota sem dizer o motivo.";

  FiscalContingencySigner(std::shared_ptr<FiscalCliService> cli,
                          std::shared_ptr<FiscalCertificateCache> certificates,
                          std::shared_ptr<FiscalTaxationResolver> taxation,
                          std::shared_ptr<StoreRepository> stores, std::shared_ptr<Clock> clock);
  virtual ~FiscalContingencySigner() = default;

  // The signer program is installed.
  virtual bool isAvailable() const;
  // Installed, the store is known and has a fiscal setup, and a usable
  // certificate of that store is cached.
  virtual Task<bool> canSign(std::string storeId);
  // None when the note was not signed for a reason already logged; throws
  // FiscalSignatureRefused when the signer refused it.
  virtual Task<std::optional<SignedContingency>> sign(FiscalDocumentModel document,
                                                      OrderModel order,
                                                      std::optional<std::string> originalKey);

  // The stored form of a signed note: the signer's map with the allocated
  // document's id and creation time, the order's owners, the signer's
  // "status" (else "contingency") as the current status, and exactly the
  // given original key.
  static FiscalDocumentModel documentFrom(boost::json::object signerDocument,
                                          const OrderModel& order,
                                          const std::optional<std::string>& originalKey,
                                          const FiscalDocumentModel& allocated, UtcTime now);

 private:
  std::shared_ptr<FiscalCliService> cli_;
  std::shared_ptr<FiscalCertificateCache> certificates_;
  std::shared_ptr<FiscalTaxationResolver> taxation_;
  std::shared_ptr<StoreRepository> stores_;
  std::shared_ptr<Clock> clock_;
  std::shared_ptr<spdlog::logger> logger_;
};

// None when there is no certificate cache.
extern const Provider<std::shared_ptr<FiscalContingencySigner>> fiscalContingencySignerProvider;

}  // namespace pdv
