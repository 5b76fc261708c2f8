/*
 * Runs the print client service against a fake program that records each call, and checks what
 * reaches the command line, how exit codes and output are read, and what happens on a hang, a
 * missing program or an oversized payload. A test sets the fake's scenario, runs a service task to
 * completion on the main loop, then inspects the recorded calls, the log and the temporary folder.
 * Records accumulate within a test, so waits for a new call must take the earlier ones into
 * account. Time is virtual and passes only where a limit is meant to expire.
 */
#include "pdv/printing/print_client_cli_service.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/encoding/base64.h"
#include "base/time/virtual_time.h"
#include "core/models/json/json_text.h"
#include "pdv/printing/print_client_paths.h"
#include "tests/pdv/printing/fake_print_client.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/scoped_env.h"

namespace pdv {
namespace print_client_cli_service_test {
namespace {

using boost::json::object;
using test::FakePrintClient;
using test::runToCompletion;

// Jobs carry this as JSON text, and the fake's decoded copy is compared with it; 12.5 is exact in
// binary, so the total compares equal after the round trip.
const object kPayload{{"order", {{"id", "o-1"}, {"control", "42"}, {"total", 12.5}}}};

class PrintClientCliServiceTest : public ::testing::Test {
 protected:
  FakePrintClient fake_;
  // Pointing TMPDIR into the fake's home makes left-over payload files visible to the tests. The
  // fake is declared first because this initialiser needs its home.
  test::ScopedEnv tmpdir_{"TMPDIR", (fake_.home().path() / "tmp").string()};
  test::LogCapture logs_;
  std::shared_ptr<VirtualTime> time_ = std::make_shared<VirtualTime>();
  PrintClientCliService service_{time_};

  // The folder must exist before a test runs: is_empty throws on a missing path, and payload files
  // are expected directly inside it.
  PrintClientCliServiceTest() { std::filesystem::create_directories(fake_.home().path() / "tmp"); }

  // Real I/O only: the time limits never pass.
  template <class T>
  T run(Task<T> task) {
    return runToCompletion(std::move(task));
  }

  // Waits until the program has recorded its call (it is running), then
  // lets virtual time pass its limits.
  template <class T>
  T runPastLimits(Task<T> task, std::size_t callsBefore = 0) {
    // Pass the number of calls already recorded. After one earlier call, a value of 1 waits for
    // the second; with 0 the old record would satisfy the wait at once, and the limit could expire
    // before the new program is running.
    EXPECT_TRUE(test::pumpUntil([&] { return fake_.calls().size() > callsBefore; }));
    return runToCompletion(std::move(task), test::kHangGuard, time_.get());
  }

