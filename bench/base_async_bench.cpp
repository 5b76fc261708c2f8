// Costs of the asynchronous foundation: how many virtual timers a test can
// fire per second, and what one co_await round trip through the GLib main
// context costs.
#include <benchmark/benchmark.h>

#include <glib.h>

#include <cstdint>
#include <functional>
#include <map>
#include <queue>
#include <tuple>
#include <vector>

#include "base/async/main_context.h"
#include "base/async/signal.h"
#include "base/async/task.h"
#include "base/time/virtual_time.h"

namespace {

using namespace std::chrono_literals;

// A day of virtual time with `range(0)` periodic timers of 1 to 60 minutes.
void BM_VirtualTimeDayOfPeriodicTimers(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::int64_t fired = 0;
  for (auto _ : state) {
    pdv::VirtualTime time;
    std::vector<pdv::Timer> timers;
    timers.reserve(count);
    for (int i = 0; i < count; ++i) {
      timers.push_back(time.every(std::chrono::minutes(1 + i % 60), [&fired] { ++fired; }));
    }
    time.advance(24h);
  }
  state.counters["fired/s"] =
      benchmark::Counter(static_cast<double>(fired), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VirtualTimeDayOfPeriodicTimers)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

// Floor: the same firings from a bare binary heap of (deadline, period),
// each popped, called and pushed back, with nothing to cancel.
void BM_BareHeapDayOfPeriodicTimers(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  constexpr std::int64_t kDayMinutes = 24 * 60;
  std::int64_t fired = 0;
  const std::function<void()> callback = [&fired] { ++fired; };
  for (auto _ : state) {
    using Entry = std::tuple<std::int64_t, std::int64_t, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> heap;
    for (int i = 0; i < count; ++i) {
      heap.emplace(1 + i % 60, 1 + i % 60, i);
    }
    while (std::get<0>(heap.top()) <= kDayMinutes) {
      auto [due, period, index] = heap.top();
      heap.pop();
      callback();
      heap.emplace(due + period, period, index);
    }
  }
  state.counters["fired/s"] =
      benchmark::Counter(static_cast<double>(fired), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareHeapDayOfPeriodicTimers)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

// Schedule and cancel, the pattern of a back-off timer that is re-armed often.
void BM_VirtualTimeScheduleCancel(benchmark::State& state) {
  pdv::VirtualTime time;
  for (auto _ : state) {
    pdv::Timer timer = time.after(30s, [] {});
    benchmark::DoNotOptimize(timer);
  }
}
BENCHMARK(BM_VirtualTimeScheduleCancel);

// Floor: a bare insert into an ordered map of deadlines and its erase.
void BM_BareOrderedInsertErase(benchmark::State& state) {
  std::multimap<std::int64_t, std::function<void()>> deadlines;
  std::int64_t now = 0;
  for (auto _ : state) {
    auto at = deadlines.emplace(++now + 30'000, [] {});
    deadlines.erase(at);
  }
}
BENCHMARK(BM_BareOrderedInsertErase);

pdv::Task<int> awaitOnce(pdv::Task<int> inner) {
  int value = co_await std::move(inner);
  co_return value + 1;
}

// Complete a Completer, let the main loop resume the awaiting coroutine.
void BM_TaskResumeThroughMainLoop(benchmark::State& state) {
  for (auto _ : state) {
    pdv::Completer<int> completer;
    pdv::Task<int> task = awaitOnce(completer.task());
    completer.complete(1);
    pdv::drainMainContext();
    benchmark::DoNotOptimize(std::move(task).get());
  }
}
BENCHMARK(BM_TaskResumeThroughMainLoop);

// Floor of the two rows below: one idle source added to the GLib main
// context and dispatched, calling `range(0)` plain callbacks.
void BM_BareIdleDispatch(benchmark::State& state) {
  std::int64_t received = 0;
  std::vector<std::function<void(int)>> listeners(
      static_cast<std::size_t>(state.range(0)), [&received](int v) { received += v; });
  for (auto _ : state) {
    g_idle_add(
        [](gpointer data) -> gboolean {
          for (auto& listener : *static_cast<std::vector<std::function<void(int)>>*>(data)) {
            listener(1);
          }
          return G_SOURCE_REMOVE;
        },
        &listeners);
    pdv::drainMainContext();
  }
  benchmark::DoNotOptimize(received);
}
BENCHMARK(BM_BareIdleDispatch)->Arg(1)->Arg(16);

// Awaiting a task that is already finished: no loop round trip at all.
void BM_TaskAwaitReady(benchmark::State& state) {
  for (auto _ : state) {
    pdv::Task<int> task = awaitOnce(pdv::ready(1));
    benchmark::DoNotOptimize(std::move(task).get());
  }
}
BENCHMARK(BM_TaskAwaitReady);

// One emit delivered to `range(0)` listeners.
void BM_SignalEmit(benchmark::State& state) {
  pdv::Signal<int> signal;
  std::int64_t received = 0;
  std::vector<pdv::Subscription> subscriptions;
  for (int i = 0; i < state.range(0); ++i) {
    subscriptions.push_back(signal.listen([&received](const int& v) { received += v; }));
  }
  for (auto _ : state) {
    signal.emit(1);
    pdv::drainMainContext();
  }
  benchmark::DoNotOptimize(received);
}
BENCHMARK(BM_SignalEmit)->Arg(1)->Arg(16);

}  // namespace
