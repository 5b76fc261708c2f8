/*
 * Answers the order workflow's fiscal questions by reading the provider container at the moment of
 * each call. The port caches nothing, so a change of store, mode or document shows in the next
 * answer. Notes and refusals come from the document repository, while a cancellation is handed on
 * to the fiscal service.
 */
#include "pdv/fiscal/fiscal_port_binding.h"

#include <memory>
#include <optional>
#include <string>

#include "core/models/order/order_model.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/fiscal_document_repository.h"
#include "pdv/fiscal/fiscal_providers.h"
#include "pdv/ports/fiscal_service.h"
#include "pdv/workflow/ports/fiscal_port.h"

namespace pdv {

namespace {

class ProvidedFiscalPort final : public FiscalPort {
 public:
  explicit ProvidedFiscalPort(ProviderContainer& container) : container_(container) {}

  bool fiscalEnabled() override { return container_.read(fiscalEnabledProvider); }

  Task<FiscalEmissionMode> emissionMode() override {
    return container_.read(fiscalEmissionModeProvider.future());
  }

  // The document store directly: the per-order streams answer only once
  // something listens to them.
  std::optional<FiscalDocumentModel> currentNote(const std::string& orderId) override {
    // The repository hands out a pointer; the document is copied, so the caller's value does not
    // depend on it.
    auto note = container_.read(fiscalDocumentRepositoryProvider)->noteForOrder(orderId);
    return note ? std::optional<FiscalDocumentModel>(*note) : std::nullopt;
  }

  std::optional<FiscalDocumentModel> pendingRefusal(const std::string& orderId) override {
    std::shared_ptr<FiscalDocumentRepository> documents =
        container_.read(fiscalDocumentRepositoryProvider);
    // A settled note hides any earlier refusal: an order rejected once and then authorised reports
    // nothing pending.
    if (documents->noteForOrder(orderId)) {
      return std::nullopt;
    }
    auto refused = documents->refusedForOrder(orderId);
    return refused ? std::optional<FiscalDocumentModel>(*refused) : std::nullopt;
  }

  Task<FiscalCancellationResult> cancelNfce(OrderModel order, std::string justification) override {
    return container_.read(fiscalServiceProvider)
        ->cancelNfce(std::move(order), std::move(justification));
  }

 private:
  // Held by reference, so the container must outlive the port.
  ProviderContainer& container_;
};

}  // namespace

Override fiscalPortOverride() {
  return overrideWith(fiscalPortProvider, [](Ref& ref) -> std::shared_ptr<FiscalPort> {
    return std::make_shared<ProvidedFiscalPort>(ref.container());
  });
}

}  // namespace pdv
