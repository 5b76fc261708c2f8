// The fiscal signer's driver against the fake signer installed in a
// temporary HOME: real processes, virtual time for the limits.
#include "pdv/fiscal/fiscal_cli_service.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <string>

#include "base/time/virtual_time.h"
#include "core/models/json/json_text.h"
#include "core/providers/time_providers.h"
#include "pdv/fiscal/fiscal_cli_paths.h"
#include "tests/pdv/fiscal/fake_fiscal_cli.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace fiscal_cli_service_test {
namespace {

using boost::json::object;
using test::FakeFiscalCli;

constexpr const char* kCertificate = "MIIKcertificadoDaLojaEmBase64";
constexpr const char* kPassword = "senha-do-certificado";

// The default padding of 0 leaves the field an empty string. A test that needs a request too big
// for a pipe's buffer passes a size, and the text then outgrows it by the other fields.
object signingRequest(std::size_t padding = 0) {
  return {{"order_id", "o-1"},
          {"certificate", {{"pfx_base64", kCertificate}, {"password", kPassword}}},
          {"padding", std::string(padding, 'p')}};
}

// Tests send this through toJsonText() and compare the parsed result as an object, so spacing and
// key order play no part. It also has to match what the fake answers when no scenario is set.
const object kSignedReply = parseJsonText(
                                "{\"outcome\":\"signed\",\"document\":{\"status\":\"100\","
                                "\"xml_base64\":\"PE5GZT48L05GZT4=\"},\"message\":"
                                "\"Autorizado o uso da NFC-e\"}")
                                .as_object();

class FiscalCliServiceTest : public ::testing::Test {
 protected:
  // Declaration order matters here: the fake is in place before the service exists, and time_ must
  // be built before service_, which takes it in its initializer.
  FakeFiscalCli fake_;
  test::LogCapture logs_;
  std::shared_ptr<VirtualTime> time_ = std::make_shared<VirtualTime>();
  FiscalCliService service_{time_};

  // Real I/O only: the time limits never pass.
  template <class T>
  T run(Task<T> task) {
    // No virtual clock is passed to the pump, so a slow machine cannot make a limit expire in
    // these runs.
    return test::runToCompletion(std::move(task));
  }

  // Waits until the program has recorded `calls` calls (the last one is
  // running), then lets virtual time pass its limits.
  template <class T>
  T runPastLimits(Task<T> task, std::size_t calls) {
    // The count covers the whole test, because scenario() does not clear earlier calls. Moving
    // time before the program has recorded itself could end the run early, and the entry that
    // tests then look up by index would not exist.
    EXPECT_TRUE(
        test::pumpUntil([&] { return fake_.calls().size() >= calls; }));
    return test::runToCompletion(std::move(task), test::kHangGuard, time_.get());
  }

