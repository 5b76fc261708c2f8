// Runs the built pdv-probe as a real child process, the way scripts and
// reviewers use it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scoped_env.h"
#include "tests/tools/probe/probe_child.h"

namespace probe_test {

namespace {

using Outcome = pdv::test::ProbeOutcome;

// Exercises pdv-probe's read, call, money and enum commands from the command line inwards:
// arguments and standard input go in, and exit status, output and error text come back in an
// Outcome. Most tests go through runProbeChild; the last one also starts a fresh process with
// runProbeProcess and requires the same answer from both.
Outcome runProbe(const std::vector<std::string>& args, const std::string& input = "") {
  return pdv::test::runProbeChild(args, input);
}

// The record is read and then written again, so the output shows what both steps do: 1500.9 is cut
// to 1500, the -03:00 time becomes 15:00 UTC, absent fields get their defaults, and the null note
// and the unknown key disappear.
TEST(PdvProbe, ReadPrintsTheWritersJsonOnOneLine) {
  const Outcome r =
      runProbe({"read", "ConventionsSample"},
               R"({"id":"a","total_cents":1500.9,"created_at":"2024-03-01T12:00:00-03:00",)"
               R"("note":null,"unknown":1,"parts":[{"name":"p","quantity":2}]})");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, R"({"id":"a","status":"pending","total_cents":1500,"discount_cents":0,)"
                   R"("is_active":false,"created_at":"2024-03-01T15:00:00.000Z",)"
                   R"("parts":[{"name":"p","quantity":2}]})"
                   "\n");
}

TEST(PdvProbe, ReaderFailureExitsTwoNamingTheKey) {
  const Outcome r =
      runProbe({"read", "ConventionsSample"}, R"({"id":"a","created_at":"2024-03-01T12:00:00Z"})");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("ConventionsSample: key \"total_cents\": required value is missing"),
            std::string::npos)
      << r.err;

  // Text that isn't JSON shares exit status 2 with a missing key and with an unknown record name.
  const Outcome notJson = runProbe({"read", "ConventionsSample"}, "{");
  EXPECT_EQ(notJson.status, 2);
  const Outcome unknown = runProbe({"read", "NoSuchRecord"}, "{}");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("NoSuchRecord"), std::string::npos);
}

TEST(PdvProbe, CallsAndApplicationErrors) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
  };
  // Rates are in hundredths of a percent: 999 at 250 is 24.975, rounded to 25, and -5 at 5000 is
  // -2.5, rounded away from zero to -3. As a binary number 0.285 lies just below its decimal
  // value, so it gives 28 cents. "25:99" isn't range checked: 25 * 60 + 99 = 1599. An application
  // error exits 3 with its JSON on standard output; a bad command line exits 2 and prints nothing
  // there.
  const Case cases[] = {
      {{"call", "percentOf", "999", "250"}, 0, "25\n"},
      {{"call", "IntFromDynamicConverter.fromJson", "\"0x1F\""}, 0, "31\n"},
      {{"call", "IntFromDynamicConverter.fromJson", "true"}, 0, "null\n"},
      {{"call", "minutesSinceMidnight", "\"25:99\""}, 0, "1599\n"},
      {{"call", "percentOf", "9223372036854775807", "10000"},
       3,
       "{\"code\":\"MONEY_OUT_OF_RANGE\",\"message\":\"Valor fora do limite permitido.\"}\n"},
      {{"money", "format", "-1990"}, 0, "\"-R$\u00A019,90\"\n"},
      {{"money", "percent", "1250"}, 0, "\"12,5%\"\n"},
      {{"money", "percent-of", "-5", "5000"}, 0, "-3\n"},
      {{"money", "from-reais", "0.285"}, 0, "28\n"},
      {{"enum", "OrderStatusValue", "draft"},
       0,
       "{\"type\":\"OrderStatusValue\",\"member\":\"pending\",\"position\":6,\"wire\":"
       "\"pending\",\"label\":\"Pendente\",\"stageLabel\":\"Preparando\"}\n"},
      {{"call", "percentOf", "1"}, 2, ""},
      {{"call", "percentOf", "\"1\"", "2"}, 2, ""},
      {{"call", "percentOf", "x", "2"}, 2, ""},
      {{"call", "noSuchRule"}, 2, ""},
      {{"money", "format", "1.5"}, 2, ""},
      {{}, 2, ""},
  };
  for (const auto& c : cases) {
    const Outcome r = runProbe(c.args);
    // Labels a failure with the whole command line; indexing args would fail for the case that has
    // none.
    std::string joined;
    for (const auto& a : c.args) {
      joined += a + " ";
    }
    EXPECT_EQ(r.status, c.status) << joined << r.err;
    EXPECT_EQ(r.out, c.out) << joined;
  }
}

// The tests ask the probe through its fork server; every answer must be the
// one a fresh probe process gives: output, errors, exit status, the input
// read to its end, and the caller's environment (the time zone here) and
// folder.
TEST(PdvProbe, ForkServerAnswersAsAFreshProcess) {
  const std::string order =
      R"({"id":"a","total_cents":1500.9,"created_at":"2024-03-01T12:00:00-03:00"})";
  struct Case {
    std::vector<std::string> args;
    std::string input;
  };
  // The 300 KiB of leading spaces are valid JSON whitespace and exceed a usual 64 KiB pipe buffer,
  // so the input can't pass in one piece.
  const Case cases[] = {
      {{"call", "percentOf", "999", "250"}, ""},
      {{"read", "ConventionsSample"}, order},
      {{"read", "ConventionsSample"}, "{"},
      {{"call", "percentOf", "9223372036854775807", "10000"}, ""},
      {{"call", "DateTimeDisplayExtensions.localTime", "\"2024-03-01T02:05:00Z\""}, ""},
      {{"read", "ConventionsSample"}, std::string(300 * 1024, ' ') + order},
      {{}, ""},
  };
  for (const char* zone : {"UTC", "America/Sao_Paulo"}) {
    // TZ must be set before both runs. 02:05 UTC on 1 March is 23:05 on 29 February in São Paulo,
    // so a server answering in the zone it started with would differ from the fresh process.
    pdv::test::ScopedEnv scoped("TZ", zone);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(zone) + " " + (c.args.empty() ? "" : c.args[0]));
      const Outcome served = pdv::test::runProbeChild(c.args, c.input);
      const Outcome fresh = pdv::test::runProbeProcess(c.args, c.input);
      EXPECT_EQ(served.status, fresh.status);
      EXPECT_EQ(served.out, fresh.out);
      EXPECT_EQ(served.err, fresh.err);
    }
  }
}

}  // namespace

}  // namespace probe_test
