#pragma once
// The NFC-e emission as the shared fiscal dialogs call it, the messages of
// the authority's refusals, and the records the CPF/CNPJ step reads and
// writes. The fiscal feature binds the service; tests bind recording fakes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/customer/customer_model.h"
#include "core/models/fiscal/fiscal_document_model.h"
#include "core/models/order/order_model.h"
#include "pdv/ports/fiscal_messages.h"
#include "pdv/workflow/ports/fiscal_port.h"

namespace pdv {

enum class FiscalEmissionStatus {
  authorized,
  contingency,
  contingencyAmbiguous,
  rejected,
  denied,
  configError,
  dataError,
  timeout,
  serviceDown
};

struct FiscalEmissionResult {
  FiscalEmissionStatus status = FiscalEmissionStatus::serviceDown;
  std::string xMotivo;  // the authority's or the service's message; may be empty
  std::optional<FiscalDocumentModel> document;
  std::optional<std::int64_t> cStat;
  // Signed on this terminal, but the outgoing queue refused its records:
  // the note is kept aside and needs the operator's attention.
  bool notQueued = false;
  // Not queued, and the data folder refused it too: the note lives only in
  // this run's memory (written later if the folder takes it again), so
  // closing the application would lose it.
  bool notSaved = false;

  // Authorised (or signed in contingency) but no document came back.
  bool documentMissing() const {
    return (status == FiscalEmissionStatus::authorized ||
            status == FiscalEmissionStatus::contingency) &&
           !document;
  }
};

// The status as log lines name it ("contingencyAmbiguous").
std::string_view fiscalEmissionStatusName(FiscalEmissionStatus status);

inline constexpr const char* kFiscalServiceDownText = "Serviço fiscal indisponível";

class FiscalService {
 public:
  virtual ~FiscalService() = default;
  // One emission per order at a time; every failure is a result status.
  virtual Task<FiscalEmissionResult> emit(OrderModel order) = 0;
  // Cancels the order's authorised note; every failure is a result status.
  // Unless a service can, the fiscal service is down.
  virtual Task<FiscalCancellationResult> cancelNfce(OrderModel order, std::string justification);
};

// The service of a store that issues no notes.
class DisabledFiscalService final : public FiscalService {
 public:
  Task<FiscalEmissionResult> emit(OrderModel order) override;
};

// SyncFiscalService while the active store issues notes, otherwise
// DisabledFiscalService.
extern const Provider<std::shared_ptr<FiscalService>> fiscalServiceProvider;

// How many notes signed on this terminal live only in this run's memory
// (neither the outgoing queue nor the data folder took them), counted when
// called. The exit and the sign-out warn while there is one.
extern const Provider<std::function<std::size_t()>> fiscalNotesOnlyInMemoryProvider;
// "1 nota fiscal emitida em contingência não foi gravada neste caixa: …"
std::string fiscalNotesOnlyInMemoryText(std::size_t count);

// The order and customer records the CPF/CNPJ step reads and writes; bound
// to the repositories by default. Every call may fail.
class InvoiceDocumentRecords {
 public:
  virtual ~InvoiceDocumentRecords() = default;
  virtual Task<std::optional<OrderModel>> orderById(std::string id) = 0;
  virtual Task<void> saveOrder(OrderModel order) = 0;
  virtual Task<std::optional<CustomerModel>> customerById(std::string id) = 0;
  virtual Task<void> saveCustomer(CustomerModel customer) = 0;
};

extern const Provider<std::shared_ptr<InvoiceDocumentRecords>> invoiceDocumentRecordsProvider;

}  // namespace pdv