  // Looks only at lines captured so far, so call it after the runs it is meant to cover.
  void expectNoSecretLogged() {
    for (const auto& line : logs_.lines()) {
      EXPECT_EQ(line.message.find(kPassword), std::string::npos) << line.message;
      EXPECT_EQ(line.message.find(kCertificate), std::string::npos) << line.message;
    }
  }
};

TEST_F(FiscalCliServiceTest, TheRequestTravelsOnlyOnStandardInput) {
  EXPECT_EQ(run(service_.emit(signingRequest())), kSignedReply);

  const auto calls = fake_.calls();
  ASSERT_EQ(calls.size(), 1u);
  // The exact argument list shows that nothing from the request, the password included, is put on
  // the command line, where other processes could read it.
  EXPECT_EQ(calls[0].at("argv"), (boost::json::array{"--type", "nfce"}));
  EXPECT_EQ(calls[0].at("cwd"), boost::json::value(FiscalCliPaths::pluginDir().string()));
  // The input is parsed before comparing, so the check is on content and not on how the service
  // formats it.
  EXPECT_EQ(parseJsonText(calls[0].at("input").as_string()), signingRequest());
  expectNoSecretLogged();
}

TEST_F(FiscalCliServiceTest, TheReplyIsTheLastLineStartingWithABrace) {
  struct Case {
    const char* name;
    object behaviour;
    std::optional<object> reply;
  };
  const std::string reply = toJsonText(kSignedReply);
  // The exit code does not decide the result: a reply with exit 2 is still returned. The choice of
  // line comes before parsing, so in the broken line case the last brace line is picked, fails to
  // parse and gives nullopt, with no return to the valid line above it.
  const Case cases[] = {
      {"noise around the reply", {{"stdout", "progress\n" + reply + "\ndone\n"}}, kSignedReply},
      {"the reply on an error exit", {{"stdout", reply + "\n"}, {"exit", 2}}, kSignedReply},
      {"an indented reply with CRLF", {{"stdout", "   " + reply + "\r\n"}}, kSignedReply},
      {"a later broken line wins over a valid one",
       {{"stdout", reply + "\n{\"outcome\": \"sig\n"}},
       std::nullopt},
      {"noise only", {{"stdout", "assinando...\nerro: certificado vencido\n"}}, std::nullopt},
      {"a brace line that is no object", {{"stdout", "{1, 2}\n"}}, std::nullopt},
      {"nothing at all", {{"exit", 1}}, std::nullopt},
  };
  for (const Case& c : cases) {
    // A scenario replaces the one before it as a whole, so no behaviour leaks from one case into
    // the next.
    fake_.scenario({{"emit", c.behaviour}});
    EXPECT_EQ(run(service_.emit(signingRequest())), c.reply) << c.name;
  }
  // A configuration or data error is a reply like any other: the caller
  // reads its outcome.
  const object refused{{"outcome", "error"}, {"message", "CSC não configurado"}};
  // Exit 3 with a well-formed object comes back unchanged. nullopt is kept for runs that gave no
  // usable reply, which lets the caller tell a refusal from a failed run.
  fake_.scenario({{"emit", {{"stdout", toJsonText(refused) + "\n"}, {"exit", 3}}}});
  EXPECT_EQ(run(service_.emit(signingRequest())), refused);
}

TEST_F(FiscalCliServiceTest, ParsesRepliesWithoutTheProgram) {
  EXPECT_EQ(FiscalCliService::parseReply("{\"a\":1}\n{\"a\":2}"), (object{{"a", 2}}));
  // "[1]" does not start with a brace, so it is skipped and the object on the line before it is
  // the reply.
  EXPECT_EQ(FiscalCliService::parseReply("{\"a\":1}\n[1]\n"), (object{{"a", 1}}));
  EXPECT_EQ(FiscalCliService::parseReply(""), std::nullopt);
  // The whole line has to be one object; text after the closing brace makes it invalid.
  EXPECT_EQ(FiscalCliService::parseReply("{\"a\":1} trailing"), std::nullopt);
}

// Both outputs are drained while the input is written: a program that
// prints 2 MiB on standard error before reading a 1 MiB request neither
// blocks nor loses its reply.
TEST_F(FiscalCliServiceTest, LargeOutputAndLargeInputDoNotDeadlock) {
  const std::string reply = toJsonText(kSignedReply);
  fake_.scenario(
      {{"emit",
        {{"stdout", reply + "\n"}, {"stderrBytes", 2 * 1024 * 1024}, {"readInput", "last"}}}});
  EXPECT_EQ(run(service_.emit(signingRequest(1024 * 1024))), kSignedReply);
  ASSERT_EQ(fake_.calls().size(), 1u);
  // The padding alone is 1048576 bytes, so a strictly greater count shows that the rest of the
  // JSON arrived too.
  EXPECT_GT(fake_.calls()[0].at("inputBytes").as_int64(), 1024 * 1024);
}

// A program that ends without reading its input: the write fails instead
// of the application dying of SIGPIPE, and the run counts as failed.
TEST_F(FiscalCliServiceTest, AnEarlyExitWithoutReadingIsAFailure) {
  // The size matters: a small request could fit in the pipe's buffer and be written without a
  // reader. The fake also prints a valid reply, which must not hide the failed write.
  fake_.scenario({{"emit", {{"readInput", "never"}, {"stdout", toJsonText(kSignedReply)}}}});
  EXPECT_EQ(run(service_.emit(signingRequest(1024 * 1024))), std::nullopt);
  EXPECT_TRUE(logs_.contains(spdlog::level::err, "Falha ao assinar em contingência"));
  ASSERT_EQ(fake_.calls().size(), 1u);
  EXPECT_TRUE(FakeFiscalCli::gone(fake_.calls()[0]));

  // The application goes on signing.
  fake_.scenario({});
  EXPECT_EQ(run(service_.emit(signingRequest())), kSignedReply);
  expectNoSecretLogged();
}

TEST_F(FiscalCliServiceTest, AHungSignerIsKilledAtItsLimit) {
  fake_.scenario({{"emit", {{"hang", true}}}});
  EXPECT_EQ(runPastLimits(service_.emit(signingRequest()), 1), std::nullopt);
  // Returning nullopt is not enough: the hung process must have ended too, or each timeout would
  // leave one behind.
  EXPECT_TRUE(FakeFiscalCli::gone(fake_.calls()[0]));
  EXPECT_TRUE(logs_.contains(spdlog::level::err, "Falha ao assinar em contingência"));
}

TEST_F(FiscalCliServiceTest, CheckReportsHealthVersionAndDetail) {
  struct Case {
    const char* name;
    object scenario;
    FiscalCliStatus status;
  };
  // The detail is standard output followed by standard error, trimmed, so "a" and "b\n" give "ab",
  // and an empty result becomes nullopt. Health follows the exit code of --health alone: a
  // --version that exits with 1 loses its version but leaves the health ok.
  const Case cases[] = {
      {"healthy", {}, {FiscalCliHealth::ok, "2.3.1", "assinador pronto"}},
      {"failing with a message on standard error",
       {{"health", {{"stderr", "  certificado ausente \n"}, {"exit", 1}}}},
       {FiscalCliHealth::failing, "2.3.1", "certificado ausente"}},
      {"both outputs, in that order",
       {{"health", {{"stdout", "a"}, {"stderr", "b\n"}}}},
       {FiscalCliHealth::ok, "2.3.1", "ab"}},
      {"a blank version and a silent health",
       {{"version", {{"stdout", "  \n"}}}, {"health", {{"exit", 0}}}},
       {FiscalCliHealth::ok, std::nullopt, std::nullopt}},
      {"a version that exits with an error",
       {{"version", {{"stdout", "2.3.1"}, {"exit", 1}}}},
       {FiscalCliHealth::ok, std::nullopt, "assinador pronto"}},
  };
  for (const Case& c : cases) {
    fake_.scenario(c.scenario);
    EXPECT_EQ(run(service_.check()), c.status) << c.name;
  }
  const auto calls = fake_.calls();
  // check() runs --version and then --health, so five cases record ten calls, with the version
  // call at even indexes. The assertion stops the test before the indexing below could go out of
  // range.
  ASSERT_EQ(calls.size(), 2 * std::size(cases));
  EXPECT_EQ(calls[0].at("argv"), (boost::json::array{"--version"}));
  EXPECT_EQ(calls[1].at("argv"), (boost::json::array{"--health"}));
  EXPECT_EQ(calls[1].at("cwd"), boost::json::value(FiscalCliPaths::pluginDir().string()));
}

TEST_F(FiscalCliServiceTest, AHungHealthCheckIsUnreachableAndKilled) {
  fake_.scenario({{"health", {{"hang", true}}}});
  // Call 1 is --version, which answers, and call 2 is the hanging --health. The version already
  // read is kept in the unreachable status.
  EXPECT_EQ(runPastLimits(service_.check(), 2),
            (FiscalCliStatus{FiscalCliHealth::unreachable, "2.3.1", std::nullopt}));
  EXPECT_TRUE(FakeFiscalCli::gone(fake_.calls()[1]));
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "FiscalCli --health falhou"));

  fake_.scenario({{"version", {{"hang", true}}}});
  // The two calls of check() are still recorded, so this --version is the third call, at index 2.
  EXPECT_EQ(runPastLimits(service_.version(), 3), std::nullopt);
  EXPECT_TRUE(FakeFiscalCli::gone(fake_.calls()[2]));
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "FiscalCli --version falhou"));
}

