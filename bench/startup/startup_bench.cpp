// Start-up to the complete first screen, measured from outside as a person
// sees it: from the spawn of the program to the moment its first screen is
// on the X server with nothing of the start-up left to do. A window's map is
// not that moment: a program may still have start-up work queued for after
// its first frame (style sheets whose arrival restyles the whole screen, the
// window icon), and the operator waits for it.
// Each program is started with PDV_STARTUP_MARK set and, right after the
// first frame it paints once its last start-up step has run, puts the
// property _PDV_STARTUP_COMPLETE on its window (ui/app/startup_mark.h); the
// benchmark waits for that property. The floor is an empty GTK window,
// started and marked the same way: its first frame is its complete screen.
// The map is reported beside it. Needs a display: run under xvfb-run (a bare
// server: the window watched is the one mapped on the root).
#include <X11/Xatom.h>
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

#include "bench/in_turn.h"
#include "ui/app/startup_mark_names.h"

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

// When the window was mapped and when the start-up was complete, in seconds
// from the spawn; negative on failure.
struct StartupTimes {
  double map = -1;
  double complete = -1;
};

// A window can be gone by the time the benchmark looks at it (a program
// ended, a short-lived window of its own); Xlib's default handler would end
// the benchmark for that.
int ignoreXErrors(Display*, XErrorEvent*) {
  return 0;
}

bool hasProperty(Display* display, Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, window, property, 0, 1, False, AnyPropertyType,
                                        &type, &format, &items, &after, &data);
  if (data != nullptr) {
    XFree(data);
  }
  return status == Success && type != None;
}

// Spawns `program`, waits until a window of the root is mapped and then until
// that window carries the start-up mark; the program is then ended.
StartupTimes timeStartup(Display* display, const fs::path& program, const fs::path& home) {
  const Window root = DefaultRootWindow(display);
  const Atom mark = XInternAtom(display, pdv::kStartupCompleteProperty, False);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, True);  // forget events of earlier runs

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    if (std::string_view(*e).starts_with("HOME=")) {
      continue;
    }
    env.emplace_back(*e);
  }
  env.push_back("HOME=" + home.string());
  env.push_back(std::string(pdv::kStartupMarkVariable) + "=1");
  std::vector<char*> envp;
  for (auto& e : env) {
    envp.push_back(e.data());
  }
  envp.push_back(nullptr);
  std::string path = program.string();
  char* argv[] = {path.data(), nullptr};

  const auto start = std::chrono::steady_clock::now();
  const auto since = [&start] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  pid_t pid = 0;
  if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
    return {};
  }
  StartupTimes times;
  Window watched = None;
  const int fd = ConnectionNumber(display);
  while (times.complete < 0) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && !event.xmap.override_redirect && watched == None) {
        times.map = since();
        watched = event.xmap.window;
        XSelectInput(display, watched, PropertyChangeMask);
        // The mark may have come before the selection took effect.
        if (hasProperty(display, watched, mark)) {
          times.complete = since();
        }
      } else if (event.type == PropertyNotify && event.xproperty.window == watched &&
                 event.xproperty.atom == mark && event.xproperty.state == PropertyNewValue) {
        times.complete = since();
      }
    }
    if (times.complete >= 0) {
      break;
    }
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) {
      times.complete = -1;
      break;
    }
    pollfd p{fd, POLLIN, 0};
    ::poll(&p, 1, 100);
  }
  if (watched != None) {
    XSelectInput(display, watched, NoEventMask);
  }
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return times;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void runStartup(benchmark::State& state, const fs::path& program) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  XSetErrorHandler(&ignoreXErrors);
  if (!fs::exists(program)) {
    state.SkipWithError(("missing " + program.string()).c_str());
    XCloseDisplay(display);
    return;
  }
  TempHome home(program.filename().string());
  // One unmeasured start fills the caches and the application's own folders,
  // so every measured start is a warm one.
  timeStartup(display, program, home.dir);
  std::vector<double> maps;
  for (auto _ : state) {
    const StartupTimes times = timeStartup(display, program, home.dir);
    if (times.complete < 0) {
      state.SkipWithError("the start-up never completed");
      break;
    }
    maps.push_back(times.map);
    state.SetIterationTime(times.complete);
  }
  XCloseDisplay(display);
  if (!maps.empty()) {
    state.counters["map_ms"] = median(maps) * 1000;
  }
}

void BM_StartupToCompleteScreen(benchmark::State& state) {
  runStartup(state, selfDir() / "tovalin");
}
BENCHMARK(BM_StartupToCompleteScreen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_EmptyGtkWindow(benchmark::State& state) {
  runStartup(state, selfDir() / "bench_empty_window");
}
BENCHMARK(BM_EmptyGtkWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The ratio the start-up is judged by, from starts of the two programs taken
// in turn: the machine's drift over a run (the empty window alone has moved
// between 65 and 120 ms within one morning) then falls on both alike instead
// of on whichever block of ten ran in the slower minute. Each iteration is one
// start of each; the counters are the medians, of the complete screen and of
// the map.
void BM_StartupAgainstEmptyWindowInTurn(benchmark::State& state) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  XSetErrorHandler(&ignoreXErrors);
  const fs::path app = selfDir() / "tovalin";
  const fs::path empty = selfDir() / "bench_empty_window";
  if (!fs::exists(app) || !fs::exists(empty)) {
    state.SkipWithError("missing tovalin or bench_empty_window");
    XCloseDisplay(display);
    return;
  }
  TempHome appHome("in-turn-app");
  TempHome emptyHome("in-turn-empty");
  timeStartup(display, app, appHome.dir);
  timeStartup(display, empty, emptyHome.dir);
  auto start = [&](const fs::path& program, const fs::path& home) {
    const StartupTimes times = timeStartup(display, program, home);
    if (times.complete < 0 && !state.error_occurred()) {
      state.SkipWithError("a start-up never completed");
    }
    return times;
  };
  const auto runs = pdv::bench::runInTurn(
      state, pdv::bench::FirstInTurn::path, [&] { return start(app, appHome.dir); },
      [&] { return start(empty, emptyHome.dir); },
      [](const StartupTimes& times) { return times.complete; });
  const std::vector<StartupTimes>& appTimes = runs.path;
  const std::vector<StartupTimes>& emptyTimes = runs.floor;
  XCloseDisplay(display);
  if (appTimes.empty()) {
    return;
  }
  auto medianOf = [](const std::vector<StartupTimes>& runs, double StartupTimes::*field) {
    std::vector<double> values;
    for (const StartupTimes& run : runs) {
      values.push_back(run.*field);
    }
    return median(values);
  };
  const double appDone = medianOf(appTimes, &StartupTimes::complete);
  const double emptyDone = medianOf(emptyTimes, &StartupTimes::complete);
  const double appMap = medianOf(appTimes, &StartupTimes::map);
  const double emptyMap = medianOf(emptyTimes, &StartupTimes::map);
  state.counters["app_ms"] = appDone * 1000;
  state.counters["empty_ms"] = emptyDone * 1000;
  state.counters["ratio"] = appDone / emptyDone;
  state.counters["app_map_ms"] = appMap * 1000;
  state.counters["empty_map_ms"] = emptyMap * 1000;
  state.counters["map_ratio"] = appMap / emptyMap;
}
BENCHMARK(BM_StartupAgainstEmptyWindowInTurn)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

}  // namespace
