// The four figures of a busy cash register: 5,000 movements over 2,000
// orders (sales in several payment methods, change, some cancellations) plus
// the drawer's own movements. Next to them the floor: a bare loop summing the
// amounts of the same movements and the totals of the same orders.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pdv/cashier/cashier_report_service.h"

namespace {

constexpr int kReportOrders = 2000;
// The figure is a fill target. With 2,000 orders the order loop yields 2,481 rows (1 opening,
// 2,000 sales, 400 change, 80 reversals) and drawer rows make up the other 2,519. If the orders
// alone passed 5,000 rows, the item counts reported below would no longer match the list.
constexpr int kMovements = 5000;

const char* const kTypes[] = {"balcony", "delivery", "table", "command", "takeout"};
// Indexed by the same i % 5 as kTypes, so each order type always meets one payment kind: balcony
// with money, delivery with credit_card. Money has to stay first, because the change rows are
// added where i % 5 is 0.
const char* const kKinds[] = {"money", "credit_card", "debit_card", "pix", "meal_voucher"};

std::shared_ptr<pdv::CashierMovementModel> movement(const std::string& operation,
                                                    const std::string& kind, const char* payment,
                                                    std::int64_t cents, std::string orderId,
                                                    int index) {
  auto m = std::make_shared<pdv::CashierMovementModel>();
  m->id = "mov-" + std::to_string(index);
  m->tenantId = "tenant-1";
  m->storeId = "store-1";
  m->cashierId = "cashier-1";
  // An empty argument leaves orderId at the model's default, which keeps a drawer movement from
  // pointing at an order.
  if (!orderId.empty()) {
    m->orderId = std::move(orderId);
  }
  m->paymentKind = payment;
  // The same "pm-" prefix builds the method ids in busyRegister, so each movement's paymentId is a
  // key of Register::methods.
  m->paymentId = std::string("pm-") + payment;
  m->kind = kind;
  m->operation = operation;
  m->description = "Pedido PDV: #" + std::to_string(index);
  m->amountCents = cents;
  m->userId = "user-1";
  m->userName = "Operador";
  return m;
}

// The three parts are joined by id: a movement's orderId is a key of orders and its paymentId a
// key of methods.
struct Register {
  pdv::CashierMovementList movements;
  pdv::CashierOrdersById orders;
  pdv::PaymentMethodsById methods;
};

// Every order gets a sale; every third paid in money gets change; every
// 25th is cancelled; the rest of the 5,000 are the drawer's own movements.
const Register& busyRegister() {
  // Built on the first call and then shared read-only. The benchmarks call it before their timed
  // loop, so the build is never measured.
  static const Register reg = [] {
    Register r;
    std::vector<pdv::PaymentModel> methods;
    for (const char* kind : kKinds) {
      pdv::PaymentModel method;
      method.id = std::string("pm-") + kind;
      method.kind = kind;
      method.name = std::string("Forma ") + kind;
      methods.push_back(method);
    }
    r.methods = pdv::PaymentModel::paymentsById(methods);
    int index = 0;
    r.movements.push_back(movement("cashier_opening", "entry", "money", 20000, "", index++));
    for (int i = 0; i < kReportOrders; ++i) {
      const std::string id = "order-" + std::to_string(i);
      auto order = std::make_shared<pdv::OrderModel>();
      order->id = id;
      order->type = kTypes[i % 5];
      order->subTotalCents = 2000 + i % 700;
      order->totalPriceCents = order->subTotalCents + 500;
      // Both branches need one common type, hence the spelled-out optional beside nullopt.
      order->discountCents = i % 4 == 0 ? std::optional<std::int64_t>(100) : std::nullopt;
      if (i % 5 == 1) {
        // The freight must hold a value before its price can be reached through the arrow. Only
        // the delivery orders, i % 5 == 1, get one.
        order->freight = pdv::OrderFreight{};
        order->freight->priceCents = 500;
      }
      r.orders[id] = order;
      const char* payment = kKinds[i % 5];
      // The sale is 1,000 cents above the order's total. For order 0: subtotal 2,000, total 2,500,
      // sale 3,500, and the change row then takes 1,000 back out.
      r.movements.push_back(
          movement("sale", "entry", payment, order->totalPriceCents + 1000, id, index++));
      if (i % 5 == 0) {
        r.movements.push_back(movement("change", "withdrawal", "money", 1000, id, index++));
      }
      // Multiples of 25 are also multiples of 5, so each of the 80 reversed orders was paid in
      // money and has a change row as well. The reversal repeats the full sale amount.
      if (i % 25 == 0) {
        r.movements.push_back(movement("reversal", "withdrawal", payment,
                                       order->totalPriceCents + 1000, id, index++));
      }
    }
    // Starts at index 2,481, which is odd and divisible by 3, so the first filler is a sangria
    // withdrawal. The two remainders vary independently, giving both operations entries and
    // withdrawals.
    while (index < kMovements) {
      const bool entry = index % 2 == 0;
      r.movements.push_back(movement(index % 3 == 0 ? "sangria" : "others",
                                     entry ? "entry" : "withdrawal", "money", 150, "", index));
      // Kept out of the call above, where index is also read for the operation: the order in which
      // arguments are evaluated is not fixed.
      ++index;
    }
    return r;
  }();
  return reg;
}

void BM_CashierReport(benchmark::State& state) {
  const Register& r = busyRegister();
  for (auto _ : state) {
    benchmark::DoNotOptimize(pdv::CashierReportService::calculateCashierReport(r.movements));
  }
  // Items are movements, so the rate reads as movements per second and compares directly across
  // the benchmarks here.
  state.SetItemsProcessed(state.iterations() * kMovements);
}
BENCHMARK(BM_CashierReport)->Unit(benchmark::kMicrosecond);

void BM_CashierSalesTotals(benchmark::State& state) {
  const Register& r = busyRegister();
  for (auto _ : state) {
    benchmark::DoNotOptimize(pdv::CashierReportService::calculateSalesTotals(r.movements));
  }
  state.SetItemsProcessed(state.iterations() * kMovements);
}
BENCHMARK(BM_CashierSalesTotals)->Unit(benchmark::kMicrosecond);

void BM_CashierPaymentSummary(benchmark::State& state) {
  const Register& r = busyRegister();
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        pdv::CashierReportService::calculatePaymentSummary(r.movements, r.methods));
  }
  state.SetItemsProcessed(state.iterations() * kMovements);
}
BENCHMARK(BM_CashierPaymentSummary)->Unit(benchmark::kMicrosecond);

void BM_CashierOrderTypeReport(benchmark::State& state) {
  const Register& r = busyRegister();
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        pdv::CashierReportService::calculateOrderTypeReport(r.movements, r.orders, r.methods));
  }
  state.SetItemsProcessed(state.iterations() * kMovements);
}
BENCHMARK(BM_CashierOrderTypeReport)->Unit(benchmark::kMicrosecond);

// The floor: the movements' amounts and the orders' totals summed, nothing
// else.
void BM_BareSumOfTheRegister(benchmark::State& state) {
  const Register& r = busyRegister();
  for (auto _ : state) {
    std::int64_t total = 0;
    for (const auto& m : r.movements) {
      total += m->amountCents;
    }
    for (const auto& [id, order] : r.orders) {
      total += order->totalPriceCents;
    }
    benchmark::DoNotOptimize(total);
  }
  // Counts the 5,000 movements only, although 2,000 orders are summed too, to keep the rate on the
  // same scale as the reports.
  state.SetItemsProcessed(state.iterations() * kMovements);
}
BENCHMARK(BM_BareSumOfTheRegister)->Unit(benchmark::kMicrosecond);

}  // namespace
