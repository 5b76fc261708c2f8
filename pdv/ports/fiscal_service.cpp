/*
 * Adapts the order and customer repositories to the records interface of the CPF/CNPJ step, and
 * gives the answers of a fiscal service that can neither issue nor cancel. Reads hand out values,
 * with nullopt for an unknown id, while writes wait for the repository to finish. The refusals are
 * ordinary results with status serviceDown, so a caller handles them on the same path as other
 * outcomes. The status names and the in-memory warning depend on nothing but their argument.
 */
#include "pdv/ports/fiscal_service.h"

#include "core/models/order/order_model.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/customer_repository.h"
#include "core/repositories/order_repository.h"

namespace pdv {

namespace {

class RepositoryInvoiceDocumentRecords final : public InvoiceDocumentRecords {
 public:
  RepositoryInvoiceDocumentRecords(std::shared_ptr<OrderRepository> orders,
                                   std::shared_ptr<CustomerRepository> customers)
      : orders_(std::move(orders)), customers_(std::move(customers)) {}

  Task<std::optional<OrderModel>> orderById(std::string id) override {
    // An id without a stored order gives nullopt, not an error. The caller works on the result of
    // copy(), not through the repository's pointer.
    auto stored = orders_->getById(id);
    co_return stored ? std::optional<OrderModel>(stored->copy()) : std::nullopt;
  }
  Task<void> saveOrder(OrderModel order) override {
    // The local shared_ptr lives in the coroutine's frame, so the repository stays alive through
    // the await even if this adapter is destroyed meanwhile. saveCustomer does the same.
    auto orders = orders_;
    co_await orders->saveOrder(std::move(order));
  }
  Task<std::optional<CustomerModel>> customerById(std::string id) override {
    auto stored = customers_->getById(id);
    co_return stored ? std::optional<CustomerModel>(*stored) : std::nullopt;
  }
  Task<void> saveCustomer(CustomerModel customer) override {
    auto customers = customers_;
    co_await customers->saveCustomer(std::move(customer));
  }

 private:
  std::shared_ptr<OrderRepository> orders_;
  std::shared_ptr<CustomerRepository> customers_;
};

}  // namespace

std::string_view fiscalEmissionStatusName(FiscalEmissionStatus status) {
  switch (status) {
    case FiscalEmissionStatus::authorized:
      return "authorized";
    case FiscalEmissionStatus::contingency:
      return "contingency";
    case FiscalEmissionStatus::contingencyAmbiguous:
      return "contingencyAmbiguous";
    case FiscalEmissionStatus::rejected:
      return "rejected";
    case FiscalEmissionStatus::denied:
      return "denied";
    case FiscalEmissionStatus::configError:
      return "configError";
    case FiscalEmissionStatus::dataError:
      return "dataError";
    case FiscalEmissionStatus::timeout:
      return "timeout";
    case FiscalEmissionStatus::serviceDown:
      return "serviceDown";
  }
  // With no default label above, a compiler that checks enum switches can point out a forgotten
  // enumerator; only a value outside the list gets here.
  return "unknown";
}

// Zero takes the plural branch too, so the text does not decide whether a warning is due.
std::string fiscalNotesOnlyInMemoryText(std::size_t count) {
  if (count == 1) {
    return "1 nota fiscal emitida em contingência não foi gravada neste caixa: ela existe só na "
           "memória do aplicativo e se perde se ele for fechado.";
  }
  return std::to_string(count) +
         " notas fiscais emitidas em contingência não foram gravadas neste caixa: elas existem só "
         "na memória do aplicativo e se perdem se ele for fechado.";
}

// Both arguments are ignored and the task is already finished. DisabledFiscalService does not
// override this, so its cancellations end here.
Task<FiscalCancellationResult> FiscalService::cancelNfce(OrderModel, std::string) {
  return ready(FiscalCancellationResult{FiscalCancellationStatus::serviceDown,
                                        std::string(kFiscalServiceDownText), std::nullopt});
}

Task<FiscalEmissionResult> DisabledFiscalService::emit(OrderModel) {
  // Document and cStat stay empty; documentMissing() is still false, because the status is neither
  // authorized nor contingency.
  FiscalEmissionResult result;
  result.status = FiscalEmissionStatus::serviceDown;
  result.xMotivo = kFiscalServiceDownText;
  return ready(std::move(result));
}

const Provider<std::shared_ptr<InvoiceDocumentRecords>> invoiceDocumentRecordsProvider{
    "invoiceDocumentRecordsProvider", [](Ref& ref) -> std::shared_ptr<InvoiceDocumentRecords> {
      return std::make_shared<RepositoryInvoiceDocumentRecords>(
          ref.watch(orderRepositoryProvider), ref.watch(customerRepositoryProvider));
    }};

}  // namespace pdv