  bool tempFolderEmpty() const { return std::filesystem::is_empty(fake_.home().path() / "tmp"); }
};

TEST_F(PrintClientCliServiceTest, JobsCarryTheirTypeAndPayloadOnTheCommandLine) {
  for (const char* type : {"order", "production", "nfce", "movimentation", "layout-test"}) {
    EXPECT_TRUE(run(service_.printJob(kPayload, type))) << type;
  }
  const auto calls = fake_.jobCalls();
  ASSERT_EQ(calls.size(), 5u);
  // The payload argument is compared as exact text, so it must be the base64 form of the same JSON
  // serialisation the service uses.
  const std::string data = base64Encode(ByteView(toJsonText(kPayload)));
  for (const object& call : calls) {
    const std::string type(call.at("type").as_string());
    EXPECT_EQ(call.at("argv"), (boost::json::array{"--type", type, "--data", data}));
    EXPECT_EQ(call.at("payload"), kPayload);
    // The child is expected to run in the test's own working directory.
    EXPECT_EQ(call.at("cwd"), boost::json::value(std::filesystem::current_path().string()));
  }
  EXPECT_TRUE(tempFolderEmpty());
}

// A table bill goes through a private file that is gone after the run,
// however the run ended.
TEST_F(PrintClientCliServiceTest, TablePayloadTravelsInAPrivateFileRemovedAfterEveryRun) {
  fake_.scenario({{"jobs", {{"table", {{"exit", 2}}}}}});
  EXPECT_EQ(run(service_.printJobExitCode(kPayload)), 2);

  fake_.scenario({{"jobs", {{"table", {{"hang", true}}}}}});
  // The exit-code run above has already recorded one call, hence the 1. A run ended at its limit
  // has no exit code, so the result is empty rather than a number.
  EXPECT_EQ(runPastLimits(service_.printJobExitCode(kPayload), 1), std::nullopt);

  const auto calls = fake_.jobCalls();
  ASSERT_EQ(calls.size(), 2u);
  for (const object& call : calls) {
    const auto& argv = call.at("argv").as_array();
    // Stops the test here if the count differs, because the lines below index argv[2] and argv[3].
    ASSERT_EQ(argv.size(), 4u);
    EXPECT_EQ(argv[2], "--data-file");
    const std::filesystem::path file(std::string(argv[3].as_string()));
    EXPECT_EQ(file.parent_path(), fake_.home().path() / "tmp");
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // name begins with this prefix.
    EXPECT_EQ(file.filename().string().rfind("corvel-print-", 0), 0u) << file;
    EXPECT_EQ(file.extension(), ".b64");
    // The mode and payload come from the program's record, because the file itself is already gone
    // when the test looks.
    EXPECT_EQ(call.at("dataFileMode"), "600");
    EXPECT_EQ(call.at("payload"), kPayload);
  }
  EXPECT_TRUE(tempFolderEmpty());
}

TEST_F(PrintClientCliServiceTest, EachOperationReadsTheExitCodeItsOwnWay) {
  struct Case {
    int exit;
    bool handedOver;
    bool succeeded;
  };
  // For exit code 3, printJob gives true because the program ran and took the job,
  // printJobSucceeded gives false because only 0 counts, and printJobExitCode passes the 3 on
  // unchanged.
  for (const Case c : {Case{0, true, true}, Case{1, true, false}, Case{3, true, false}}) {
    fake_.jobs({{"exit", c.exit}});
    EXPECT_EQ(run(service_.printJob(kPayload, "order")), c.handedOver) << c.exit;
    EXPECT_EQ(run(service_.printJobSucceeded(kPayload, "movimentation")), c.succeeded) << c.exit;
    EXPECT_EQ(run(service_.printJobExitCode(kPayload)), c.exit);
  }
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "PrintClientConsole print order exited with 3"));
}

// Each operation reports absence in its own result type: false for the yes-or-no calls, an empty
// optional for the others. No call may be recorded and no payload file left behind.
TEST_F(PrintClientCliServiceTest, MissingProgramStartsNothing) {
  fake_.uninstall();
  EXPECT_FALSE(run(service_.isInstalled()));
  EXPECT_FALSE(run(service_.printJob(kPayload, "order")));
  EXPECT_FALSE(run(service_.printJobSucceeded(kPayload, "movimentation")));
  EXPECT_EQ(run(service_.printJobExitCode(kPayload)), std::nullopt);
  EXPECT_EQ(run(service_.getVersion()), std::nullopt);
  EXPECT_EQ(run(service_.checkUpdate()), std::nullopt);
  EXPECT_TRUE(fake_.calls().empty());
  EXPECT_TRUE(
      logs_.contains(spdlog::level::info, "PrintClientConsole not found; skipping print (order)"));
  EXPECT_TRUE(tempFolderEmpty());
}

// A hung print client is ended and reaped at the limit, also one that
// ignores SIGTERM, and the next job runs.
TEST_F(PrintClientCliServiceTest, HungJobIsKilledAtItsLimit) {
  for (const bool ignoreTerm : {false, true}) {
    // Read afresh in each round, since the first hung job leaves its record: the count is 0 in the
    // first round and 1 in the second.
    const std::size_t before = fake_.calls().size();
    fake_.jobs({{"hang", true}, {"ignoreTerm", ignoreTerm}});
    EXPECT_FALSE(runPastLimits(service_.printJob(kPayload, "order"), before));
    const object hung = fake_.calls().back();
    EXPECT_TRUE(FakePrintClient::gone(hung)) << "ignoreTerm " << ignoreTerm;
  }
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "PrintClientConsole print order timed out"));

  fake_.jobs({{"exit", 0}});
  EXPECT_TRUE(run(service_.printJob(kPayload, "order")));
}

TEST_F(PrintClientCliServiceTest, VersionIsTheFirstNonBlankLine) {
  struct Case {
    object behaviour;
    std::optional<std::string> version;
  };
  // Blank lines are skipped and the chosen line is trimmed, so "\n  1.9.2  \n\n" gives "1.9.2",
  // while a leading v is kept. Output with only blanks gives no version, and a non-zero exit
  // discards even a readable one.
  const Case cases[] = {
      {{{"stdout", "\n  1.9.2  \n\n"}}, "1.9.2"},
      {{{"stdout", "v2.0.0\nbuilt today\n"}}, "v2.0.0"},
      {{{"stdout", "\n   \n"}}, std::nullopt},
      {{{"stdout", "1.9.2\n"}, {"exit", 1}}, std::nullopt},
  };
  for (const Case& c : cases) {
    fake_.scenario({{"version", c.behaviour}});
    EXPECT_EQ(run(service_.getVersion()), c.version) << toJsonText(c.behaviour);
  }
  EXPECT_EQ(fake_.calls().back().at("argv"), (boost::json::array{"--version"}));
}

TEST_F(PrintClientCliServiceTest, UpdateAnswerIsTheLastJsonLine) {
  struct Case {
    object behaviour;
    std::optional<CheckUpdateResult> result;
  };
  // Of two valid answers the later wins, so the latest version is 1.9.1, not 1.9.0. Absent fields
  // take defaults, and a null latest means none is known, but a field of the wrong type, such as a
  // numeric current, voids the answer. Exit code 4 voids a well-formed line too.
  const Case cases[] = {
      {{{"stdout",
         "checking...\n{\"current\":\"1.8.0\",\"latest\":\"1.9.0\",\"updateAvailable\":true}\n"
         "  {\"current\":\"1.8.0\",\"latest\":\"1.9.1\",\"updateAvailable\":true}  \n"}},
       CheckUpdateResult{"1.8.0", "1.9.1", true}},
      {{{"stdout", "{\"latest\":null}\n"}}, CheckUpdateResult{"", std::nullopt, false}},
      {{{"stdout", "no answer\n"}}, std::nullopt},
      {{{"stdout", "{\"current\":3}\n"}}, std::nullopt},
      {{{"stdout", "{\"current\":\"1.8.0\"}\n"}, {"stderr", "offline"}, {"exit", 4}}, std::nullopt},
  };
  for (const Case& c : cases) {
    fake_.scenario({{"checkUpdate", c.behaviour}});
    EXPECT_EQ(run(service_.checkUpdate()), c.result) << toJsonText(c.behaviour);
  }
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "PrintClientConsole --check-update failed"));
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "PrintClientConsole --check-update exited 4"));
}

