#pragma once
// A path judged by its floor, the two taken in turn: each iteration runs one
// of each, and which goes first alternates, so that both meet the same minute
// of a shared machine (and the same state of the heap and the disk) and
// neither always runs right after the other has been torn down. Run apart,
// the floors moved by two to one between runs on the shared machine. Only the
// standard library and Google Benchmark, so that every benchmark program can
// use it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <type_traits>
#include <vector>

namespace pdv::bench {

// Which of the two runs first in the first iteration.
enum class FirstInTurn { path, floor };

// The samples of each, in the order they were taken.
template <class Sample>
struct InTurnRuns {
  std::vector<Sample> path;
  std::vector<Sample> floor;
};

// Seconds `work` takes on the steady clock.
template <class Work>
double timedSeconds(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs `runPath` and `runFloor` once each per iteration of `state`. Each
// returns its sample (its seconds, or a record of several timings);
// `secondsOf` gives the seconds of the path's sample, the iteration's manual
// time. A run that fails calls state.SkipWithError(); its iteration is not
// kept and the loop ends.
template <class RunPath, class RunFloor, class SecondsOf>
auto runInTurn(benchmark::State& state, FirstInTurn first, RunPath&& runPath, RunFloor&& runFloor,
               SecondsOf&& secondsOf) {
  using Sample = std::invoke_result_t<RunPath&>;
  InTurnRuns<Sample> runs;
  for (auto _ : state) {
    const bool pathFirst = (runs.path.size() % 2 == 0) == (first == FirstInTurn::path);
    Sample path{};
    Sample floor{};
    if (pathFirst) {
      path = runPath();
      floor = runFloor();
    } else {
      floor = runFloor();
      path = runPath();
    }
    if (state.error_occurred()) {
      break;
    }
    runs.path.push_back(path);
    runs.floor.push_back(floor);
    state.SetIterationTime(secondsOf(runs.path.back()));
  }
  return runs;
}

// The same for runs whose samples are their seconds.
template <class RunPath, class RunFloor>
InTurnRuns<double> runInTurn(benchmark::State& state, FirstInTurn first, RunPath&& runPath,
                             RunFloor&& runFloor) {
  return runInTurn(state, first, runPath, runFloor, [](double seconds) { return seconds; });
}

inline double medianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The counters the ratio is read from: "<path>_ms" and "<floor>_ms" (the
// medians) and "<prefix>ratio", the path's median over the floor's.
inline void reportInTurn(benchmark::State& state, const std::vector<double>& path,
                         const std::vector<double>& floor, const std::string& pathName,
                         const std::string& floorName, const std::string& ratioPrefix = "") {
  if (path.empty() || floor.empty()) {
    return;
  }
  const double pathMedian = medianOf(path);
  const double floorMedian = medianOf(floor);
  state.counters[pathName + "_ms"] = pathMedian * 1000;
  state.counters[floorName + "_ms"] = floorMedian * 1000;
  state.counters[ratioPrefix + "ratio"] = pathMedian / floorMedian;
}

}  // namespace pdv::bench
