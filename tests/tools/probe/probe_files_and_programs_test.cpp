// Verbs that meet the world: the print-config file written by the
// application's own save, and the CUPS queue listing asked of an lpstat
// found on PATH (a fake one the test puts first).
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/models/json/json_text.h"
#include "core/models/json/utc_date_time_converter.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_home.h"
#include "tests/tools/probe/probe_child.h"

namespace probe_files_and_programs_test {
namespace {

namespace fs = std::filesystem;
using pdv::test::runProbeChild;

// Checks two calls that touch the system: saving the print configuration to disk and listing the
// CUPS queues. The save tests place a file in a temporary home, run the child, then compare its
// answer with what is on disk. The listing tests put a shell script named lpstat on PATH, so the
// child's environment decides which program it runs. Files are read in binary mode, because
// indentation and line ends are part of what is checked.
std::string fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The date of 2020 is deliberately old: a save that copied it instead of stamping the current time
// would fail the time window.
const std::string kDocument =
    R"({"version":"1.0.0","lastModified":"2020-01-01T00:00:00.000Z","settings":{},)"
    R"("printers":[{"id":"p1","branch":"s-1","name":"Caixa","paperSize":{"width":80}}]})";

TEST(ProbeFilesAndPrograms, PrintConfigSaveIndentsStampsAndKeepsForeignKeys) {
  pdv::test::TempHome home;
  const fs::path file = home.configDir() / "Corvel" / "print-config.json";
  fs::create_directories(file.parent_path());
  // The temporary stream closes at the end of this statement, so the child finds the file
  // complete.
  std::ofstream(file) << R"({"clientKey":{"a":1},"mode":"x","version":"0.9",)"
                      << R"("lastModified":"2019-01-01T00:00:00Z","settings":{},"printers":[]})";

  // The stamp carries milliseconds only. A start of 10.0007 s could be stamped 10.000 and seem to
  // lie before the save, so the lower bound is cut to milliseconds too. The upper bound needs no
  // cut, since truncation only makes the stamp earlier.
  const auto before =
      std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
  // The path is quoted by hand to form a JSON string, which works while it holds no quotes or
  // backslashes.
  const auto r =
      runProbeChild({"call", "PrinterConfigService.save", "\"" + file.string() + "\"", kDocument});
  const auto after = std::chrono::system_clock::now();
  ASSERT_EQ(r.status, 0) << r.err;
  const boost::json::object answer = pdv::parseJsonText(r.out).as_object();
  EXPECT_TRUE(answer.at("setAside").is_null());
  const std::string stamp(answer.at("lastModified").as_string());
  const auto stamped = pdv::UtcDateTimeConverter::fromJson(stamp);
  EXPECT_GE(stamped, before);
  EXPECT_LE(stamped, after);

  // The print client's key first, as it was; "mode" dropped; the
  // document's keys after it, two spaces a level.
  const std::string text = fileText(file);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(text.rfind("{\n  \"clientKey\": {\n    \"a\": 1\n  },\n  \"version\": \"1.0.0\",\n"
                       "  \"lastModified\": \"" +
                           stamp + "\",\n  \"settings\": {\n",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("\n  \"printers\": [\n    {\n      \"id\": \"p1\",\n"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("\"mode\""), std::string::npos) << text;
  EXPECT_EQ(pdv::parseJsonText(text).as_object().at("lastModified").as_string(), stamp);
}

TEST(ProbeFilesAndPrograms, PrintConfigSaveKeepsAnUnreadableFileAside) {
  pdv::test::TempHome home;
  const fs::path file = home.path() / "cfg" / "print-config.json";
  fs::create_directories(file.parent_path());
  // This is valid JSON but an array, not an object, and the save treats it as unreadable.
  std::ofstream(file) << "[1,2]";

  const auto r =
      runProbeChild({"call", "PrinterConfigService.save", "\"" + file.string() + "\"", kDocument});
  ASSERT_EQ(r.status, 0) << r.err;
  const boost::json::object answer = pdv::parseJsonText(r.out).as_object();
  ASSERT_TRUE(answer.at("setAside").is_string()) << r.out;
  const fs::path aside(std::string(answer.at("setAside").as_string()));
  EXPECT_EQ(aside.parent_path(), file.parent_path());
  // Only the start of the name is compared, because what follows the prefix is left open.
  EXPECT_EQ(aside.filename().string().rfind("print-config.json.corrupt-", 0), 0u);
  EXPECT_EQ(fileText(aside), "[1,2]");
  // No keys were taken over from the array, so version now comes first.
  EXPECT_EQ(fileText(file).rfind("{\n  \"version\": \"1.0.0\",\n", 0), 0u) << fileText(file);

  // No folder yet: the save makes it.
  const fs::path fresh = home.path() / "new" / "deeper" / "print-config.json";
  const auto made =
      runProbeChild({"call", "PrinterConfigService.save", "\"" + fresh.string() + "\"", kDocument});
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_TRUE(fs::exists(fresh));
}

// A fake lpstat first on PATH: it notes its arguments and LC_ALL, then runs
// the prepared body.
class ProbeCupsListing : public ::testing::Test {
 protected:
  // Members are initialised in the order declared: bin_ needs home_, and path_ needs bin_. They
  // are destroyed in reverse, so the environment is restored before the home goes.
  pdv::test::TempHome home_;
  fs::path bin_ = home_.path() / "bin";
  pdv::test::ScopedEnv path_{"PATH", bin_.string() + ":" + std::string(std::getenv("PATH"))};
  // A Portuguese locale in the parent shows that the listing sets its own: the script must still
  // note C.
  pdv::test::ScopedEnv lang_{"LC_ALL", std::string("pt_BR.UTF-8")};

  void installLpstat(const std::string& body) {
    fs::create_directories(bin_);
    const fs::path program = bin_ / "lpstat";
    // The call is appended, not overwritten, so a second run of lpstat would leave a second line
    // in calls.
    std::ofstream(program) << "#!/bin/sh\n"
                           << "echo \"$@|$LC_ALL\" >> '" << (home_.path() / "calls").string()
                           << "'\n"
                           << body;
    // The script must be executable to be run from PATH.
    fs::permissions(program, fs::perms::owner_all);
  }
};

TEST_F(ProbeCupsListing, ListsTheQueuesOfLpstat) {
  // Two names survive from five lines. The message starting with lpstat: is no queue, the name
  // with a slash adds no entry, the carriage return is stripped, and the repeated Cozinha is
  // listed once.
  installLpstat(
      "echo 'Cozinha accepting requests since Tue 15 Dec 2026'\n"
      "echo 'lpstat: Caixa2 is not responding'\n"
      "echo 'Cozinha/rascunho accepting requests'\n"
      "printf 'Caixa accepting requests\\r\\n'\n"
      "echo 'Cozinha accepting requests again'\n");
  const auto r = runProbeChild({"call", "CupsPrinters.list"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "[\"Cozinha\",\"Caixa\"]\n");
  // Asked once, untranslated.
  EXPECT_EQ(fileText(home_.path() / "calls"), "-a|C\n");
}

TEST_F(ProbeCupsListing, FailuresGiveAnEmptyList) {
  // The script names a queue before it exits with 1, so the empty answer shows that output from a
  // failed run is discarded.
  installLpstat("echo 'Cozinha accepting'\necho 'lpstat: Unable to connect' >&2\nexit 1\n");
  const auto failed = runProbeChild({"call", "CupsPrinters.list"});
  ASSERT_EQ(failed.status, 0) << failed.err;
  EXPECT_EQ(failed.out, "[]\n");

  fs::remove(bin_ / "lpstat");
  // PATH is cut to the now empty folder, so that an lpstat installed on the machine cannot be
  // found instead. The fixture's own PATH returns when this goes out of scope.
  const pdv::test::ScopedEnv onlyOurs{"PATH", bin_.string()};
  const auto missing = runProbeChild({"call", "CupsPrinters.list"});
  ASSERT_EQ(missing.status, 0) << missing.err;
  EXPECT_EQ(missing.out, "[]\n");
  // A program that cannot be found still gives status 0 and an empty list. The error stream is
  // where the cause appears.
  EXPECT_NE(missing.err.find("Listing CUPS printers failed"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace probe_files_and_programs_test
