// The fiscal signer's installer against the stand-in's static files over
// loopback; the archive carries the fake signer, so the installed program
// answers the checks that follow an installation.
#include "pdv/fiscal/fiscal_cli_installer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/time/virtual_time.h"
#include "core/models/json/json_text.h"
#include "core/providers/core_providers.h"
#include "core/providers/time_providers.h"
#include "pdv/fiscal/fiscal_cli_paths.h"
#include "pdv/fiscal/fiscal_cli_service.h"
#include "tests/pdv/fiscal/fake_fiscal_cli.h"
#include "tests/pdv/install/release_archive_fixture.h"
#include "tests/support/build_paths.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"
#include "tools/standin-server/standin_server.h"

namespace pdv {
namespace fiscal_cli_installer_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::readWholeText;
using test::ZipEntries;

constexpr const char* kFeedPath = "/corvel-fiscal/linux-x64/appcast.xml";
// The version in the archive's name is the one the publisher below announces in the feed.
constexpr const char* kArchivePath = "/corvel-fiscal/linux-x64/FiscalCli-2.4.0.zip";

// The release 2.4.0: the fake signer, answering "--version" with 2.4.0.
ZipEntries newSigner() {
  // The scenario travels in the archive next to the program, so once installed the fake signer
  // answers 2.4.0 where the earlier one says 2.3.1. The line break in its output must not end up
  // in the version. The name ending in a slash is a folder, with no content of its own.
  return {{"FiscalCli", readWholeText(pdv::test::fakeFiscalCliProgram())},
          {"scenario.json", toJsonText(boost::json::object{{"version", {{"stdout", "2.4.0\n"}}}})},
          {"schemas/", ""},
          {"schemas/nfce.xsd", "<xs:schema/>"}};
}

class FiscalCliInstallerTest : public ::testing::Test {
 protected:
  FiscalCliInstallerTest() {
    // The installed signer (2.3.1) with a file the new release drops.
    std::ofstream(pluginDir() / "stale.txt") << "from 2.3";
  }

  fs::path pluginDir() const { return FiscalCliPaths::pluginDir(); }

  // The installation begins with this call, before the returned task is waited for; the test of
  // concurrent installations relies on that.
  Task<void> install() { return container_.read(fiscalCliInstallerProvider.notifier()).install(); }
  InstallState state() { return container_.read(fiscalCliInstallerProvider); }
  // The state is copied to a local first, because get_if hands back a pointer into it. When
  // nothing failed the text says so, which makes a wrong comparison readable.
  std::string failure() {
    const InstallState s = state();
    const auto* failed = std::get_if<InstallFailed>(&s);
    return failed != nullptr ? failed->message : "(not failed)";
  }
  // The new release packs the same program file as the old one, so equal bytes alone would not
  // tell them apart. It is stale.txt, which the release lacks, that proves the folder was not
  // replaced. The listing of the parent shows that no temporary or backup folder stayed behind.
  void expectOldSignerKept() {
    EXPECT_EQ(readWholeText(pluginDir() / "FiscalCli"),
              readWholeText(pdv::test::fakeFiscalCliProgram()));
    EXPECT_EQ(readWholeText(pluginDir() / "stale.txt"), "from 2.3");
    EXPECT_EQ(test::folderEntries(pluginDir().parent_path()),
              std::vector<std::string>{"FiscalCli"});
  }
  // Asked afresh.
  std::optional<FiscalCliUpdate> update() {
    container_.invalidate(fiscalCliUpdateProvider);
    return test::runToCompletion(container_.read(fiscalCliUpdateProvider.future()));
  }