TEST_F(FiscalCliServiceTest, AMissingSignerStartsNothing) {
  fake_.uninstall();
  EXPECT_FALSE(service_.isInstalled());
  // Only the health is given, so version and detail are expected at their defaults.
  EXPECT_EQ(run(service_.check()), (FiscalCliStatus{FiscalCliHealth::missing}));
  EXPECT_EQ(run(service_.version()), std::nullopt);
  EXPECT_EQ(run(service_.emit(signingRequest())), std::nullopt);
  EXPECT_TRUE(
      logs_.contains(spdlog::level::warn, "Emissão local pedida sem o assinador instalado"));
  EXPECT_TRUE(fake_.calls().empty());
}

TEST_F(FiscalCliServiceTest, TheStatusProviderChecksAgainAfterInvalidation) {
  ProviderContainer container(
      {overrideWithValue(schedulerProvider, std::static_pointer_cast<Scheduler>(time_))});
  auto read = [&] { return run(container.read(fiscalCliStatusProvider.future())); };
  // The subscription is held to the end of the test, so the provider stays listened to between the
  // reads.
  auto keep = container.listen(fiscalCliStatusProvider, [](const auto&) {});
  EXPECT_EQ(read().health, FiscalCliHealth::ok);
  fake_.scenario({{"health", {{"exit", 4}}}});
  // The program would now fail with exit 4, but the provider still holds its first result. Only
  // invalidate() below makes it run the check again.
  EXPECT_EQ(read().health, FiscalCliHealth::ok);
  container.invalidate(fiscalCliStatusProvider);
  EXPECT_EQ(read().health, FiscalCliHealth::failing);
}

}  // namespace
}  // namespace fiscal_cli_service_test
}  // namespace pdv
