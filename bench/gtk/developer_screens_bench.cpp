// The developer screens' list models (needs a display: run under xvfb-run).
// The database viewer's record list for 20,000 orders (the store's JSON
// writer, the labels and the model rows) beside a bare fill of the same
// number of constant rows; and a burst of 1,000 live log rows put in at the
// top of the log list at once, beside bare prepends of a constant text.
#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <string>

#include "core/data/store_registry.h"
#include "pdv/pages/developer/database_viewer_screen.h"
#include "pdv/pages/developer/realtime_logs_screen.h"

namespace {

// Times how rows reach a Gtk list store, by pairing work of the developer screens with fills of a
// constant text. Two runs turn 20,000 stored orders into rows, one with the JSON writing inside
// the timed loop and one with it done beforehand, so the gap between them is the writer's share.
// Each pass builds a new store from the single text column declared here, which has to be added to
// the record before a store is created from it. The store is also released inside the timed loop,
// in the floors as well, so that cost weighs on both sides.
struct DeveloperBenchColumns : Gtk::TreeModelColumnRecord {
  Gtk::TreeModelColumn<Glib::ustring> text;
  DeveloperBenchColumns() { add(text); }
};

// Gives every order its own id, control and minute, so no upsert replaces an earlier row. With a
// count of 20000 the ids run from order-100000 to order-119999, all of one length, and the
// creation times span almost 14 days.
void fillOrders(pdv::StoreRegistry& registry, int count) {
  const pdv::UtcTime start =
      pdv::UtcTime(std::chrono::sys_days(std::chrono::year{2026} / 12 / 1));
  for (int i = 0; i < count; ++i) {
    pdv::OrderModel order;
    order.id = "order-" + std::to_string(100000 + i);
    order.storeId = "store-1";
    order.tenantId = "tenant-1";
    order.control = std::to_string(1000 + i);
    order.statusCurrent = "finished";
    order.type = "delivery";
    order.customerName = "Cliente " + std::to_string(i);
    order.createdAt = start + std::chrono::minutes(i);
    order.updatedAt = order.createdAt;
    registry.orders.upsert(std::move(order));
  }
}

void BM_ViewerRecordListOf20000Orders(benchmark::State& state) {
  pdv::StoreRegistry registry;
  fillOrders(registry, 20000);
  DeveloperBenchColumns columns;
  for (auto _ : state) {
    auto model = Gtk::ListStore::create(columns);
    const boost::json::array records = registry.orders.toJsonList();
    pdv::fillRecordRows(*model.get(), columns.text, records);
    benchmark::DoNotOptimize(model->children().size());
  }
}
BENCHMARK(BM_ViewerRecordListOf20000Orders)->Unit(benchmark::kMillisecond);

void BM_ViewerLabelsAndRowsOf20000Orders(benchmark::State& state) {
  pdv::StoreRegistry registry;
  fillOrders(registry, 20000);
  // Written once before the loop, so the passes share the same records and pay for labels and rows
  // alone.
  const boost::json::array records = registry.orders.toJsonList();
  DeveloperBenchColumns columns;
  for (auto _ : state) {
    auto model = Gtk::ListStore::create(columns);
    pdv::fillRecordRows(*model.get(), columns.text, records);
    benchmark::DoNotOptimize(model->children().size());
  }
}
BENCHMARK(BM_ViewerLabelsAndRowsOf20000Orders)->Unit(benchmark::kMillisecond);

void BM_BareModelFillOf20000(benchmark::State& state) {
  DeveloperBenchColumns columns;
  // Built once outside the loop, so a pass pays for the row and the storing of the text, not for
  // composing it.
  const Glib::ustring text = "<b>#1234</b>\n<span size=\"small\">ID: order-100000</span>";
  for (auto _ : state) {
    auto model = Gtk::ListStore::create(columns);
    for (int i = 0; i < 20000; ++i) {
      (*model->append())[columns.text] = text;
    }
    benchmark::DoNotOptimize(model->children().size());
  }
}
BENCHMARK(BM_BareModelFillOf20000)->Unit(benchmark::kMillisecond);

void BM_LogLiveBurstOf1000Rows(benchmark::State& state) {
  std::vector<pdv::LogEntry> entries;
  const auto now = std::chrono::system_clock::now();
  for (int i = 0; i < 1000; ++i) {
    pdv::LogEntry entry;
    entry.level = pdv::LogLevel::info;
    entry.message = "Successfully synced: orders/" + std::to_string(i);
    entry.timestamp = now;
    entries.push_back(std::move(entry));
  }
  // The zone belongs to the library's time zone database and must not be freed; the lookup throws
  // when the name isn't found, so it stays ahead of the timed loop.
  const date::time_zone* zone = date::locate_zone("America/Sao_Paulo");
  // Entries and reference time come from one clock reading; the floor drops ticks finer than a
  // microsecond.
  const pdv::UtcTime utcNow = std::chrono::floor<std::chrono::microseconds>(now);
  DeveloperBenchColumns columns;
  for (auto _ : state) {
    auto model = Gtk::ListStore::create(columns);
    // Each row goes in above the one before, so the last entry, orders/999, ends at the top.
    for (const pdv::LogEntry& entry : entries) {
      (*model->prepend())[columns.text] = pdv::logRowMarkup(entry, utcNow, zone);
    }
    benchmark::DoNotOptimize(model->children().size());
  }
}
BENCHMARK(BM_LogLiveBurstOf1000Rows)->Unit(benchmark::kMicrosecond);

void BM_BarePrependOf1000(benchmark::State& state) {
  DeveloperBenchColumns columns;
  const Glib::ustring text = "INFO   Hoje, 14:07\nSuccessfully synced: orders/1";
  for (auto _ : state) {
    auto model = Gtk::ListStore::create(columns);
    for (int i = 0; i < 1000; ++i) {
      (*model->prepend())[columns.text] = text;
    }
    benchmark::DoNotOptimize(model->children().size());
  }
}
BENCHMARK(BM_BarePrependOf1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Gtk has to be initialised before a benchmark creates a store, and it takes its own options out
  // of argc and argv before the benchmark library reads the rest. No main loop is run.
  Gtk::Main kit(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