TEST_F(PrintClientCliServiceTest, QueriesThatHangAreKilled) {
  fake_.scenario({{"version", {{"hang", true}}}, {"checkUpdate", {{"hang", true}}}});
  EXPECT_EQ(runPastLimits(service_.getVersion()), std::nullopt);
  EXPECT_EQ(runPastLimits(service_.checkUpdate(), 1), std::nullopt);
  for (const object& call : fake_.calls()) {
    EXPECT_TRUE(FakePrintClient::gone(call));
  }
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "PrintClientConsole --version timed out"));
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "PrintClientConsole --check-update timed out"));
}

// Megabytes of output neither fill memory nor the log: the log quotes at
// most 2 KiB of it.
TEST_F(PrintClientCliServiceTest, LongOutputIsLoggedCut) {
  fake_.jobs({{"exit", 1}, {"outputBytes", 8 * 1024 * 1024}});
  // Still true although the exit code is 1, since printJob asks only whether the job was handed
  // over.
  EXPECT_TRUE(run(service_.printJob(kPayload, "order")));
  bool found = false;
  for (const test::CapturedLogLine& line : logs_.lines()) {
    if (line.message.find("PrintClientConsole print order exited with 1") != std::string::npos) {
      found = true;
      // 2048 bytes for the quoted output plus 100 for the words around it.
      EXPECT_LE(line.message.size(), 2048u + 100u);
    }
  }
  // Without this the loop would also pass if no such line had been logged.
  EXPECT_TRUE(found);
}

// Linux refuses one argument of 128 KiB; such a payload is a failure with a
// clear log line, never "not installed". A table bill of the same size
// travels in its file.
TEST_F(PrintClientCliServiceTest, PayloadTooLargeForOneArgumentIsAFailure) {
  // 200 KiB of text grows by a third in base64, to about 267 KiB, well over the limit for one
  // argument.
  const object large{{"note", std::string(200 * 1024, 'a')}};
  // runJob is used here for its status, which tells a failed start from a missing program;
  // printJob gives false for a missing program as well.
  const PrintJobRun run1 = run(service_.runJob("order", large, PrintClientCliService::kJobLimit));
  EXPECT_EQ(run1.status, PrintJobRun::Status::failed);
  EXPECT_TRUE(logs_.contains(spdlog::level::err, "PrintClientConsole print order not started"));
  EXPECT_TRUE(fake_.calls().empty());

  EXPECT_EQ(run(service_.printJobExitCode(large)), 0);
  ASSERT_EQ(fake_.jobCalls().size(), 1u);
  EXPECT_EQ(fake_.jobCalls()[0].at("payload"), large);
}

TEST_F(PrintClientCliServiceTest, TypesThatReadAsOptionsAreRefused) {
  // An empty type or one starting with a dash could be taken for an option of the program. The
  // argument builder throws on it, while printJob turns the refusal into false and starts nothing.
  for (const char* type : {"", "-", "--version", "-x"}) {
    EXPECT_THROW(PrintClientCliService::buildJobArgs(type, kPayload), std::invalid_argument)
        << type;
    EXPECT_FALSE(run(service_.printJob(kPayload, type)));
  }
  EXPECT_TRUE(fake_.calls().empty());
}

// Without a usable HOME the password database names the home: a path
// relative to the working directory is never run.
TEST(PrintClientPathsTest, HomeIsNeverRelative) {
  // Covers a missing value and a relative one; both must still lead to an absolute path.
  for (const std::optional<std::string>& home :
       {std::optional<std::string>(), std::optional<std::string>("relative/home")}) {
    test::ScopedEnv env("HOME", home);
    const std::filesystem::path binary = PrintClientPaths::binaryPath();
    EXPECT_TRUE(binary.is_absolute()) << binary;
    EXPECT_EQ(binary.filename(), "PrintClientConsole");
    // The program sits in a folder of its own below the root, so two steps up from the binary must
    // give the root, computed under the same HOME.
    EXPECT_EQ(binary.parent_path().parent_path(), PrintClientPaths::root());
  }
  test::ScopedEnv env("HOME", "/srv/caixa");
  EXPECT_EQ(PrintClientPaths::binaryPath(),
            "/srv/caixa/.local/share/Corvel/PrintClientConsole/PrintClientConsole");
}

}  // namespace
}  // namespace print_client_cli_service_test
}  // namespace pdv
