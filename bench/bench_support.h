#pragma once
// What the benchmarks share: the checkout's fixtures and a main-loop pump.

#include <glib.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/async/background_jobs.h"
#include "base/async/task.h"

namespace pdv::bench {

inline const std::filesystem::path& sourceDir() {
  static const std::filesystem::path dir =
      std::filesystem::path(__FILE__).parent_path().parent_path();
  return dir;
}

// A JSON object from a file of the checkout, e.g. "tests/golden/...".
inline boost::json::object readSourceObject(const std::filesystem::path& relative) {
  const std::filesystem::path path = sourceDir() / relative;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read " + path.string());
  }
  std::stringstream text;
  text << in.rdbuf();
  return boost::json::parse(text.str()).as_object();
}

// Runs the default main context until every worker computation has finished,
// detached ones included, so the next measured pass does not share the
// workers and the heap with the last one's clean-up.
inline void drainBackgroundJobs() {
  while (backgroundJobsInFlight() > 0) {
    g_main_context_iteration(nullptr, TRUE);
  }
}

// Runs the default main context until the task has finished.
template <class T>
void runUntilReady(Task<T>& task) {
  while (!task.isReady()) {
    g_main_context_iteration(nullptr, TRUE);
  }
}

}  // namespace pdv::bench
