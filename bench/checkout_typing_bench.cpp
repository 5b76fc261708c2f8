// One keystroke in a payment amount at the checkout of a 100-line draft
// with three payments: the typed text becomes the edited payment, the
// draft takes the new payment list and reprices, and the summary rows are
// worked out and compared with the ones shown, so that only the rows whose
// values changed are redrawn (the "changed rows" counter). Next to it, the
// floor: the order totals computed once from the same lines and payments.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/providers/providers.h"
#include "core/constants/enums.h"
#include "core/models/catalog/payment_model.h"
#include "core/utils/order_totals.h"
#include "pdv/editor/checkout_payment_rules.h"
#include "pdv/editor/order_summary_rules.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/order/order_workflow_store.h"

namespace {

constexpr int kCheckoutLines = 100;

pdv::OrderItem checkoutBenchLine(int i) {
  pdv::OrderProduct p;
  p.id = "prod-" + std::to_string(i);
  p.name = "Produto " + std::to_string(i);
  p.categoryId = "cat";
  p.priceCents = 990 + i * 37;
  p.un = "UN";
  pdv::OrderItem item;
  item.id = "line-" + std::to_string(i);
  item.product = p;
  item.quantity = 1 + i % 3;
  item.subTotalCents = p.priceCents * item.quantity;
  item.totalPriceCents = item.subTotalCents;
  return item;
}

pdv::PaymentModel creditMethod() {
  pdv::PaymentModel m;
  m.id = "credit";
  m.name = "Crédito";
  m.kind = std::string(pdv::PaymentType(pdv::PaymentType::creditCard).wire());
  m.isActive = true;
  pdv::PaymentAvailability a;
  a.id = "av-credit";
  a.storeId = "s1";
  a.isActive = true;
  a.salesChannels = {"pdv"};
  a.fee = pdv::PaymentFee{std::nullopt, 299};
  m.availabilities = {a};
  return m;
}

pdv::OrderPayment benchPayment(pdv::PaymentType type, std::int64_t cents) {
  pdv::OrderPayment p;
  p.paymentId = std::string(type.wire());
  p.paymentKind = std::string(type.wire());
  p.amountRequestCents = cents;
  p.amountPaidCents = cents;
  return p;
}

struct CheckoutBenchDraft {
  pdv::ProviderContainer container{std::vector<pdv::Override>{
      pdv::overrideWithValue(pdv::orderWorkflowStoreProvider,
                             std::shared_ptr<pdv::OrderWorkflowStore>()),
      pdv::overrideWithValue(pdv::orderAlertAcknowledgerProvider,
                             pdv::OrderAlertAcknowledger([](const std::string&) {})),
  }};
  pdv::DraftOrderNotifier& draft = container.read(pdv::orderTabProvider("bench").notifier());

  CheckoutBenchDraft() {
    for (int i = 0; i < kCheckoutLines; ++i) {
      draft.addCustomizedItem(checkoutBenchLine(i));
    }
    const std::int64_t total = draft.state().totalPriceCents;
    draft.setPayments({benchPayment(pdv::PaymentType::money, total / 3),
                       benchPayment(pdv::PaymentType::creditCard, total / 3),
                       benchPayment(pdv::PaymentType::pix, total - 2 * (total / 3))});
  }
};

void BM_TypeIntoPaymentOf100LineDraft(benchmark::State& state) {
  CheckoutBenchDraft bench;
  const pdv::PaymentModel method = creditMethod();
  pdv::OrderSummary shown = pdv::orderSummary(bench.draft.state(), false);
  std::int64_t changedRows = 0;
  std::int64_t keystrokes = 0;
  for (auto _ : state) {
    const pdv::OrderModel& order = bench.draft.state();
    std::vector<pdv::OrderPayment> payments = *order.payments;
    const std::int64_t limit =
        pdv::paymentLimitCents(payments, 1, pdv::paymentBaseAmountCents(order));
    const std::string typed = pdv::paymentAmountText(limit / 2 + keystrokes % 7);
    pdv::PaymentAmountEdit edit = pdv::paymentAmountEdit(typed, &method, payments[1], limit);
    payments[1] = std::move(edit.payment);
    bench.draft.setPayments(std::move(payments));
    const pdv::OrderModel& repriced = bench.draft.state();
    pdv::OrderSummary next = pdv::orderSummary(repriced, repriced.hasPaymentMismatch());
    for (std::size_t i = 0; i < next.charges.size(); ++i) {
      changedRows += i >= shown.charges.size() || !(next.charges[i] == shown.charges[i]);
    }
    for (std::size_t i = 0; i < next.payments.size(); ++i) {
      changedRows += i >= shown.payments.size() || !(next.payments[i] == shown.payments[i]);
    }
    changedRows += !(next.total == shown.total);
    shown = std::move(next);
    ++keystrokes;
  }
  state.counters["changed_rows_per_key"] =
      benchmark::Counter(static_cast<double>(changedRows) / static_cast<double>(keystrokes));
}
BENCHMARK(BM_TypeIntoPaymentOf100LineDraft)->Unit(benchmark::kMicrosecond);

// The floor: the totals of the same 100 lines and three payments, computed
// once, with nothing copied, published or compared.
void BM_BareTotalsOf100LineDraft(benchmark::State& state) {
  CheckoutBenchDraft bench;
  const pdv::OrderModel& order = bench.draft.state();
  for (auto _ : state) {
    pdv::OrderTotalsInput input;
    input.lines = order.items;
    input.payments = *order.payments;
    benchmark::DoNotOptimize(pdv::computeOrderTotals(input));
  }
}
BENCHMARK(BM_BareTotalsOf100LineDraft)->Unit(benchmark::kMicrosecond);

}  // namespace
