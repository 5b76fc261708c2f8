// The launcher as a person starts it: on its own X server with a window
// manager (openbox), with a temporary HOME.
#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/build_paths.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace tovalin_test {
namespace {

using namespace std::chrono_literals;

// A file that does not exist yet reads as an empty string, so a test can poll a log before the
// launcher has made it, and a failed assertion can print it all the same.
std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Asks again, between waits of the main loop, while another process gets
// there; true once `done()` held, false only on a hang (kHangGuard).
bool pollUntil(const std::function<bool()>& done) {
  // The wait runs the main loop in between instead of blocking it. A condition that checks another
  // process starts a short command or reads a file on each round.
  return pdv::test::pumpUntil(done);
}

// PDV_RUNTIME_DIR, when set, takes the place of the build's bin folder, so the same tests can run
// against a launcher laid out elsewhere.
std::filesystem::path runtimeDir() {
  const char* dir = std::getenv("PDV_RUNTIME_DIR");
  return dir ? std::filesystem::path(dir) : pdv::test::binaryDir() / "bin";
}

// Xvfb and openbox on a display of their own, ended with the fixture.
class XSession {
 public:
  // The order is fixed: Xvfb must name its display before anything can connect, the server must
  // answer before openbox starts, and openbox must manage the root window before a test opens the
  // launcher.
  XSession() {
    // Xvfb picks a free display itself and writes its number to our pipe,
    // so parallel tests never share one.
    const char* argv[] = {"Xvfb",        "-displayfd", "1",   "-screen", "0",
                          "1280x800x24", "-nolisten",  "tcp", nullptr};
    // Stays -1 when Xvfb cannot be started; the read loop is then skipped and the destructor has
    // no pipe to close.
    gint out = -1;
    // "-displayfd 1" sends the display number to standard output, which is the pipe made here.
    // G_SPAWN_DO_NOT_REAP_CHILD leaves the child to this process, so its pid cannot pass to
    // another program before the destructor signals it.
    g_spawn_async_with_pipes(
        nullptr, const_cast<char**>(argv), nullptr,
        static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                 G_SPAWN_STDERR_TO_DEV_NULL),
        nullptr, nullptr, &xvfb_, nullptr, &out, nullptr, nullptr);
    std::string number;
    char c = 0;
    // Reads a byte at a time and blocks until the newline: "99\n" gives ":99" as the display. End
    // of file ends the loop too, so an Xvfb that dies early does not hang it.
    while (out >= 0 && read(out, &c, 1) == 1 && c != '\n') {
      number += c;
    }
    xvfbOut_ = out;  // open while Xvfb runs: it may write there again
    display_ = ":" + number;
    // The display is passed as an argument because ok() runs its command with the test's own
    // environment, where DISPLAY may name another server.
    pollUntil([&] { return ok({"xdpyinfo", "-display", display_}); });
    openbox_ = spawn({"openbox"});
    // A window manager announces itself with this property on the root window. Waiting for it
    // means the launcher's first window is already managed, so its title, size and icon go the
    // usual way.
    pollUntil(
        [&] {
          return output({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") !=
                 std::string::npos;
        });
  }
  // The programs are told to end first, then the window manager, then the X server, so no client
  // is asked to end after its display. The pipe is closed last.
  ~XSession() {
    for (GPid pid : children_) {
      kill(pid, SIGTERM);
      g_spawn_close_pid(pid);
    }
    // A pid of 0 means there is no process; kill() with 0 would signal the test's own process
    // group.
    if (openbox_) {
      kill(openbox_, SIGTERM);
    }
    if (xvfb_) {
      kill(xvfb_, SIGTERM);
    }
    if (xvfbOut_ >= 0) {
      close(xvfbOut_);
    }
  }

  // A program on this display, its output into `log`.
  GPid start(const std::filesystem::path& program, const std::vector<std::string>& args,
             const std::vector<std::string>& extraEnv, const std::filesystem::path& log) {
    // The shell is there for the redirection into the log. "exec" replaces it with the program, so
    // the pid kept in children_ is the program's and SIGTERM reaches it. Single quotes keep "two
    // words" one argument; no path or argument may hold a single quote itself.
    std::string command = "exec '" + program.string() + "'";
    for (const auto& arg : args) {
      command += " '" + arg + "'";
    }
    command += " >'" + log.string() + "' 2>&1";
    GPid pid = spawn({"sh", "-c", command}, extraEnv);
    children_.push_back(pid);
    return pid;
  }

  // Runs the command on this display, waits for it and gives back its standard output. The exit
  // status is not looked at: a command that fails gives whatever it had printed.
  std::string output(const std::vector<std::string>& argv) const {
    std::vector<char*> args;
    for (const auto& a : argv) {
      args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    gchar** env = environment({});
    gchar* out = nullptr;
    gint status = 0;
    g_spawn_sync(nullptr, args.data(), env,
                 static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDERR_TO_DEV_NULL),
                 nullptr, nullptr, &out, nullptr, &status, nullptr);
    g_strfreev(env);
    // The pointer stays null when the command could not be started, which then reads as empty
    // text.
    std::string text = out ? out : "";
    g_free(out);
    return text;
  }

  // Whether the command ran and exited with 0. The status starts at 1 so that a command that could
  // not be started counts as failed.
  bool ok(const std::vector<std::string>& argv) const {
    std::vector<char*> args;
    for (const auto& a : argv) {
      args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    gint status = 1;
    g_spawn_sync(nullptr, args.data(), nullptr,
                 static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL |
                                          G_SPAWN_STDERR_TO_DEV_NULL),
                 nullptr, nullptr, nullptr, nullptr, &status, nullptr);
    return g_spawn_check_wait_status(status, nullptr);
  }

  // Visible top-level windows titled exactly "Corvel PDV".
  std::vector<std::string> appWindows() const {
    std::istringstream ids(
        output({"xdotool", "search", "--onlyvisible", "--name", "^Corvel PDV$"}));
    std::vector<std::string> out;
    // xdotool prints one window id a line; no match gives no lines and an empty list.
    for (std::string id; std::getline(ids, id);) {
      if (!id.empty()) {
        out.push_back(id);
      }
    }
    return out;
  }

 private:
  // A copy of the test's environment with DISPLAY pointing here, then `extra`, which wins over
  // what was set before. g_environ_setenv may move the array, so its result replaces env each
  // time; the caller frees it with g_strfreev.
  gchar** environment(const std::vector<std::string>& extra) const {
    gchar** env = g_get_environ();
    env = g_environ_setenv(env, "DISPLAY", display_.c_str(), TRUE);
    for (const auto& e : extra) {
      // Split at the first '=' only: "ASAN_OPTIONS=detect_leaks=0:…" sets ASAN_OPTIONS to
      // "detect_leaks=0:…".
      const auto eq = e.find('=');
      env = g_environ_setenv(env, e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), TRUE);
    }
    return env;
  }

