// The print client's installer against the stand-in's static files over
// loopback: a feed and a zip archive.
#include "pdv/printing/print_client_installer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/crypto/file_digest.h"
#include "core/providers/core_providers.h"
#include "pdv/install/companion_install_errors.h"
#include "pdv/printing/print_client_paths.h"
#include "tests/pdv/install/release_archive_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_home.h"
#include "tools/standin-server/standin_server.h"

namespace pdv {
namespace print_client_installer_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The paths carry no "/static": feedUrl() and archiveUrl() add it to the server's base address,
// while the recorded requests are counted under the bare path. The same constants therefore serve
// both to publish a file and to count its downloads.
constexpr const char* kFeedPath = "/corvel-print/linux-x64/appcast.xml";
constexpr const char* kArchivePath = "/corvel-print/linux-x64/PrintClientConsole-1.5.0.zip";

using test::readWholeText;
using test::ZipEntries;
using test::zipOf;

class PrintClientInstallerTest : public ::testing::Test {
 protected:
  // The members exist before this body runs, so the temporary home is already in place when
  // pluginDir() is asked for.
  PrintClientInstallerTest() {
    // An older print client is installed.
    fs::create_directories(pluginDir());
    std::ofstream(pluginDir() / "PrintClientConsole") << "old program";
    // The archives published below have no entry of this name. Its absence after a success shows
    // that the folder was replaced rather than merged; its presence after a failure shows that
    // nothing was touched.
    std::ofstream(pluginDir() / "stale.txt") << "from 1.4";
  }

  fs::path pluginDir() const { return PrintClientPaths::pluginDir(); }
  std::string archiveUrl() const { return release_.archiveUrl(); }
  std::string feedUrl() const { return release_.feedUrl(); }
  // The digest has three cases: none given puts the archive's real SHA-256 in the feed, an empty
  // string leaves the attribute out, and other text goes in as it is, right or wrong.
  void publish(const ZipEntries& entries, std::optional<std::string> digest = {}) {
    release_.publish(entries, std::move(digest));
  }
  void publishFeed(const std::string& feed) { release_.publishFeed(feed); }

  // Runs one installation to its end; the states it went through.
  std::vector<InstallState> install() {
    // Declared before the subscription, so it is destroyed after it and the callback cannot write
    // to a dead vector. The listener is in place before install() is called, because the first
    // state change comes during that call.
    std::vector<InstallState> states;
    auto listening = container_.listen(printClientInstallerProvider,
                                       [&](const InstallState& s) { states.push_back(s); });
    test::runToCompletion(container_.read(printClientInstallerProvider.notifier()).install());
    return states;
  }
  InstallState state() { return container_.read(printClientInstallerProvider); }
  std::string failure() {
    const InstallState s = state();
    // Points into the local copy `s`, so the message is copied out before the function returns.
    // The placeholder makes a failed comparison readable when the state is another one.
    const auto* failed = std::get_if<InstallFailed>(&s);
    return failed != nullptr ? failed->message : "(not failed)";
  }
  bool archiveRequested() { return release_.requestsOf(kArchivePath) > 0; }
  // Only the installed folder remains beside the fiscal signer's place.
  std::vector<std::string> rootEntries() const {
    return test::folderEntries(PrintClientPaths::root());
  }
  // Checks contents as well as names, and then the root folder, where a partial download or an
  // unpacking folder left behind would show as a second entry.
  void expectOldProgramKept() {
    EXPECT_EQ(readWholeText(pluginDir() / "PrintClientConsole"), "old program");
    EXPECT_EQ(readWholeText(pluginDir() / "stale.txt"), "from 1.4");
    EXPECT_EQ(rootEntries(), std::vector<std::string>{"PrintClientConsole"});
  }