  // The order counts: the fake signer comes first because the publisher's scratch folder lies in
  // its home, and server_ has to exist before release_ and container_ use it. The container is
  // destroyed first, while the clock and the counter it refers to are still there.
  test::FakeFiscalCli fake_;
  test::LogCapture logs_;
  standin::StandinServer server_;
  test::ReleasePublisher release_{server_, fake_.home().path() / "scratch", kFeedPath, kArchivePath,
                                  "2.4.0"};
  // Counts how often an installation asks for the certificate to be refreshed. The override below
  // replaces the real refresh, so the server needs no answer for it.
  int certificateFetches_ = 0;
  // The signer's checks and the downloads keep their time limits on a clock
  // that stands still: none passes while the fake signer or the loopback
  // server is answering, however busy the machine.
  VirtualTime limits_;
  ProviderContainer container_{
      {overrideWithValue(appConfigProvider, AppConfig::withServer(server_.baseUrl(), "")),
       overrideWithValue(schedulerProvider,
                         std::shared_ptr<Scheduler>(std::shared_ptr<void>(), &limits_)),
       overrideWithValue(fiscalCertificateInstallRefreshProvider,
                         FiscalCertificateInstallRefresh([this](ProviderContainer&) {
                           ++certificateFetches_;
                           return ready();
                         }))}};
};

TEST_F(FiscalCliInstallerTest, InstallsTheReleaseInPlaceOfTheOldSigner) {
  // Upper-case digest and attributes without a prefix.
  const std::string zip = release_.publish(newSigner());
  std::string digest = sha256OfBytes(zip);
  for (char& c : digest) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold.
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  // The archive stays the same and only the feed is written again. The installer must therefore
  // compare digests without regard to case and find the attributes without their prefix.
  release_.publishFeedNaming(zip, digest, "");
  EXPECT_EQ(update(), (FiscalCliUpdate{.installed = "2.3.1", .latest = "2.4.0"}));
  EXPECT_TRUE(update()->available());
  // Switched on beforehand so that the check after the installation can show it was switched off.
  container_.read(fiscalCliAutoUpdateProvider.notifier()).start();
  // The subscription keeps the status provider in use across the installation. The old version is
  // read once before it, so a status that was not refreshed would still show 2.3.1 at the end.
  auto watching = container_.listen(fiscalCliStatusProvider, [](const auto&) {});
  EXPECT_EQ(test::runToCompletion(container_.read(fiscalCliStatusProvider.future())).version,
            "2.3.1");

  test::runToCompletion(install());

  EXPECT_EQ(state(), InstallState(InstallSuccess{}));
  EXPECT_EQ(certificateFetches_, 1);
  EXPECT_EQ(readWholeText(pluginDir() / "schemas" / "nfce.xsd"), "<xs:schema/>");
  // The folder is replaced and not merged, so a file the new release lacks has to disappear.
  EXPECT_FALSE(fs::exists(pluginDir() / "stale.txt"));
  struct stat info {};
  ASSERT_EQ(::stat((pluginDir() / "FiscalCli").c_str(), &info), 0);
  // Owner, group and others must all have the execute bit, or the signer could not be started by
  // each of them.
  EXPECT_EQ(info.st_mode & 0111, 0111);
  EXPECT_EQ(test::folderEntries(pluginDir().parent_path()), std::vector<std::string>{"FiscalCli"});
  EXPECT_FALSE(container_.read(fiscalCliAutoUpdateProvider));
  EXPECT_TRUE(logs_.contains(spdlog::level::info, "FiscalCli install: buscando appcast"));
  // The checks read the new program.
  const FiscalCliStatus status =
      test::runToCompletion(container_.read(fiscalCliStatusProvider.future()));
  EXPECT_EQ(status, (FiscalCliStatus{FiscalCliHealth::ok, "2.4.0", "assinador pronto"}));
  // Installed and latest are both 2.4.0 now, so nothing is on offer.
  EXPECT_FALSE(update()->available());
}

TEST_F(FiscalCliInstallerTest, EveryFailureKeepsTheInstalledSigner) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string message;
    const char* logged;
  };
  // Each row breaks a different step: the digest check, the unpacking, the reading of the
  // manifest, the download and the search for the feed. The message is what the user gets, while
  // the logged text carries the technical cause, such as HTTP 503.
  const Case cases[] = {
      {"wrong digest", [&] { release_.publish(newSigner(), std::string(64, 'a')); },
       "Checksum inválido: o download não corresponde ao manifesto",
       "FiscalCli: checksum não confere: PrintClientIntegrityException: esperado aaaa"},
      {"entry outside the folder",
       [&] {
         release_.publish({{"FiscalCli", "novo"}, {"schemas/../../escaped.txt", "x"}});
       },
       "Falha ao extrair: UnsafeArchiveEntryException: entrada fora do destino: "
       "schemas/../../escaped.txt",
       "FiscalCli: extração falhou"},
      {"no digest", [&] { release_.publish(newSigner(), std::string()); }, "Manifesto sem checksum",
       "FiscalCli: appcast sem sha256 — instalação recusada"},
      {"archive refused",
       [&] {
         release_.publish(newSigner());
         server_.staticFiles().refuse(kArchivePath, 503);
       },
       "Falha no download: o servidor de atualizações está indisponível. Tente novamente mais "
       "tarde.",
       "FiscalCli: download falhou: HTTP 503 ao baixar"},
      {"feed missing", [&] { server_.staticFiles().refuse(kFeedPath, 404); },
       "Falha ao resolver URL: o programa não foi encontrado no servidor de atualizações.",
       "FiscalCli: appcast não resolveu: HTTP 404 em"},
  };
  for (const Case& c : cases) {
    // Taken before the row runs, since earlier rows may already have downloaded the archive.
    const int archiveReads = release_.requestsOf(kArchivePath);
    c.arrange();
    // No reset comes between the rows, so an installation must be able to start from a failed
    // state.
    test::runToCompletion(install());
    EXPECT_EQ(failure(), c.message) << c.name;
    EXPECT_TRUE(logs_.contains(c.logged)) << c.name;
    expectOldSignerKept();
    if (std::string(c.name) == "no digest") {
      // Without a digest the download could not be checked, so the installer has to refuse before
      // it asks for the archive.
      EXPECT_EQ(release_.requestsOf(kArchivePath), archiveReads);
    }
  }
  // From `schemas` the two steps up lead out of the target folder, so the entry would have landed
  // beside it.
  EXPECT_FALSE(fs::exists(pluginDir().parent_path() / "escaped.txt"));
  // The old signer still signs.
  EXPECT_TRUE(
      test::runToCompletion(container_.read(fiscalCliServiceProvider)->emit({})).has_value());

  container_.read(fiscalCliInstallerProvider.notifier()).reset();
  EXPECT_EQ(state(), InstallState(InstallIdle{}));
}

