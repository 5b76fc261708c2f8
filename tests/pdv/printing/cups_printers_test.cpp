/*
 * Checks how print queue names are taken from lpstat output, first with the parser on plain text,
 * then end to end with a shell script run in place of lpstat. The end-to-end tests install the
 * script and then call list(), which drives the asynchronous listing on the main loop until it
 * finishes. The script and the test share a calls file in the temporary home, and a virtual clock
 * lets the time limit pass without real waiting.
 */
#include "pdv/printing/cups_printers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/time/virtual_time.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace cups_printers_test {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using namespace std::chrono_literals;

TEST(CupsPrintersParseTest, ReadsTheQueueNamesOfLpstat) {
  struct Case {
    const char* name;
    const char* text;
    Names expected;
  };
  // A name counts once, in order of first appearance, and CRLF, LF and a lone CR each end a line:
  // the second row's three lines give Caixa, Caixa, Bar, so the result is Caixa, Bar. First words
  // containing a slash, a hash or a colon are dropped, which also removes messages starting with
  // "lpstat:". Leading blanks are skipped, so Balcao survives.
  const std::vector<Case> cases = {
      {"accepting lines",
       "Cozinha accepting requests since Tue 15 Dec 2026 10:00:00 AM -03\n"
       "EPSON_TM20 accepting requests since Mon 14 Dec 2026 09:12:01 AM -03\n",
       {"Cozinha", "EPSON_TM20"}},
      {"a queue twice, CRLF and a lone CR",
       "Caixa accepting requests\r\nCaixa not accepting requests\rBar accepting requests",
       {"Caixa", "Bar"}},
      {"the tool's messages", "lpstat: No destinations added.\n", {}},
      {"empty and blank", "\n   \n\t\n", {}},
      {"instance, hash and colon words",
       "Caixa/rascunho accepting\nfila#2 accepting\nrejecting: x\n  Balcao   accepting\n",
       {"Balcao"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CupsPrinters::parseDestinations(c.text), c.expected);
  }
}

// A fake lpstat first on PATH: it notes its arguments and LC_ALL, prints
// the prepared output and exits with the prepared code.
class CupsPrintersListTest : public ::testing::Test {
 protected:
  test::TempHome home_;
  fs::path bin_ = home_.path() / "bin";
  test::ScopedEnv path_{"PATH", bin_.string() + ":" + std::string(std::getenv("PATH"))};
  // A non-English locale set here proves that the listing overrides it for its child: the script
  // must still see C.
  test::ScopedEnv lang_{"LC_ALL", std::string("pt_BR.UTF-8")};
  test::LogCapture logs_;
  std::shared_ptr<VirtualTime> time_ = std::make_shared<VirtualTime>();
  CupsPrinters printers_{time_};

  void installLpstat(const std::string& body) {
    fs::create_directories(bin_);
    const fs::path program = bin_ / "lpstat";
    // The temporary stream closes at the end of this statement. Linux refuses to execute a file
    // that is still open for writing. Appending keeps one line per run, and the body comes last so
    // that its exit code becomes the script's.
    std::ofstream(program) << "#!/bin/sh\n"
                           << "echo \"$@|$LC_ALL\" >> '" << (home_.path() / "calls").string()
                           << "'\n"
                           << body;
    fs::permissions(program, fs::perms::owner_all);
  }
  std::string calls() const {
    std::ifstream in(home_.path() / "calls");
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  // Virtual time moves only for the test of the time limit: lpstat is a
  // real program, and on a loaded machine it may well take longer to answer
  // than the loop stays quiet.
  Names list(bool timePasses = false) {
    return test::runToCompletion(printers_.list(), test::kHangGuard,
                                 timePasses ? time_.get() : nullptr);
  }
};

TEST_F(CupsPrintersListTest, AsksLpstatUntranslated) {
  installLpstat(
      "echo 'Cozinha accepting requests since Tue 15 Dec 2026'\n"
      "echo 'Caixa accepting requests since Tue 15 Dec 2026'\n");
  EXPECT_EQ(list(), (Names{"Cozinha", "Caixa"}));
  EXPECT_EQ(calls(), "-a|C\n");
}

TEST_F(CupsPrintersListTest, FailuresGiveAnEmptyList) {
  installLpstat("echo 'lpstat: Unable to connect to server' >&2\nexit 1\n");
  EXPECT_EQ(list(), Names{});

  fs::remove(bin_ / "lpstat");
  // With the original directories still on PATH, a system lpstat could be found and answer
  // instead.
  const test::ScopedEnv onlyOurs{"PATH", bin_.string()};
  EXPECT_EQ(list(), Names{});
  int warnings = 0;
  for (const auto& line : logs_.lines()) {
    warnings += line.message.find("Listing CUPS printers failed") != std::string::npos;
  }
  // Two listings fail above, yet exactly one line with this text is expected.
  EXPECT_EQ(warnings, 1);
}

TEST_F(CupsPrintersListTest, AHungLpstatIsKilledAtTheLimit) {
  // exec turns the shell into sleep, so the process to be killed is the sleeper itself. The name
  // printed before the hang must not come back as a partial result.
  installLpstat("echo 'Cozinha accepting'\nexec sleep 600\n");
  EXPECT_EQ(list(true), Names{});
  EXPECT_GE(time_->elapsed(), CupsPrinters::kListLimit);
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "lpstat did not answer"));
}

}  // namespace
}  // namespace cups_printers_test
}  // namespace pdv
