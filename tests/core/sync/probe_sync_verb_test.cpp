// `pdv-probe sync` as a real child process against the stand-in server that
// this test runs on its own main loop.

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <filesystem>
#include <string>
#include <vector>

#include "core/models/json/utc_date_time_converter.h"
#include "tests/core/sync/sync_test_harness.h"
#include "tests/support/fixtures.h"
#include "tests/support/temp_home.h"

namespace pdv::test {
namespace probe_sync_verb_test {
namespace {

// A status of -1 means no exit status was read: the child failed to start or did not finish within
// the guard. Both output strings are then empty too.
struct ChildOutcome {
  int status = -1;
  std::string out;
  std::string err;
};

class ProbeSyncVerbTest : public SyncHarness {
 protected:
  // The server answers on this process's main loop, so the child is waited
  // for asynchronously while the loop runs.
  ChildOutcome runProbe(const std::vector<std::string>& args) {
    // The array only borrows its pointers from `args`, so `args` has to stay alive and unchanged
    // until the process has been started.
    std::vector<const char*> argv{pdv::test::probeProgram()};
    for (const auto& a : args) {
      argv.push_back(a.c_str());
    }
    // g_subprocess_newv takes no length and stops at the first null, so this entry must come last.
    argv.push_back(nullptr);
    GError* error = nullptr;
    GSubprocess* process =
        g_subprocess_newv(argv.data(),
                          static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_PIPE |
                                                        G_SUBPROCESS_FLAGS_STDERR_PIPE),
                          &error);
    ChildOutcome outcome;
    // GLib sets `error` only when it returns no process, and the caller then owns it. The test is
    // marked failed here, and the default outcome goes back so the caller's own checks still run.
    if (process == nullptr) {
      ADD_FAILURE() << error->message;
      g_error_free(error);
      return outcome;
    }
    // Shared between this frame and the callback below. The two strings belong to this function
    // once the finish call has filled them, and they stay null if it fails.
    struct Result {
      bool done = false;
      char* out = nullptr;
      char* err = nullptr;
    } result;
    // Reads both pipes together while it waits for the exit, so a child that writes a lot to one
    // of them cannot block on a full pipe. No input is passed because stdin was not opened as a
    // pipe.
    g_subprocess_communicate_utf8_async(
        process, nullptr, nullptr,
        [](GObject* source, GAsyncResult* res, gpointer data) {
          auto* r = static_cast<Result*>(data);
          g_subprocess_communicate_utf8_finish(G_SUBPROCESS(source), res, &r->out, &r->err,
                                               nullptr);
          // Set after the finish call, since the pump below stops on this flag and the strings are
          // read right afterwards.
          r->done = true;
        },
        &result);
    EXPECT_TRUE(pumpUntil([&] { return result.done; }, kHangGuard, nullptr));
    if (result.done) {
      outcome.status = g_subprocess_get_exit_status(process);
      outcome.out = result.out != nullptr ? result.out : "";
      outcome.err = result.err != nullptr ? result.err : "";
    }
    g_free(result.out);
    g_free(result.err);
    g_object_unref(process);
    return outcome;
  }

  // Only the token varies. The home is the same for each call in a test, which is what lets a
  // second run find the files of the first.
  std::vector<std::string> syncArgs(const std::string& token) const {
    return {"sync",    "--api",  server_->baseUrl(),   "--ws",     server_->wsUrl(),
            "--token", token,    "--tenant",           "tenant-1", "--store",
            "store-2", "--home", home_.path().string()};
  }

  // The report is the last line of standard output.
  static std::string lastLine(const std::string& out) {
    // Trailing newlines are skipped first: for "a\nb\n" `end` is 2, the newline before it is at 1,
    // and the result is "b". Text that is empty or all newlines is returned as it came.
    const std::size_t end = out.find_last_not_of('\n');
    if (end == std::string::npos) {
      return out;
    }
    const std::size_t start = out.rfind('\n', end);
    return out.substr(start == std::string::npos ? 0 : start + 1,
                      end + 1 - (start == std::string::npos ? 0 : start + 1));
  }

  TempHome home_;
};

// Runs the probe twice against one home: the first run must fill the snapshots and cursors, the
// second must start from them.
TEST_F(ProbeSyncVerbTest, SyncsEveryResourceWritesSnapshotsAndReusesItsCursors) {
  server_->loadFixtures(sourceDir() / "tests" / "fixtures" / "sync" / "full");
  // The child runs on the system clock; the snapshot keeps only orders of
  // the last days, so the order is stamped now.
  const std::string now = UtcDateTimeConverter::toJson(
      std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now()));
  // An edited copy of the rows, which reaches the server only through setRows below.
  boost::json::array orders = server_->rows(ResourceType::orders);
  for (auto& row : orders) {
    row.as_object()["created_at"] = now;
    row.as_object()["updated_at"] = now;
  }
  server_->setRows(ResourceType::orders, orders);
  const ChildOutcome first = runProbe(syncArgs("standin-token"));
  ASSERT_EQ(first.status, 0) << first.err;
  const auto report = boost::json::parse(lastLine(first.out)).as_object();
  EXPECT_EQ(report.at("rows").as_object().size(), 24u) << first.out;
  EXPECT_EQ(report.at("cursors").as_object().size(), 24u) << first.out;
  const auto cache = home_.path() / ".config" / "Corvel" / "cache" / "tenant-1";
  for (const char* group : {"config", "catalog", "customers", "campaigns", "transactions"}) {
    EXPECT_TRUE(std::filesystem::exists(cache / (std::string(group) + ".json"))) << group;
  }

  // The second run asks from the stored cursors.
  const std::size_t framesBefore = server_->receivedFrames().size();
  const ChildOutcome second = runProbe(syncArgs("standin-token"));
  ASSERT_EQ(second.status, 0) << second.err;
  // The rows of the first run came back from its snapshot files.
  EXPECT_EQ(boost::json::parse(lastLine(second.out)).at("rows").as_object().size(), 24u)
      << second.out;
  // Only string cursors count; a frame with a null cursor or none is passed over. The total must
  // match the 24 cursors of the first report, so a resource pulled again from the start would
  // leave it short.
  std::size_t pullsWithCursor = 0;
  for (std::size_t i = framesBefore; i < server_->receivedFrames().size(); ++i) {
    const auto& frame = server_->receivedFrames()[i];
    if (const auto* cursor = frame.if_contains("cursor");
        cursor != nullptr && cursor->is_string()) {
      EXPECT_EQ(cursor->as_string(), "1");
      ++pullsWithCursor;
    }
  }
  EXPECT_EQ(pullsWithCursor, 24u);
}

// A non-zero status alone would also fit a child that never started (-1). The prefix on standard
// error shows that the probe ran and reported the failure itself.
TEST_F(ProbeSyncVerbTest, RefusedTokenExitsNonZeroWithTheError) {
  const ChildOutcome outcome = runProbe(syncArgs("wrong-token"));
  EXPECT_NE(outcome.status, 0);
  EXPECT_NE(outcome.err.find("pdv-probe sync: "), std::string::npos) << outcome.err;
}

}  // namespace
}  // namespace probe_sync_verb_test
}  // namespace pdv::test