TEST_F(FiscalCliInstallerTest, OneInstallationAtATime) {
  release_.publish(newSigner());
  // The task is held without being waited for, so the calls below meet an installation that is
  // still running.
  Task<void> first = install();
  EXPECT_TRUE(std::holds_alternative<InstallInProgress>(state()));
  // The second call is not queued behind the first: it returns a task that is already done.
  EXPECT_TRUE(install().isReady());
  // A reset is ignored while an installation runs; otherwise the state would read idle and a
  // further one could start alongside.
  container_.read(fiscalCliInstallerProvider.notifier()).reset();
  EXPECT_TRUE(std::holds_alternative<InstallInProgress>(state()));
  test::runToCompletion(std::move(first));
  EXPECT_EQ(state(), InstallState(InstallSuccess{}));
  // A single request for the feed proves that the second call started nothing.
  EXPECT_EQ(release_.requestsOf(kFeedPath), 1);
}

TEST_F(FiscalCliInstallerTest, TheUpdateCheckNeedsAnInstalledSignerAndAFeed) {
  release_.publish(newSigner());
  fake_.scenario({{"version", {{"stdout", "2.4.0"}}}});
  EXPECT_FALSE(update()->available());
  // A signer that fails to tell its version counts as present with the version unknown. The latest
  // is still reported, but no update is offered, since there is nothing to compare it with.
  fake_.scenario({{"version", {{"exit", 1}}}});
  EXPECT_EQ(update(), (FiscalCliUpdate{.installed = std::nullopt, .latest = "2.4.0"}));
  EXPECT_FALSE(update()->available());

  server_.staticFiles().refuse(kFeedPath, 500);
  // A feed that fails reaches the caller as an exception, so it cannot be mistaken for being up to
  // date.
  EXPECT_THROW(update(), ReleaseFeedError);

  // Without a signer the feed is not asked.
  fake_.uninstall();
  const int feedReads = release_.requestsOf(kFeedPath);
  // With no signer there is no result at all, unlike the unknown version above. The feed still
  // refuses at this point, so asking it would have thrown.
  EXPECT_EQ(update(), std::nullopt);
  EXPECT_EQ(release_.requestsOf(kFeedPath), feedReads);
}

// The shell's automatic update: an older signer is replaced once; the
// check that follows the installation finds nothing newer.
TEST_F(FiscalCliInstallerTest, TheShellUpdatesAnOlderSignerByItself) {
  release_.publish(newSigner());
  std::vector<bool> flags;
  // Listening starts before the updates are followed, so that the first switch to true is not
  // missed.
  auto flagWatch =
      container_.listen(fiscalCliAutoUpdateProvider, [&](bool on) { flags.push_back(on); });
  // Kept in a variable so that the subscription lasts for the whole test.
  ProviderSubscription following = followFiscalCliUpdates(container_);

  ASSERT_TRUE(test::pumpUntil([&] { return state() == InstallState(InstallSuccess{}); }));
  // The check after the installation is the moment at which a second one could begin. Waiting
  // until it reports 2.4.0 gives the counts below their meaning.
  ASSERT_TRUE(test::pumpUntil([&] {
    const auto value = container_.read(fiscalCliUpdateProvider);
    return value.hasValue() && value.value() && value.value()->installed == "2.4.0";
  }));
  // Switched on once and off once: a repeated attempt would add another pair.
  EXPECT_EQ(flags, (std::vector<bool>{true, false}));
  EXPECT_EQ(release_.requestsOf(kArchivePath), 1);

  // Stopping when the update is already off leaves it off.
  stopFiscalCliAutoUpdate(container_);
  EXPECT_FALSE(container_.read(fiscalCliAutoUpdateProvider));
}

}  // namespace
}  // namespace fiscal_cli_installer_test
}  // namespace pdv
