// A full pull of 20,000 product rows in data frames of 500, applied by the
// sync orchestrator (removal check, record reading, newer-wins upsert, change
// notice, confirmation) next to the bare Boost.JSON parse of the same frames,
// which is what receiving them costs before any of that.
#include <benchmark/benchmark.h>
#include <glib.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "base/time/glib_scheduler.h"
#include "base/time/system_clock.h"
#include "bench/bench_support.h"
#include "core/data/data_change_notifier.h"
#include "core/data/store_registry.h"
#include "core/repositories/product_repository.h"
#include "core/sync/simple_sync_handler.h"
#include "core/sync/sync_event.h"
#include "core/sync/sync_orchestrator.h"

namespace {

constexpr int kRows = 20000;
constexpr int kPage = 500;

// The data frames as they travel, one text per frame.
const std::vector<std::string>& frames() {
  static const std::vector<std::string> texts = [] {
    const auto product = pdv::bench::readSourceObject("tests/golden/catalog/product_model.json");
    std::vector<std::string> out;
    for (int page = 0; page < kRows / kPage; ++page) {
      boost::json::array rows;
      for (int i = 0; i < kPage; ++i) {
        auto row = product;
        row["id"] = "prod-" + std::to_string(page * kPage + i);
        rows.push_back(std::move(row));
      }
      out.push_back(boost::json::serialize(boost::json::object{
          {"type", "sync"}, {"action", "data"}, {"resource", "products"}, {"data", rows}}));
    }
    return out;
  }();
  return texts;
}

void BM_ParseFramesOnly(benchmark::State& state) {
  frames();  // built once, outside every timed region
  for (auto _ : state) {
    std::size_t rows = 0;
    for (const std::string& text : frames()) {
      rows += boost::json::parse(text).as_object().at("data").as_array().size();
    }
    benchmark::DoNotOptimize(rows);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ParseFramesOnly)->Unit(benchmark::kMillisecond);

void BM_ApplyFullPull(benchmark::State& state) {
  pdv::GlibScheduler scheduler;
  pdv::SystemClock clock;
  auto client = std::make_shared<pdv::SyncClient>(
      pdv::SyncConfig{.wsUrl = "ws://127.0.0.1:9/ws", .apiBaseUrl = "", .webPanelUrl = ""}, true,
      pdv::SyncClient::Dependencies{
          .scheduler = scheduler, .clock = clock, .preferences = nullptr, .jitter = nullptr});
  frames();
  for (auto _ : state) {
    state.PauseTiming();
    pdv::StoreRegistry registry;
    pdv::DataChangeNotifier bus;
    auto repository = std::make_shared<pdv::ProductRepository>(registry.products, nullptr);
    std::vector<std::shared_ptr<pdv::SyncHandler>> handlers{
        std::make_shared<pdv::SimpleSyncHandler<pdv::ProductModel>>(
            pdv::ResourceType::products, &pdv::ProductModel::fromJson, repository)};
    auto orchestrator = pdv::SyncOrchestrator::create(
        client, nullptr, bus, handlers,
        pdv::SyncOrchestratorWiring{.scheduler = scheduler,
                                    .preferences = {},
                                    .accessToken = {},
                                    .credentials = {},
                                    .onReconnected = {},
                                    .flushGroup = {},
                                    .onOrdersSynced = {},
                                    .resources = {pdv::ResourceType::products},
                                    .watchConnectivity = {},
                                    .keepAlive = {}});
    orchestrator->initialize();
    state.ResumeTiming();

    // Parse as the client does (the frame's data moves into the event), then
    // hand each frame to the orchestrator.
    for (const std::string& text : frames()) {
      boost::json::value frame = boost::json::parse(text);
      client->syncDataEvents().emit(pdv::SyncEvent::fromJson(std::move(frame.as_object())));
    }
    // Deliveries are posted: let them reach the apply chain, then wait for it.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    pdv::Task<void> applied = orchestrator->whenApplied();
    pdv::bench::runUntilReady(applied);
    if (registry.products.length() != static_cast<std::size_t>(kRows)) {
      state.SkipWithError("not every row was applied");
    }
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ApplyFullPull)->Unit(benchmark::kMillisecond);

}  // namespace
