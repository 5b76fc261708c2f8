// Snapshot files of a large tenant (20,000 orders, 5,000 products, 10,000
// customers): the whole save and load through CacheSnapshotService, next to
// their floors: a bare Boost.JSON parse of the same bytes for a load, and a
// bare serialisation of the same documents written atomically (write, fsync,
// rename, folder fsync) for a save.
#include <benchmark/benchmark.h>
#include <glib.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "base/time/glib_scheduler.h"
#include "base/time/system_clock.h"
#include "bench/bench_support.h"
#include "bench/in_turn.h"
#include "core/data/cache_snapshot_service.h"
#include "core/data/store_registry.h"
#include "core/store/atomic_file.h"
#include "core/store/preferences_store.h"

namespace {

using namespace std::chrono_literals;

struct LargeTenant {
  pdv::StoreRegistry registry;
  pdv::DataChangeNotifier bus;
  pdv::GlibScheduler scheduler;
  pdv::SystemClock clock;
  std::shared_ptr<pdv::PreferencesService> prefs =
      std::make_shared<pdv::PreferencesService>(pdv::PreferencesStore::inMemory());
  std::filesystem::path dataDir;

  LargeTenant() {
    dataDir = std::filesystem::temp_directory_path() /
              ("pdv-snapshot-bench-" + std::to_string(::getpid()));
    const auto order = pdv::bench::readSourceObject("tests/fixtures/order/model/full.json");
    const auto product = pdv::bench::readSourceObject("tests/golden/catalog/product_model.json");
    const auto customer = pdv::bench::readSourceObject("tests/golden/people/customer_model.json");
    const auto now = std::chrono::time_point_cast<pdv::UtcTime::duration>(clock.nowUtc());
    for (int i = 0; i < 20000; ++i) {
      auto row = order;
      row["id"] = "ord-" + std::to_string(i);
      row["tenant_id"] = "bench";
      auto model = pdv::OrderModel::fromJson(row);
      model.createdAt = now - 1h;
      model.updatedAt = now;
      registry.orders.upsert(std::move(model));
    }
    for (int i = 0; i < 5000; ++i) {
      auto row = product;
      row["id"] = "prod-" + std::to_string(i);
      row["tenant_id"] = "bench";
      registry.products.upsert(pdv::ProductModel::fromJson(row));
    }
    for (int i = 0; i < 10000; ++i) {
      auto row = customer;
      row["id"] = "cust-" + std::to_string(i);
      row["tenant_id"] = "bench";
      registry.customers.upsert(pdv::CustomerModel::fromJson(row));
    }
  }
  ~LargeTenant() { std::filesystem::remove_all(dataDir); }

