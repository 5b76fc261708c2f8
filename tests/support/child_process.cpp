/*
 * Runs the current test binary again as a child, limited to the tests a filter matches, and
 * reports how it ended. spawnSelf returns while the child runs, and its pid goes to killAndReap;
 * runSelfToEnd blocks until the child ends and keeps its output.
 */
#include "tests/support/child_process.h"

#include <glib.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <stdexcept>

namespace pdv::test {

namespace {

// Edits a copy of the environment, so this process keeps its own. Inherited shard variables would
// make the child run only its share of the filtered tests, perhaps none.
struct Environment {
  gchar** values = nullptr;
  Environment(const std::map<std::string, std::string>& extra) : values(g_get_environ()) {
    // Each call may reallocate the array, so its result has to replace values.
    values = g_environ_unsetenv(values, "GTEST_TOTAL_SHARDS");
    values = g_environ_unsetenv(values, "GTEST_SHARD_INDEX");
    for (const auto& [key, value] : extra) {
      values = g_environ_setenv(values, key.c_str(), value.c_str(), TRUE);
    }
  }
  ~Environment() { g_strfreev(values); }
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;
};

// An exit with code 3 gives exited true, exitCode 3, signal 0; death by SIGKILL gives exited
// false, exitCode -1, signal 9.
ChildRun describe(int status) {
  ChildRun run;
  run.exited = WIFEXITED(status);
  run.exitCode = run.exited ? WEXITSTATUS(status) : -1;
  run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return run;
}

}  // namespace

pid_t spawnSelf(const std::string& filter, const std::map<std::string, std::string>& env) {
  Environment environment(env);
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string filterArg = "--gtest_filter=" + filter;
  const gchar* argv[] = {self.c_str(), filterArg.c_str(), nullptr};
  GPid pid = 0;
  GError* error = nullptr;
  // Leaves the child for the caller to reap; without the first flag, GLib would not leave it
  // waitable.
  const auto flags =
      static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL);
  if (!g_spawn_async(nullptr, const_cast<gchar**>(argv), environment.values, flags, nullptr,
                     nullptr, &pid, &error)) {
    const std::string message = error ? error->message : "spawn failed";
    g_clear_error(&error);
    throw std::runtime_error(message);
  }
  return pid;
}

ChildRun killAndReap(pid_t child) {
  ::kill(child, SIGKILL);
  int status = 0;
  // A signal handled here can interrupt the wait, so EINTR just retries.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return describe(status);
}

ChildRun runSelfToEnd(const std::string& filter, const std::map<std::string, std::string>& env) {
  Environment environment(env);
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string filterArg = "--gtest_filter=" + filter;
  const gchar* argv[] = {self.c_str(), filterArg.c_str(), nullptr};
  gchar* out = nullptr;
  gchar* err = nullptr;
  gint status = 0;
  GError* error = nullptr;
  if (!g_spawn_sync(nullptr, const_cast<gchar**>(argv), environment.values, G_SPAWN_DEFAULT,
                    nullptr, nullptr, &out, &err, &status, &error)) {
    const std::string message = error ? error->message : "spawn failed";
    g_clear_error(&error);
    throw std::runtime_error(message);
  }
  ChildRun run = describe(status);
  // Standard output comes first, then standard error, not interleaved as written.
  run.output = std::string(out ? out : "") + std::string(err ? err : "");
  g_free(out);
  g_free(err);
  return run;
}

}  // namespace pdv::test
