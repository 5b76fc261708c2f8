// Start-up to the first frame, measured from outside as a person sees it: from
// the spawn of the program to the moment its top-level window is mapped on the
// X server. tovalin maps its window only after the application has drawn its
// first frame, so the two are the same moment. The floor is an empty GTK
// window started the same way. Needs a display: run under xvfb-run.
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path selfDir() {
  return fs::canonical("/proc/self/exe").parent_path();
}

// Each benchmark has its own folder: the first one's clean-up must not take
// the second one's home away.
struct TempHome {
  fs::path dir;
  explicit TempHome(const std::string& tag)
      : dir(fs::temp_directory_path() /
            ("pdv-startup-bench-" + tag + "-" + std::to_string(::getpid()))) {
    fs::create_directories(dir);
  }
  ~TempHome() { fs::remove_all(dir); }
};

// Spawns `program`, waits until a window of the root is mapped and returns
// the seconds it took; the program is then ended. Negative on failure.
double timeToFirstMap(Display* display, const fs::path& program, const fs::path& home) {
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, True);  // forget events of earlier runs

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    if (std::string_view(*e).starts_with("HOME="))
      continue;
    env.emplace_back(*e);
  }
  env.push_back("HOME=" + home.string());
  std::vector<char*> envp;
  for (auto& e : env)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string path = program.string();
  char* argv[] = {path.data(), nullptr};

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
    return -1;
  }
  double seconds = -1;
  const int fd = ConnectionNumber(display);
  while (seconds < 0) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && !event.xmap.override_redirect) {
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      }
    }
    if (seconds >= 0)
      break;
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60))
      break;
    pollfd p{fd, POLLIN, 0};
    ::poll(&p, 1, 100);
  }
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return seconds;
}

void runStartup(benchmark::State& state, const fs::path& program) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  if (!fs::exists(program)) {
    state.SkipWithError(("missing " + program.string()).c_str());
    XCloseDisplay(display);
    return;
  }
  TempHome home(program.filename().string());
  // One unmeasured start fills the caches and the application's own folders,
  // so every measured start is a warm one.
  timeToFirstMap(display, program, home.dir);
  for (auto _ : state) {
    const double seconds = timeToFirstMap(display, program, home.dir);
    if (seconds < 0) {
      state.SkipWithError("the window never appeared");
      break;
    }
    state.SetIterationTime(seconds);
  }
  XCloseDisplay(display);
}

void BM_StartupToFirstFrame(benchmark::State& state) {
  runStartup(state, selfDir() / "tovalin");
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_EmptyGtkWindow(benchmark::State& state) {
  runStartup(state, selfDir() / "bench_empty_window");
}
BENCHMARK(BM_EmptyGtkWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The ratio the start-up is judged by, from starts of the two programs taken
// in turn: the machine's drift over a run (the empty window alone has moved
// between 65 and 120 ms within one morning) then falls on both alike instead
// of on whichever block of ten ran in the slower minute. Each iteration is one
// start of each; the counters are the medians.
void BM_StartupAgainstEmptyWindowInTurn(benchmark::State& state) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  const fs::path app = selfDir() / "tovalin";
  const fs::path empty = selfDir() / "bench_empty_window";
  if (!fs::exists(app) || !fs::exists(empty)) {
    state.SkipWithError("missing tovalin or bench_empty_window");
    XCloseDisplay(display);
    return;
  }
  TempHome appHome("in-turn-app");
  TempHome emptyHome("in-turn-empty");
  timeToFirstMap(display, app, appHome.dir);
  timeToFirstMap(display, empty, emptyHome.dir);
  std::vector<double> appTimes;
  std::vector<double> emptyTimes;
  for (auto _ : state) {
    // Which program goes first alternates too, so neither always starts
    // right after the other has been torn down.
    const bool appFirst = appTimes.size() % 2 == 0;
    const double first =
        timeToFirstMap(display, appFirst ? app : empty, appFirst ? appHome.dir : emptyHome.dir);
    const double second =
        timeToFirstMap(display, appFirst ? empty : app, appFirst ? emptyHome.dir : appHome.dir);
    if (first < 0 || second < 0) {
      state.SkipWithError("a window never appeared");
      break;
    }
    appTimes.push_back(appFirst ? first : second);
    emptyTimes.push_back(appFirst ? second : first);
    state.SetIterationTime(appFirst ? first : second);
  }
  XCloseDisplay(display);
  if (appTimes.empty()) {
    return;
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  };
  const double appMedian = median(appTimes);
  const double emptyMedian = median(emptyTimes);
  state.counters["app_ms"] = appMedian * 1000;
  state.counters["empty_ms"] = emptyMedian * 1000;
  state.counters["ratio"] = appMedian / emptyMedian;
}
BENCHMARK(BM_StartupAgainstEmptyWindowInTurn)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

}  // namespace