  std::shared_ptr<pdv::CacheSnapshotService> service(pdv::StoreRegistry& target) {
    pdv::CacheSnapshotOptions options;
    options.dataDir = [dir = dataDir] { return dir; };
    return pdv::CacheSnapshotService::create(target, "bench", bus, scheduler, clock, prefs,
                                             options);
  }
};

LargeTenant& tenant() {
  static LargeTenant instance;
  return instance;
}

void BM_SnapshotSaveAllGroups(benchmark::State& state) {
  auto& t = tenant();
  auto service = t.service(t.registry);
  // The first save creates the files and grows the heap for the documents;
  // every save after it replaces files and reuses that memory, which is what
  // a running terminal does.
  {
    auto task = service->flushNow();
    pdv::bench::runUntilReady(task);
  }
  for (auto _ : state) {
    auto task = service->flushNow();
    pdv::bench::runUntilReady(task);
  }
}
BENCHMARK(BM_SnapshotSaveAllGroups)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SnapshotLoadAllGroups(benchmark::State& state) {
  auto& t = tenant();
  {
    auto task = t.service(t.registry)->flushNow();
    pdv::bench::runUntilReady(task);
  }
  // Each pass loads into empty stores. Freeing the stores of the pass before
  // is not part of a load (a terminal does it when it leaves the tenant), so
  // it happens outside the timed region.
  auto loaded = std::make_unique<pdv::StoreRegistry>();
  for (auto _ : state) {
    {
      auto task = t.service(*loaded)->loadFromCache();
      pdv::bench::runUntilReady(task);
    }
    benchmark::DoNotOptimize(loaded->orders.length());
    state.PauseTiming();
    // The load lets go of its decoded files on a worker; that clean-up is
    // no part of the next pass.
    pdv::bench::drainBackgroundJobs();
    loaded = std::make_unique<pdv::StoreRegistry>();
    state.ResumeTiming();
  }
  pdv::bench::drainBackgroundJobs();
}
BENCHMARK(BM_SnapshotLoadAllGroups)->Unit(benchmark::kMillisecond)->UseRealTime();

// The texts of the saved group files, one per group.
std::vector<std::string> savedGroupTexts(LargeTenant& t) {
  {
    auto task = t.service(t.registry)->flushNow();
    pdv::bench::runUntilReady(task);
  }
  std::vector<std::string> texts;
  for (const auto& group : pdv::snapshotGroups()) {
    std::ifstream in(t.dataDir / "cache" / "bench" / (std::string(group.name) + ".json"),
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    texts.push_back(text.str());
  }
  return texts;
}

// The floor of a load: parsing the same bytes, nothing more.
void BM_BareJsonParseOfTheSameFiles(benchmark::State& state) {
  const std::vector<std::string> texts = savedGroupTexts(tenant());
  std::size_t bytes = 0;
  for (const auto& text : texts) {
    bytes += text.size();
  }
  for (auto _ : state) {
    for (const auto& text : texts) {
      benchmark::DoNotOptimize(boost::json::parse(text));
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
}
BENCHMARK(BM_BareJsonParseOfTheSameFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of a save: the same documents serialised straight into files
// written atomically, nothing more.
void BM_BareSerialiseAndAtomicWriteOfTheSameFiles(benchmark::State& state) {
  auto& t = tenant();
  std::vector<boost::json::object> documents;
  for (const std::string& text : savedGroupTexts(t)) {
    documents.push_back(std::move(boost::json::parse(text).as_object()));
  }
  const auto dir = t.dataDir / "bare";
  std::filesystem::create_directories(dir);
  for (std::size_t i = 0; i < documents.size(); ++i) {
    pdv::writeJsonFileAtomically(dir / (std::to_string(i) + ".json"), documents[i]);
  }
  for (auto _ : state) {
    for (std::size_t i = 0; i < documents.size(); ++i) {
      pdv::writeJsonFileAtomically(dir / (std::to_string(i) + ".json"), documents[i]);
    }
  }
}
BENCHMARK(BM_BareSerialiseAndAtomicWriteOfTheSameFiles)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The ratio the save is judged by: a save and a pass of its floor (the same
// documents serialised and written atomically) taken in turn, so that both
// meet the same minute of the machine and of its disk. Each iteration is one
// of each; the counters are the medians and their ratio.
void BM_SnapshotSaveAgainstBareWriteInTurn(benchmark::State& state) {
  auto& t = tenant();
  std::vector<boost::json::object> documents;
  for (const std::string& text : savedGroupTexts(t)) {
    documents.push_back(std::move(boost::json::parse(text).as_object()));
  }
  const auto dir = t.dataDir / "bare";
  std::filesystem::create_directories(dir);
  auto writeFloor = [&] {
    for (std::size_t i = 0; i < documents.size(); ++i) {
      pdv::writeJsonFileAtomically(dir / (std::to_string(i) + ".json"), documents[i]);
    }
  };
  auto service = t.service(t.registry);
  auto save = [&] {
    auto task = service->flushNow();
    pdv::bench::runUntilReady(task);
  };
  // Files created and memory grown once for each, outside the timing.
  save();
  writeFloor();
  const auto runs = pdv::bench::runInTurn(
      state, pdv::bench::FirstInTurn::path, [&] { return pdv::bench::timedSeconds(save); },
      [&] { return pdv::bench::timedSeconds(writeFloor); });
  pdv::bench::reportInTurn(state, runs.path, runs.floor, "save", "floor");
}
BENCHMARK(BM_SnapshotSaveAgainstBareWriteInTurn)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);

}  // namespace
