// The run script's demo installs the companion programs as an operator
// would: from the release feeds the stand-in server publishes with the
// built fake programs. The installed print client prints (it records every
// job beside itself) and both report the version their feed announced, so
// no update loop starts.
#include "tools/standin-server/demo_release_feeds.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <fstream>

#include "base/crypto/file_digest.h"
#include "core/providers/core_providers.h"
#include "pdv/fiscal/fiscal_cli_installer.h"
#include "pdv/fiscal/fiscal_cli_paths.h"
#include "pdv/install/companion_release.h"
#include "pdv/printing/print_client_cli_service.h"
#include "pdv/printing/print_client_installer.h"
#include "pdv/printing/print_client_paths.h"
#include "tests/support/build_paths.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_home.h"
#include "tools/standin-server/standin_server.h"

namespace pdv {
namespace demo_release_feeds_test {
namespace {

using namespace std::chrono_literals;

class DemoReleaseFeedsTest : public ::testing::Test {
 protected:
  DemoReleaseFeedsTest() {
    standin::publishDemoReleaseFeeds(server_, {.printClient = test::fakePrintClientProgram(),
                                               .fiscalCli = test::fakeFiscalCliProgram()});
  }

  test::TempHome home_;
  standin::StandinServer server_;
  ProviderContainer container_{
      {overrideWithValue(appConfigProvider, AppConfig::withServer(server_.baseUrl(), ""))}};
};

TEST_F(DemoReleaseFeedsTest, ThePrintClientAndTheSignerInstallFromTheirFeeds) {
  test::runToCompletion(container_.read(printClientInstallerProvider.notifier()).install());
  ASSERT_EQ(container_.read(printClientInstallerProvider), InstallState(InstallSuccess{}));
  test::runToCompletion(container_.read(fiscalCliInstallerProvider.notifier()).install());
  ASSERT_EQ(container_.read(fiscalCliInstallerProvider), InstallState(InstallSuccess{}));

  auto cli = container_.read(printClientCliServiceProvider);
  EXPECT_EQ(test::runToCompletion(cli->getVersion()),
            std::optional<std::string>(standin::kDemoPrintClientVersion));
  const auto update = test::runToCompletion(cli->checkUpdate());
  ASSERT_TRUE(update.has_value());
  EXPECT_FALSE(update->updateAvailable);

  // A job reaches the installed client, which writes what it got beside
  // itself.
  EXPECT_TRUE(
      test::runToCompletion(cli->printJob(boost::json::object{{"title", "Pedido #14"}}, "order")));
  std::ifstream calls(PrintClientPaths::pluginDir() / "calls.jsonl");
  std::string last;
  for (std::string line; std::getline(calls, line);) {
    last = line;
  }
  const boost::json::object job = boost::json::parse(last).as_object();
  EXPECT_EQ(job.at("mode"), "job");
  EXPECT_EQ(job.at("type"), "order");
  EXPECT_EQ(job.at("payload").at("title"), "Pedido #14");

  EXPECT_TRUE(std::filesystem::exists(FiscalCliPaths::pluginDir() / "FiscalCli"));
}

TEST_F(DemoReleaseFeedsTest, EachFeedNamesItsArchiveWithItsDigestAndVersion) {
  const std::string archive =
      standin::zipProgram(test::fakePrintClientProgram(), "PrintClientConsole");
  const std::string url = server_.baseUrl() + "/static/corvel-print/linux-x64/a.zip";
  const PrintClientRelease release = PrintClientRelease::parse(
      standin::demoAppcast(url, standin::kDemoPrintClientVersion, archive), "feed");
  EXPECT_EQ(release.url, url);
  EXPECT_EQ(release.version, std::optional<std::string>(standin::kDemoPrintClientVersion));
  EXPECT_EQ(release.sha256, std::optional<std::string>(sha256OfBytes(archive)));
}

}  // namespace
}  // namespace demo_release_feeds_test
}  // namespace pdv
