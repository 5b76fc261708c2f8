// The outgoing queue with 5,000 orders: enqueue through the queue service
// (item build, JSON encode, ".tmp" write, fsync, rename, folder fsync, index
// entry), the index build of a fresh start over the same files, and next to
// them the two floors: the bare atomic file writes of the same bytes, and
// the bare parse of the item texts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "base/crypto/uuid.h"
#include "base/time/virtual_time.h"
#include "bench/bench_support.h"
#include "core/models/sync/sync_queue_item.h"
#include "core/store/atomic_file.h"
#include "core/sync/queue/file_sync_queue_service.h"

namespace {

namespace fs = std::filesystem;
constexpr int kOrders = 5000;

boost::json::object orderFixture() {
  return pdv::bench::readSourceObject("tests/fixtures/order/model/full.json");
}

struct Scratch {
  fs::path dir = fs::temp_directory_path() / ("pdv-queue-bench-" + std::to_string(::getpid()));
  Scratch() { fs::remove_all(dir); }
  ~Scratch() { fs::remove_all(dir); }
};

template <class T>
T take(pdv::Task<T> task) {
  // The store works synchronously: every task is finished when returned.
  if (!task.isReady()) {
    throw std::logic_error("queue task did not finish inline");
  }
  return std::move(task).get();
}

std::shared_ptr<pdv::FileSyncQueueService> makeService(pdv::VirtualTime& time,
                                                       const fs::path& root) {
  pdv::FileQueueStore::Options options;
  options.root = root;
  return std::make_shared<pdv::FileSyncQueueService>(
      std::make_shared<pdv::FileQueueStore>(time, time, options), nullptr,
      [] { return std::string("bench"); },
      pdv::FileSyncQueueService::Dependencies{.scheduler = time, .random = nullptr});
}

void fill(pdv::FileSyncQueueService& service, const boost::json::object& order) {
  for (int i = 0; i < kOrders; ++i) {
    auto row = order;
    row["id"] = "ord-" + std::to_string(i);
    take(service.enqueue(std::move(row), pdv::ResourceType::orders));
  }
}

void BM_QueueEnqueue5000Orders(benchmark::State& state) {
  const auto order = orderFixture();
  for (auto _ : state) {
    state.PauseTiming();
    Scratch scratch;
    pdv::VirtualTime time;
    auto service = makeService(time, scratch.dir);
    state.ResumeTiming();
    fill(*service, order);
    benchmark::DoNotOptimize(take(service->getPendingCount()));
  }
  state.SetItemsProcessed(state.iterations() * kOrders);
}
BENCHMARK(BM_QueueEnqueue5000Orders)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_QueueIndexBuildOf5000Orders(benchmark::State& state) {
  Scratch scratch;
  pdv::VirtualTime time;
  fill(*makeService(time, scratch.dir), orderFixture());
  for (auto _ : state) {
    auto fresh = makeService(time, scratch.dir);
    benchmark::DoNotOptimize(take(fresh->getPendingCount()));
  }
}
BENCHMARK(BM_QueueIndexBuildOf5000Orders)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of an enqueue: the same item texts written atomically, nothing
// else.
void BM_BareAtomicWriteOf5000Items(benchmark::State& state) {
  const auto order = orderFixture();
  std::vector<std::string> texts;
  for (int i = 0; i < kOrders; ++i) {
    auto row = order;
    row["id"] = "ord-" + std::to_string(i);
    texts.push_back(
        boost::json::serialize(pdv::SyncQueueItem::create({.data = boost::json::serialize(row),
                                                           .eventId = pdv::uuidV4(),
                                                           .resource = "orders",
                                                           .tenantId = "bench"})
                                   .toJson()));
  }
  for (auto _ : state) {
    state.PauseTiming();
    Scratch scratch;
    fs::create_directories(scratch.dir);
    state.ResumeTiming();
    for (int i = 0; i < kOrders; ++i) {
      pdv::writeFileAtomically(scratch.dir / (std::to_string(i) + ".json"), texts[i]);
    }
  }
  state.SetItemsProcessed(state.iterations() * kOrders);
}
BENCHMARK(BM_BareAtomicWriteOf5000Items)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// The floor of an index build: parsing the item texts, nothing more.
void BM_BareParseOf5000Items(benchmark::State& state) {
  const auto order = orderFixture();
  std::vector<std::string> texts;
  for (int i = 0; i < kOrders; ++i) {
    texts.push_back(
        boost::json::serialize(pdv::SyncQueueItem::create({.data = boost::json::serialize(order),
                                                           .eventId = pdv::uuidV4(),
                                                           .resource = "orders",
                                                           .tenantId = "bench"})
                                   .toJson()));
  }
  for (auto _ : state) {
    for (const std::string& text : texts) {
      benchmark::DoNotOptimize(pdv::SyncQueueItem::fromJson(boost::json::parse(text).as_object()));
    }
  }
  state.SetItemsProcessed(state.iterations() * kOrders);
}
BENCHMARK(BM_BareParseOf5000Items)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