  // Starts a program without waiting for it; the pid is 0 when that fails. The output goes nowhere
  // unless the command redirects it itself, as the shell line of start() does.
  GPid spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extra = {}) {
    std::vector<char*> args;
    for (const auto& a : argv) {
      args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    gchar** env = environment(extra);
    GPid pid = 0;
    g_spawn_async(nullptr, args.data(), env,
                  static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                           G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
                  nullptr, nullptr, &pid, nullptr);
    g_strfreev(env);
    return pid;
  }

  std::string display_;
  GPid xvfb_ = 0;
  int xvfbOut_ = -1;
  GPid openbox_ = 0;
  // Only what start() launched; openbox and Xvfb are kept apart because they must outlast these.
  std::vector<GPid> children_;
};

class TovalinTest : public ::testing::Test {
 protected:
  // A build without the launcher skips these tests instead of failing them.
  void SetUp() override {
    if (!std::filesystem::exists(runtimeDir() / "tovalin")) {
      GTEST_SKIP() << "tovalin not built";
    }
  }

  // The tag names the two files of one start in the temporary HOME, its log and the arguments its
  // entry received. Two starts in one test need different tags, or the second would overwrite the
  // first's log.
  GPid startApp(const std::string& tag, const std::vector<std::string>& args,
                const std::filesystem::path& runtime = runtimeDir()) {
    const auto argsFile = home_.path() / (tag + ".args");
    return x_.start(runtime / "tovalin", args,
                    {"HOME=" + home_.path().string(), "PDV_ENTRY_ARGS_FILE=" + argsFile.string(),
                     "ASAN_OPTIONS=detect_leaks=0:intercept_tls_get_addr=0", "NO_AT_BRIDGE=1"},
                    home_.path() / (tag + ".log"));
  }

