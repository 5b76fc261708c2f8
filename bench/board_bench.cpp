// The orders board and the customers list at a busy store's size: the board
// list of 2,000 orders ranked, filtered, searched and grouped into columns,
// as every change of any order recomputes it; and a page of 30 and a search
// over 100,000 customers. Each beside its floor: one bare pass over the same
// records doing the least such a step must (a status compare and a plain
// substring find per record).
#include <benchmark/benchmark.h>
#include <date/tz.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data/data_change_notifier.h"
#include "core/data/entity_store.h"
#include "core/repositories/customer_repository.h"
#include "pdv/board/board_orders.h"
#include "pdv/board/status_columns.h"

namespace {

constexpr int kBoardOrders = 2000;
constexpr int kCustomers = 100000;

const char* const kFirstNames[] = {"Ana",   "João",   "Maria", "José",    "Antônio",
                                   "Luíza", "Carlos", "Paula", "Açucena", "Rui"};
const char* const kStatuses[] = {"open",     "pending",  "processing", "ready",     "delivery",
                                 "finished", "finished", "canceled",   "scheduled", "finished"};

pdv::UtcTime now() {
  return pdv::UtcTime(std::chrono::sys_days(std::chrono::year{2024} / 3 / 5)) +
         std::chrono::hours(18);
}

std::vector<std::shared_ptr<pdv::OrderModel>> dayOfOrders() {
  std::vector<std::shared_ptr<pdv::OrderModel>> orders;
  for (int i = 0; i < kBoardOrders; ++i) {
    auto order = std::make_shared<pdv::OrderModel>();
    order->id = "order-" + std::to_string(i);
    order->storeId = "store-1";
    order->saleschannel = i % 3 == 0 ? "ifood" : "pdv";
    order->type = i % 4 == 0 ? "delivery" : "balcony";
    order->control = std::to_string(1000 + i);
    order->statusCurrent = kStatuses[i % 10];
    order->customerName = std::string(kFirstNames[i % 10]) + " da Silva " + std::to_string(i);
    order->createdAt = now() - std::chrono::minutes(i % 600);
    order->updatedAt = order->createdAt;
    orders.push_back(std::move(order));
  }
  return orders;
}

pdv::BoardListSettings boardSettings() {
  pdv::BoardListSettings settings;
  settings.now = now();
  settings.zone = date::locate_zone("America/Sao_Paulo");
  return settings;
}

// A change of one order with the index warm, which is what the board pays
// on every change: rank, filter, search and group.
void BM_BoardListOf2000WithSearch(benchmark::State& state) {
  const auto orders = dayOfOrders();
  pdv::OrdersFilters filters;
  filters.searchQuery = "acucena";
  pdv::OrdersSearchIndex index;
  index.refresh(orders);
  for (auto _ : state) {
    pdv::BoardOrders list = pdv::buildBoardList(orders, filters, boardSettings(), index);
    pdv::GroupedOrders grouped = pdv::groupOrdersByStatusColumn(list);
    grouped[pdv::kScheduledColumn] = pdv::sortScheduledByWindow(grouped[pdv::kScheduledColumn]);
    benchmark::DoNotOptimize(grouped);
  }
}
BENCHMARK(BM_BoardListOf2000WithSearch)->Unit(benchmark::kMicrosecond);

// The first computation: every order's search text folded.
void BM_BoardListOf2000ColdIndex(benchmark::State& state) {
  const auto orders = dayOfOrders();
  pdv::OrdersFilters filters;
  filters.searchQuery = "acucena";
  for (auto _ : state) {
    pdv::OrdersSearchIndex index;
    benchmark::DoNotOptimize(pdv::buildBoardList(orders, filters, boardSettings(), index));
  }
}
BENCHMARK(BM_BoardListOf2000ColdIndex)->Unit(benchmark::kMicrosecond);

void BM_BareOrderPass2000(benchmark::State& state) {
  const auto orders = dayOfOrders();
  for (auto _ : state) {
    std::vector<std::shared_ptr<pdv::OrderModel>> kept;
    for (const auto& order : orders) {
      if (order->statusCurrent != "finished" &&
          order->customerName->find("Açucena") != std::string::npos) {
        kept.push_back(order);
      }
    }
    benchmark::DoNotOptimize(kept);
  }
}
BENCHMARK(BM_BareOrderPass2000)->Unit(benchmark::kMicrosecond);

struct Customers {
  Customers() {
    for (int i = 0; i < kCustomers; ++i) {
      pdv::CustomerModel customer;
      customer.id = "customer-" + std::to_string(i);
      customer.tenantId = "tenant-1";
      customer.name = std::string(kFirstNames[(i * 7) % 10]) + " Cliente " + std::to_string(i);
      customer.phone = "169" + std::to_string(90000000 + i);
      store.upsert(std::move(customer));
    }
  }
  pdv::EntityStore<pdv::CustomerModel> store{pdv::ResourceType::customers};
  pdv::DataChangeNotifier bus;
  std::shared_ptr<pdv::CustomerRepository> repository =
      std::make_shared<pdv::CustomerRepository>(store, nullptr, bus);
};

Customers& customers() {
  static Customers shared;
  return shared;
}

void BM_CustomerPageOf30Of100k(benchmark::State& state) {
  auto& c = customers();
  c.repository->countByTenant("tenant-1");  // the index exists once the list opened
  std::size_t offset = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(c.repository->getByTenantPaginated("tenant-1", offset));
    offset = (offset + 30) % kCustomers;
  }
}
BENCHMARK(BM_CustomerPageOf30Of100k)->Unit(benchmark::kMicrosecond);

// The first page after any change of the customers: the index is rebuilt.
void BM_CustomerFirstPageAfterAChange(benchmark::State& state) {
  auto& c = customers();
  for (auto _ : state) {
    c.store.upsert(c.store.getById("customer-0"));
    benchmark::DoNotOptimize(c.repository->getByTenantPaginated("tenant-1", 0));
  }
}
BENCHMARK(BM_CustomerFirstPageAfterAChange)->Unit(benchmark::kMillisecond);

// A query only a handful of names hold: the whole list is scanned.
void BM_CustomerSearchOf100k(benchmark::State& state) {
  auto& c = customers();
  c.repository->countByTenant("tenant-1");
  for (auto _ : state) {
    benchmark::DoNotOptimize(c.repository->search("tenant-1", "cliente 9999"));
  }
}
BENCHMARK(BM_CustomerSearchOf100k)->Unit(benchmark::kMicrosecond);

void BM_BareCustomerPass100k(benchmark::State& state) {
  auto& c = customers();
  const auto rows = c.store.all();
  for (auto _ : state) {
    std::vector<std::shared_ptr<pdv::CustomerModel>> hits;
    for (const auto& row : rows) {
      if (row->tenantId == "tenant-1" && row->name.find("Cliente 9999") != std::string::npos) {
        hits.push_back(row);
      }
    }
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_BareCustomerPass100k)->Unit(benchmark::kMicrosecond);

}  // namespace
