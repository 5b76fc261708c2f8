// A full pull of 20,000 product rows in data frames of 500, applied by the
// sync orchestrator (removal check, record reading, newer-wins upsert, change
// notice, confirmation) next to the bare Boost.JSON parse of the same frames,
// which is what receiving them costs before any of that.
#include <benchmark/benchmark.h>
#include <glib.h>

#include <boost/json.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "base/time/glib_scheduler.h"
#include "base/time/system_clock.h"
#include "bench/bench_support.h"
#include "bench/in_turn.h"
#include "core/data/data_change_notifier.h"
#include "core/data/store_registry.h"
#include "core/models/json/json_text.h"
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

// For comparison only, not the floor: the frames parsed by the client's own
// decoder, each into an arena of its own, as the pull parses them.
void BM_ParseFramesIntoArenaOnly(benchmark::State& state) {
  frames();
  for (auto _ : state) {
    std::size_t rows = 0;
    for (const std::string& text : frames()) {
      rows += pdv::parseJsonTextInArena(text).as_object().at("data").as_array().size();
    }
    benchmark::DoNotOptimize(rows);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ParseFramesIntoArenaOnly)->Unit(benchmark::kMillisecond);

// What one pass fills. The stores a pull fills are what the terminal keeps;
// freeing them is no part of a pull (a terminal does it when it leaves the
// tenant), so it happens outside the timed region, as in the load's
// benchmark.
struct PullPass {
  pdv::StoreRegistry registry;
  pdv::DataChangeNotifier bus;
  std::shared_ptr<pdv::ProductRepository> repository;
  std::vector<std::shared_ptr<pdv::SyncHandler>> handlers;
  std::shared_ptr<pdv::SyncOrchestrator> orchestrator;
};

struct PullBench {
  pdv::GlibScheduler scheduler;
  pdv::SystemClock clock;
  std::shared_ptr<pdv::SyncClient> client = std::make_shared<pdv::SyncClient>(
      pdv::SyncConfig{.wsUrl = "ws://127.0.0.1:9/ws", .apiBaseUrl = "", .webPanelUrl = ""}, true,
      pdv::SyncClient::Dependencies{
          .scheduler = scheduler, .clock = clock, .preferences = nullptr, .jitter = nullptr});

  std::unique_ptr<PullPass> prepare() {
    auto pass = std::make_unique<PullPass>();
    pass->repository = std::make_shared<pdv::ProductRepository>(pass->registry.products, nullptr);
    pass->handlers.push_back(std::make_shared<pdv::SimpleSyncHandler<pdv::ProductModel>>(
        pdv::ResourceType::products, &pdv::ProductModel::fromJson, pass->repository));
    pass->orchestrator = pdv::SyncOrchestrator::create(
        client, nullptr, pass->bus, pass->handlers,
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
    pass->orchestrator->initialize();
    return pass;
  }

  // The timed part of a pass.
  void apply(PullPass& pass) {
    // Parse as the client does (with its decoder: each frame in an arena of
    // its own; the frame's data moves into the event), then hand each frame
    // to the orchestrator.
    for (const std::string& text : frames()) {
      boost::json::value frame = pdv::parseJsonTextInArena(text);
      client->syncDataEvents().emit(pdv::SyncEvent::fromJson(std::move(frame.as_object())));
    }
    // Deliveries are posted: let them reach the apply chain, then wait for it.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    pdv::Task<void> applied = pass.orchestrator->whenApplied();
    pdv::bench::runUntilReady(applied);
  }
};

void BM_ApplyFullPull(benchmark::State& state) {
  PullBench bench;
  frames();
  for (auto _ : state) {
    state.PauseTiming();
    auto pass = bench.prepare();
    state.ResumeTiming();
    bench.apply(*pass);
    state.PauseTiming();
    if (pass->registry.products.length() != static_cast<std::size_t>(kRows)) {
      state.SkipWithError("not every row was applied");
    }
    pass.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ApplyFullPull)->Unit(benchmark::kMillisecond);

// The ratio the pull is judged by: a pass of the floor (the bare parse) and a
// pass of the pull taken in turn, so that both meet the same minute of the
// machine and the same state of the heap. Run apart, the floor's figure
// moved by two to one between runs on the shared machine (a run of one
// iteration against one of two). Each iteration is one pass of each; the
// counters are the medians and their ratio.
void BM_ApplyFullPullAgainstParseInTurn(benchmark::State& state) {
  PullBench bench;
  frames();
  auto floor = [] {
    return pdv::bench::timedSeconds([] {
      std::size_t rows = 0;
      for (const std::string& text : frames()) {
        rows += boost::json::parse(text).as_object().at("data").as_array().size();
      }
      benchmark::DoNotOptimize(rows);
    });
  };
  auto pull = [&] {
    auto pass = bench.prepare();
    const double seconds = pdv::bench::timedSeconds([&] { bench.apply(*pass); });
    if (pass->registry.products.length() != static_cast<std::size_t>(kRows)) {
      state.SkipWithError("not every row was applied");
    }
    return seconds;
  };
  const auto runs = pdv::bench::runInTurn(state, pdv::bench::FirstInTurn::floor, pull, floor);
  pdv::bench::reportInTurn(state, runs.path, runs.floor, "pull", "floor");
}
BENCHMARK(BM_ApplyFullPullAgainstParseInTurn)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);

}  // namespace