  // Gives back the last list seen, also when the wait ran out, so the caller has to check its
  // size. There may be more windows than `count`.
  std::vector<std::string> waitForWindows(std::size_t count, const std::string& logTag = "",
                                          bool* rootWasReady = nullptr) {
    std::vector<std::string> windows;
    const bool shown = pollUntil([&] {
      windows = x_.appWindows();
      return windows.size() >= count;
    });
    // The log is read as soon as the window is seen. Read any later, it would hold the line even
    // if the window had come up before the first frame.
    if (shown && rootWasReady) {
      *rootWasReady = readFile(home_.path() / (logTag + ".log")).find("Root screen in place") !=
                      std::string::npos;
    }
    return windows;
  }

  // Declared before the X session and so destroyed after it: the programs are told to end before
  // their HOME is removed.
  test::TempHome home_;
  XSession x_;
};

TEST_F(TovalinTest, WindowAppearsAfterTheFirstFrameTitledAndSized) {
  startApp("one", {"--ignored", "two words"});
  bool rootWasReady = false;
  auto windows = waitForWindows(1, "one", &rootWasReady);
  ASSERT_EQ(windows.size(), 1u) << readFile(home_.path() / "one.log");
  EXPECT_TRUE(rootWasReady) << "the window was visible before the application drew anything";
  EXPECT_EQ(x_.output({"xdotool", "getwindowname", windows[0]}), "Corvel PDV\n");
  EXPECT_NE(x_.output({"xdotool", "getwindowgeometry", windows[0]}).find("Geometry: 1280x800"),
            std::string::npos);
  // One argument a line; "two words" on a single line shows that it arrived whole.
  EXPECT_EQ(readFile(home_.path() / "one.args"), "--ignored\ntwo words\n")
      << "the entry gets the arguments without the program name";
  EXPECT_TRUE(std::filesystem::exists(home_.path() / ".config/Corvel/performance.conf"));
}

// The icon is decoded after the first frame; the window manager still gets it.
TEST_F(TovalinTest, ShownWindowGetsTheIcon) {
  startApp("icon", {});
  auto windows = waitForWindows(1);
  ASSERT_EQ(windows.size(), 1u) << readFile(home_.path() / "icon.log");
  std::string icon;
  pollUntil([&] {
    // Eight bytes are enough: an icon's width and height come first in the property, and xprop
    // prints them as its heading without the pixels being fetched.
    icon = x_.output({"xprop", "-id", windows[0], "-len", "8", "_NET_WM_ICON"});
    return icon.find("Icon (256 x 256)") != std::string::npos;
  });
  EXPECT_NE(icon.find("Icon (256 x 256)"), std::string::npos) << icon;
}

// The application library is opened on a worker thread; when it cannot be,
// its loader's message still reaches the log and no window is left behind.
TEST_F(TovalinTest, MissingApplicationLibraryIsReportedWithoutAWindow) {
  namespace fs = std::filesystem;
  // A runtime folder like the real one but for one library. lib/ is made as a real folder filled
  // with links, so a library can be left out without touching the build.
  const fs::path copy = home_.path() / "runtime";
  fs::create_directories(copy / "lib");
  for (const auto& entry : fs::directory_iterator(runtimeDir())) {
    const auto name = entry.path().filename();
    if (name == "lib") {
      continue;
    }
    if (name == "tovalin") {
      // Copied, not linked: the loader looks for lib/ beside the real file.
      fs::copy_file(entry.path(), copy / name);
    } else {
      fs::create_symlink(entry.path(), copy / name);
    }
  }
  for (const auto& entry : fs::directory_iterator(runtimeDir() / "lib")) {
    if (entry.path().filename() != "libbrumeo.so") {
      fs::create_symlink(entry.path(), copy / "lib" / entry.path().filename());
    }
  }
  startApp("missing", {}, copy);
  std::string log;
  // Waits for the message and not for the process to end; the window check below then runs when
  // the failure is already known.
  pollUntil([&] {
    log = readFile(home_.path() / "missing.log");
    return log.find("Failed to load the application") != std::string::npos;
  });
  EXPECT_NE(log.find("Failed to load the application"), std::string::npos) << log;
  EXPECT_NE(log.find("libbrumeo.so"), std::string::npos) << log;
  EXPECT_TRUE(x_.appWindows().empty());
}

// The first window is awaited before the second start, so the second launcher meets one already
// running. Had it handed over to that one, the count would stay at 1.
TEST_F(TovalinTest, TwoStartsOpenTwoWindows) {
  startApp("first", {});
  ASSERT_EQ(waitForWindows(1).size(), 1u);
  startApp("second", {});
  auto windows = waitForWindows(2);
  EXPECT_EQ(windows.size(), 2u) << readFile(home_.path() / "second.log");
}

}  // namespace
}  // namespace tovalin_test
}  // namespace pdv