  // The order of these members matters: release_ keeps a reference to server_ and takes its
  // scratch folder from home_, and container_ reads the server's address. Destruction runs the
  // other way, so the container goes first and the home last.
  test::TempHome home_;
  test::LogCapture logs_;
  standin::StandinServer server_;
  test::ReleasePublisher release_{server_, home_.path() / "scratch", kFeedPath, kArchivePath,
                                  "1.5.0"};
  ProviderContainer container_{
      {overrideWithValue(appConfigProvider, AppConfig::withServer(server_.baseUrl(), ""))}};
};

TEST_F(PrintClientInstallerTest, InstallsTheArchiveInPlaceOfTheOldProgram) {
  // Large enough that a truncated copy would not pass for the whole program.
  const std::string program(200000, 'p');
  // The entries cover the shapes a zip may hold: a folder of its own, a file inside it, "./"
  // naming the destination itself, and a backslash as separator, which must become the folder
  // "docs" and not part of a file name.
  publish({{"PrintClientConsole", program},
           {"lib/", ""},
           {"lib/libprint.so", "library"},
           {"./", ""},
           {"docs\\readme.txt", "leia"}});
  // Sets the mark of an automatic attempt, so that the check further down can show a successful
  // install clearing it.
  container_.read(printClientAutoUpdateProvider.notifier()).start();

  const std::vector<InstallState> states = install();

  EXPECT_EQ(state(), InstallState(InstallSuccess{}));
  EXPECT_EQ(readWholeText(pluginDir() / "PrintClientConsole"), program);
  EXPECT_EQ(readWholeText(pluginDir() / "lib" / "libprint.so"), "library");
  EXPECT_EQ(readWholeText(pluginDir() / "docs" / "readme.txt"), "leia");
  EXPECT_FALSE(fs::exists(pluginDir() / "stale.txt"));
  struct stat info {};
  ASSERT_EQ(::stat((pluginDir() / "PrintClientConsole").c_str(), &info), 0);
  // zipOf sets no Unix mode on its entries, so the execute bits must come from the installer. All
  // three are required: 0755 & 0111 gives 0111, but 0744 & 0111 gives 0100 and fails.
  EXPECT_EQ(info.st_mode & 0111, 0111);
  EXPECT_EQ(rootEntries(), std::vector<std::string>{"PrintClientConsole"});
  EXPECT_FALSE(container_.read(printClientAutoUpdateProvider));

  // Downloading with the announced total and growing counts, then unpacking.
  ASSERT_GE(states.size(), 3u);
  // Counted from the end because the number of download reports is not fixed: success is last,
  // unpacking comes before it, and the final download report before that. The size check above
  // keeps these unsigned subtractions from wrapping.
  const auto* last = std::get_if<InstallInProgress>(&states[states.size() - 2]);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->progress, InstallProgress(InstallExtracting{}));
  const auto* downloading = std::get_if<InstallInProgress>(&states[states.size() - 3]);
  ASSERT_NE(downloading, nullptr);
  const auto* counts = std::get_if<InstallDownloading>(&downloading->progress);
  ASSERT_NE(counts, nullptr);
  EXPECT_EQ(counts->total, counts->received);
  EXPECT_TRUE(logs_.contains(spdlog::level::info, "PrintClientConsole install complete"));
}

TEST_F(PrintClientInstallerTest, AWrongDigestUnpacksNothing) {
  // Has the length of a SHA-256 in hexadecimal, so the mismatch is what fails here and not the
  // form of the digest.
  publish({{"PrintClientConsole", "new"}}, std::string(64, 'a'));
  install();
  EXPECT_EQ(failure(), "Checksum invalido: o download nao corresponde ao manifesto");
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "PrintClientIntegrityException: esperado aaaa"));
  expectOldProgramKept();
}

TEST_F(PrintClientInstallerTest, AnEntryOutsideTheFolderStopsTheUnpacking) {
  // A good entry comes first, so refusing the second must also leave no trace of what was accepted
  // before it.
  publish({{"PrintClientConsole", "new"}, {"../escaped.txt", "x"}});
  install();
  EXPECT_EQ(failure(),
            "Falha ao extrair: UnsafeArchiveEntryException: entrada fora do destino: "
            "../escaped.txt");
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "PrintClientConsole extraction failed"));
  expectOldProgramKept();
}

TEST_F(PrintClientInstallerTest, AFeedWithoutDigestDownloadsNothing) {
  // An empty string is not the same as no argument: the optional holds a value, so publish() does
  // not fall back to the real digest. The archive is still on the server, which gives the check
  // for zero requests its meaning.
  publish({{"PrintClientConsole", "new"}}, std::string());
  install();
  EXPECT_EQ(failure(), "Manifesto sem checksum");
  EXPECT_FALSE(archiveRequested());
  expectOldProgramKept();
}

// The operator reads in Portuguese what failed; the address, the status and
// the library's own text go to the log.
TEST_F(PrintClientInstallerTest, HttpFailuresEndTheInstallationWithAReadableCause) {
  // The failures run one after another in the same container, so each installation after the first
  // also shows that a failed state does not block a new attempt.
  publish({{"PrintClientConsole", "new"}});
  server_.staticFiles().refuse(kArchivePath, 503);
  install();
  EXPECT_EQ(failure(),
            "Falha no download: o servidor de atualizações está indisponível. Tente novamente "
            "mais tarde.");
  EXPECT_TRUE(logs_.contains(spdlog::level::warn,
                             "PrintClientConsole download failed: HTTP 503 "
                             "ao baixar " +
                                 archiveUrl()));

  // A connection that breaks off before the announced length.
  server_.staticFiles().cutAfter(kArchivePath, 10);
  install();
  EXPECT_EQ(failure(),
            "Falha no download: a conexão com o servidor de atualizações falhou. Verifique a "
            "internet.");
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "Connection closed after 10 of"));

  server_.staticFiles().refuse(kFeedPath, 404);
  install();
  EXPECT_EQ(failure(),
            "Falha ao resolver URL: o programa não foi encontrado no servidor de atualizações.");
  EXPECT_TRUE(
      logs_.contains(spdlog::level::warn,
                     "PrintClientConsole appcast resolution failed: HTTP 404 em " + feedUrl()));

  // Well-formed XML without an enclosure: the feed arrives, but there is no address to take from
  // it.
  publishFeed("<rss><item/></rss>");
  install();
  EXPECT_EQ(failure(),
            "Falha ao resolver URL: a lista de versões do servidor de atualizações está "
            "incompleta.");
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "appcast sem <enclosure url="));

  // A plain http archive off the loopback is never fetched.
  publishFeed("<enclosure url=\"http://example.com/a.zip\" sha256=\"aa\"/>");
  // The feed carries a digest, so a missing checksum cannot be what ends this installation. The
  // other feeds also use plain http, but on the loopback, which is accepted.
  install();
  EXPECT_EQ(failure(),
            "Falha no download: o endereço de atualização não é seguro (somente https).");
  expectOldProgramKept();

  for (const std::string& shown :
       {failure(), std::string("Falha ao resolver URL: ") + companionStatusReason(500)}) {
    EXPECT_EQ(shown.find("HTTP"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("http://"), std::string::npos) << shown;
  }
}

TEST_F(PrintClientInstallerTest, ASecondInstallWhileOneRunsDoesNothing) {
  publish({{"PrintClientConsole", "new"}});
  auto& installer = container_.read(printClientInstallerProvider.notifier());
  // The call runs up to its first wait before returning, so the state is already in progress on
  // the next line. That state is what turns the second call away, with a task that is complete at
  // once.
  Task<void> first = installer.install();
  EXPECT_TRUE(std::holds_alternative<InstallInProgress>(state()));
  Task<void> second = installer.install();
  EXPECT_TRUE(second.isReady());
  test::runToCompletion(std::move(first));
  EXPECT_EQ(state(), InstallState(InstallSuccess{}));
  // One feed request for two calls: the second neither ran nor was queued behind the first.
  EXPECT_EQ(release_.requestsOf(kFeedPath), 1);
}

// The print client's answer to "--check-update", set by the test.
class UpdateAnswer : public Notifier<std::optional<CheckUpdateResult>> {
 public:
  std::optional<CheckUpdateResult> build(Ref&) override { return std::nullopt; }
  // The overridden update provider watches this notifier, so a new value makes it compute again
  // and reach the follower as a fresh check would.
  void put(CheckUpdateResult result) { setState(std::move(result)); }
};
inline const NotifierProvider<UpdateAnswer> updateAnswerProvider{"updateAnswerProvider"};

TEST_F(PrintClientInstallerTest, TheShellUpdatesByItselfOnceUntilNoUpdateIsReported) {
  // A container of its own, because this test also replaces the update check with an answer that
  // is ready at once, without running the print client.
  ProviderContainer container(
      {overrideWithValue(appConfigProvider, AppConfig::withServer(server_.baseUrl(), "")),
       overrideWith(printClientUpdateProvider,
                    [](Ref ref) -> Task<std::optional<CheckUpdateResult>> {
                      return ready(ref.watch(updateAnswerProvider));
                    })});
  const auto feedReads = [this] { return release_.requestsOf(kFeedPath); };
  const auto installState = [&] { return container.read(printClientInstallerProvider); };
  // The follower is attached before the first answer and held to the end of the test; the answers
  // below act through it.
  ProviderSubscription following = followPrintClientUpdates(container);
  auto& answer = container.read(updateAnswerProvider.notifier());

  // No feed on the server: the automatic attempt fails and stays the only one.
  answer.put({.current = "1.4.0", .latest = "1.5.0", .updateAvailable = true});
  ASSERT_TRUE(
      test::pumpUntil([&] { return std::holds_alternative<InstallFailed>(installState()); }));
  // The mark outlives the failure, and this is what holds back a second automatic attempt.
  EXPECT_TRUE(container.read(printClientAutoUpdateProvider));
  // A later check that still finds an update starts nothing: an install
  // would have shown itself at once.
  answer.put({.current = "1.4.0", .latest = "1.5.1", .updateAvailable = true});
  EXPECT_TRUE(std::holds_alternative<InstallFailed>(installState()));
  EXPECT_EQ(feedReads(), 1);

  // With nothing newer the mark is cleared, which lets a later update start an attempt again.
  answer.put({.current = "1.5.1", .latest = "1.5.1", .updateAvailable = false});
  EXPECT_FALSE(container.read(printClientAutoUpdateProvider));
}

// The first argument says whether an update is available, the second whether an attempt was
// already made. Start needs (true, false) and reset needs (false, true); the other two pairs
// change nothing.
TEST(PrintClientAutoUpdateTest, StartsOnceAndClearsWhenNothingIsNewer) {
  EXPECT_EQ(printClientAutoUpdateStep(true, false), PrintClientAutoUpdateStep::start);
  EXPECT_EQ(printClientAutoUpdateStep(true, true), PrintClientAutoUpdateStep::none);
  EXPECT_EQ(printClientAutoUpdateStep(false, true), PrintClientAutoUpdateStep::reset);
  EXPECT_EQ(printClientAutoUpdateStep(false, false), PrintClientAutoUpdateStep::none);
}

}  // namespace
}  // namespace print_client_installer_test
}  // namespace pdv
