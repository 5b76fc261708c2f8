// The update controller end to end: the stand-in server's manifest and
// image over loopback, the real downloader and installer, and a recording
// process starter in place of the detached script.
#include "pdv/update/update_controller.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/crypto/file_digest.h"
#include "base/time/glib_scheduler.h"
#include "base/time/virtual_time.h"
#include "core/app/app_paths.h"
#include "core/models/json/json_text.h"
#include "core/net/soup_http_client.h"
#include "core/net/soup_http_stream_client.h"
#include "core/providers/time_providers.h"
#include "pdv/exit/close_app.h"
#include "pdv/fiscal/fiscal_unqueued_notes.h"
#include "pdv/ports/fiscal_service.h"
#include "pdv/update/install_attempt_log.h"
#include "pdv/update/update_error_log.h"
#include "pdv/update/update_hold_sources.h"
#include "pdv/update/update_integrity_exception.h"
#include "tests/pdv/fiscal/unwritable_kept_notes.h"
#include "tests/support/fixtures.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/planted_link.h"
#include "tests/support/temp_home.h"
#include "tools/standin-server/standin_server.h"

namespace pdv {
namespace update_controller_test {
namespace {

namespace fs = std::filesystem;

// Both paths are relative to the server's "/static" prefix: files are stored and requests recorded
// without it, and only the addresses given to the checker and the manifest include it.
constexpr const char* kManifestPath = "/corvel-pdv/linux/manifest.json";
constexpr const char* kImagePath = "/corvel-pdv/linux/corvel-pdv-3.22.0.AppImage";

// Keeps each command line instead of starting a process, so a test can see what would have run and
// the install script never does.
class RecordingStarter final : public ProcessStarter {
 public:
  void startDetached(const std::vector<std::string>& argv) override { calls.push_back(argv); }
  std::vector<std::vector<std::string>> calls;
};

class FakeQueue final : public UpdateQueueWork {
 public:
  Task<std::int64_t> unattemptedCount() override {
    // The co_return below makes this a coroutine, so the exception goes to the task's promise and
    // does not leave the call directly.
    if (broken) {
      throw std::runtime_error("queue folder unreadable");
    }
    co_return count;
  }
  Subscription onChange(std::function<void()> listener) override {
    const auto id = ++lastId;
    listeners[id] = std::move(listener);
    // The closure holds a plain pointer to this queue, so subscriptions have to end before the
    // queue does. The fixture sees to that by disposing the container first.
    return Subscription([this, id] { listeners.erase(id); });
  }
  void changed() {
    // Iterates over a copy, because a listener may subscribe or unsubscribe while it runs, which
    // would disturb a loop over the map itself.
    auto copy = listeners;
    for (auto& [id, listener] : copy) {
      listener();
    }
  }
  std::int64_t count = 0;
  bool broken = false;
  std::map<int, std::function<void()>> listeners;
  int lastId = 0;
};

// The window's question: each one waits for the test's answer, or is
// answered at once with `immediate` (nothing: no window to ask over).
class AskingExitHost final : public AppExitHost {
 public:
  Task<void> hideWindow() override { return ready(); }
  // The question is recorded in either case, but a completer is added only when the answer is to
  // come later. answers can therefore be shorter than questions, and the two must not be matched
  // by index.
  Task<std::optional<bool>> confirm(PendingSyncQuestion question) override {
    questions.push_back(std::move(question));
    if (immediate) {
      return ready(*immediate);
    }
    answers.emplace_back();
    return answers.back().task();
  }
  // The exit expected here goes through the installer's exitProcess, counted in exits_. A call
  // arriving through this host would be the wrong route and fails the test.
  void exitProcess(int) override { ADD_FAILURE() << "the update ends the process itself"; }

  // Two levels of optional: empty outside means wait for the test, while a value that is itself
  // empty means nobody could be asked.
  std::optional<std::optional<bool>> immediate;
  std::vector<PendingSyncQuestion> questions;
  std::vector<Completer<std::optional<bool>>> answers;
};

// Plays the part of an open order: operationBusyProvider is overridden to watch it, so set()
// reaches the controller as a change of the busy state.
class BusyFlag : public Notifier<bool> {
 public:
  bool build(Ref&) override { return false; }
  void set(bool busy) { setState(busy); }
};
const NotifierProvider<BusyFlag> busyFlagProvider{"busyFlagProvider"};

class UpdateControllerTest : public ::testing::Test {
 protected:
  // The members exist by the time this body runs, so the temporary home is in place before the
  // paths are initialised and the server already has an address for the manifest.
  UpdateControllerTest() {
    AppPaths::resetForTesting();
    AppPaths::init();
    putManifest("3.22.0", sha256OfBytes(image_));
    server_.staticFiles().put(kImagePath, image_);
  }
  ~UpdateControllerTest() override {
    // Disposed while the other members are still alive, since the overrides and the options
    // capture this fixture and the controller may hold a subscription to the queue.
    container_.dispose();
    AppPaths::resetForTesting();
  }

  // The size is that of image_ whatever hash is given, so a test passing a wrong hash differs from
  // a good release in the hash alone.
  void putManifest(const std::string& version, const std::string& sha256) {
    boost::json::object manifest{{"version", version},
                                 {"url", server_.baseUrl() + "/static" + kImagePath},
                                 {"sha256", sha256},
                                 {"sizeBytes", image_.size()},
                                 {"releaseNotes", "- Mais rápido"}};
    server_.staticFiles().put(kManifestPath, boost::json::serialize(manifest), "application/json");
  }

  UpdateControllerOptions options() {
    // The network clients run on the real main loop because the loopback traffic is real. The
    // controller's own timers come from the virtual time_, so minutes pass only when a test
    // advances them.
    auto real = std::make_shared<GlibScheduler>();
    UpdateControllerOptions o;
    // The clock is a member of the fixture, so the shared pointer gets a deleter that does
    // nothing; an ordinary one would try to delete time_.
    o.checker = std::make_shared<UpdateChecker>(std::make_shared<SoupHttpClient>(real),
                                                server_.baseUrl() + "/static",
                                                std::shared_ptr<Clock>(&time_, [](Clock*) {}));
    o.downloader = std::make_shared<UpdateDownloader>(std::make_shared<SoupHttpStreamClient>(real),
                                                      [this] { return updates_; });
    o.installer = std::make_shared<UpdateInstaller>(UpdateInstallerEnvironment{
        .processStarter = starter_,
        .readEnv = [this](const char* name) -> std::optional<std::string> {
          return std::string(name) == "APPIMAGE" ? appImage_ : std::nullopt;
        },
        .updatesFolder = [this] { return updates_; },
        .processId = 4242,
        .exitProcess = [this] { ++exits_; },
    });
    // Counts how often the work due before an installation is run; the full update below expects
    // it exactly once.
    o.beforeInstall = [this]() -> Task<void> {
      ++flushes_;
      co_return;
    };
    o.random = [](std::int64_t bound) { return bound / 2; };
    return o;
  }

  // Looked up on each call and not kept, because a test may invalidate the provider and go on with
  // what the container builds next.
  UpdateController& controller() { return container_.read(updateControllerProvider.notifier()); }
  const UpdateState& state() { return container_.read(updateControllerProvider); }

  // Finishing the check does not mean the update has finished: the download may still be running,
  // so tests pump the loop afterwards until the phase or exit they wait for.
  void check() { test::runToCompletion(controller().checkNow()); }
  bool pumpUntilPhase(UpdatePhase phase) {
    return test::pumpUntil([&] { return state().phase == phase; });
  }

  std::string errorLog() {
    const auto path = UpdateErrorLog::filePath();
    return path && fs::exists(*path) ? test::readFile(*path) : "";
  }
  fs::path marker() const { return AppPaths::dataDir() / "install-attempt.json"; }

  // Declared first because updates_ and notes_ take their paths from it. Members are destroyed in
  // reverse order, so the home also outlives everything that uses its folders.
  test::TempHome home_;
  VirtualTime time_;
  standin::StandinServer server_;
  // 300000 bytes in two different halves. A download joined at the wrong offset would change the
  // length or move the point where A turns into B, and so the hash.
  std::string image_ = std::string(150000, 'A') + std::string(150000, 'B');
  fs::path updates_ = home_.dataDir() / "com.corvel.pdv" / "updates";
  std::shared_ptr<RecordingStarter> starter_ = std::make_shared<RecordingStarter>();
  std::shared_ptr<FakeQueue> queue_ = std::make_shared<FakeQueue>();
  // The path has a space in it, which checks that it travels as one argument of its own.
  std::optional<std::string> appImage_ = "/opt/corvel/Corvel PDV.AppImage";
  // Exiting only raises this count and the process goes on, so a test can run several
  // installations and compare the running total.
  int exits_ = 0;
  int flushes_ = 0;
  std::shared_ptr<AskingExitHost> exitHost_ = std::make_shared<AskingExitHost>();
  // Its folder cannot be written, so a note given to it stays in memory. Tests that keep no note
  // have nothing to be asked about and install straight away.
  std::shared_ptr<FiscalUnqueuedNotes> notes_ =
      test::notesWithoutTheirFolder(time_, home_.path() / "unqueued");
  // The keeper of the notes cannot be had, so neither can their count.
  bool notesUnreadable_ = false;
  // Declared last: the overrides use the members above, which must be constructed before it and
  // destroyed after it.
  ProviderContainer container_{{
      overrideWithValue(appExitHostProvider, std::shared_ptr<AppExitHost>(exitHost_)),
      overrideWith(fiscalUnqueuedNotesProvider,
                   [this](Ref&) {
                     if (notesUnreadable_) {
                       throw std::runtime_error("the kept notes' folder is unreadable");
                     }
                     return notes_;
                   }),
      overrideWithValue(schedulerProvider, std::shared_ptr<Scheduler>(&time_, [](Scheduler*) {})),
      overrideWithValue(clockProvider, std::shared_ptr<Clock>(&time_, [](Clock*) {})),
      overrideWith(updateControllerOptionsProvider, [this](Ref&) { return options(); }),
      overrideWithValue(updateQueueWorkProvider, std::shared_ptr<UpdateQueueWork>(queue_)),
      overrideWith(operationBusyProvider, [](Ref& ref) { return ref.watch(busyFlagProvider); }),
  }};
};

TEST_F(UpdateControllerTest, ANewerReleaseIsResumedAfterAnInterruptionVerifiedAndHandedOver) {
  std::vector<UpdatePhase> phases;
  auto listening = container_.listen(updateControllerProvider,
                                     [&](const UpdateState& s) { phases.push_back(s.phase); });
  // The connection ends after 120000 of 300000 bytes, which makes the first download fail with a
  // partial file on disk.
  server_.staticFiles().cutAfter(kImagePath, 120000);

  check();
  ASSERT_TRUE(pumpUntilPhase(UpdatePhase::failed));
  EXPECT_EQ(state().errorKind, UpdateErrorKind::networkFailed);
  EXPECT_NE(errorLog().find("] [download] NetworkException: "), std::string::npos) << errorLog();
  EXPECT_FALSE(fs::exists(marker())) << "nothing was installed yet";
  EXPECT_TRUE(state().blocksUi());

  // Unlike the check, retry is complete only when the whole update has run, so the exit can be
  // asserted directly afterwards.
  test::runToCompletion(controller().retry());
  ASSERT_EQ(exits_, 1);
  const auto& requests = server_.staticFiles().requests();
  ASSERT_EQ(requests.size(), 3u);  // manifest, cut image, resumed image
  EXPECT_EQ(requests[1].path, kImagePath);
  // Bytes 0 to 119999 were kept, so the resumed request starts at 120000. The manifest is not
  // fetched a second time, which is why there are three requests and not four.
  EXPECT_EQ(requests[2].range, "bytes=120000-");

  const fs::path image = updates_ / "corvel-pdv-3.22.0.AppImage";
  const fs::path script = updates_ / "apply_update.sh";
  ASSERT_EQ(starter_->calls.size(), 1u);
  // The order of the arguments is part of the contract with the script: the AppImage in use, the
  // downloaded image, then the process id given in options(). Each path is its own element and
  // needs no quoting.
  EXPECT_EQ(starter_->calls[0],
            (std::vector<std::string>{"/usr/bin/env", "bash", script.string(),
                                      "/opt/corvel/Corvel PDV.AppImage", image.string(), "4242"}));
  EXPECT_EQ(test::readFile(image), image_);
  EXPECT_NE(fs::status(image).permissions() & fs::perms::owner_exec, fs::perms::none);
  EXPECT_EQ(test::readFile(script), UpdateInstaller::scriptText());
  EXPECT_NE(fs::status(script).permissions() & fs::perms::owner_exec, fs::perms::none);
  EXPECT_EQ(flushes_, 1);
  const auto recorded = parseJsonText(test::readFile(marker())).as_object();
  EXPECT_EQ(recorded.at("version"), "3.22.0");
  EXPECT_EQ(recorded.begin()->key(), "version") << "version first, then startedAt";
  EXPECT_TRUE(recorded.at("startedAt").is_string());

  // Lets state notifications that are still queued reach the listener before the phases are
  // compared.
  test::pumpPending();
  const std::vector<UpdatePhase> expected{
      UpdatePhase::checking,  UpdatePhase::updateAvailable, UpdatePhase::downloading,
      UpdatePhase::failed,    UpdatePhase::updateAvailable, UpdatePhase::downloading,
      UpdatePhase::verifying, UpdatePhase::readyToInstall,  UpdatePhase::installing};
  std::vector<UpdatePhase> distinct;
  for (auto phase : phases) {
    // Merges neighbouring repeats, since one phase can be reported several times, for example as
    // download progress changes. Returning to an earlier phase is kept, so the second downloading
    // after the failure still shows.
    if (distinct.empty() || distinct.back() != phase) {
      distinct.push_back(phase);
    }
  }
  EXPECT_EQ(distinct, expected);
}

// A link planted at the installer script's name is replaced by the script,
// never written through: the file outside keeps its bytes (or is never
// created) and the script run is the program's own.
TEST_F(UpdateControllerTest, ALinkAtTheScriptsNameIsReplacedNeverWrittenThrough) {
  const fs::path outside = home_.path() / "outside.sh";
  const fs::path script = updates_ / "apply_update.sh";
  int installs = 0;
  for (const test::PlantedLink link : test::kPlantedLinks) {
    SCOPED_TRACE(test::plantedLinkName(link));
    test::plantLink(link, outside, script);
    // Only the first round needs the check. Later rounds use retry on the manifest already held,
    // with a new link planted each time.
    if (installs == 0) {
      check();
    } else {
      test::runToCompletion(controller().retry());
    }
    ASSERT_TRUE(test::pumpUntil([&] { return exits_ == installs + 1; }))
        << state().errorMessage.value_or("");
    ++installs;
    EXPECT_FALSE(fs::is_symlink(script));
    // A count of 1 shows that the script no longer shares its file with the name outside, which a
    // test for symbolic links cannot tell.
    EXPECT_EQ(fs::hard_link_count(script), 1u);
    EXPECT_EQ(test::readFile(script), UpdateInstaller::scriptText());
    EXPECT_TRUE(test::outsideUntouched(link, outside));
  }
}

// A contingency note held only in memory would go with the process the
// installer ends: before it runs the operator is warned as on any close,
// and the update waits for the answer. "Cancelar" leaves the application
// running and usable; with nobody to ask the update waits for the next
// check; closing anyway installs.
TEST_F(UpdateControllerTest, ANoteHeldOnlyInMemoryIsAskedAboutBeforeTheInstallerRuns) {
  // keep returns false because the note could not be written, yet it is still counted in memory.
  // The question below depends on both.
  ASSERT_FALSE(notes_->keep(test::refusedContingencyNote(17)));
  ASSERT_EQ(notes_->onlyInMemory(), 1u);
  const fs::path script = updates_ / "apply_update.sh";

  check();
  ASSERT_TRUE(test::pumpUntil([&] { return exitHost_->questions.size() == 1; }));
  // A reference into a vector: it is used only before the loop below, where a retry adds another
  // question and may move the elements.
  const PendingSyncQuestion& asked = exitHost_->questions[0];
  EXPECT_EQ(asked.title, "Nota fiscal não gravada");
  EXPECT_EQ(asked.message, fiscalNotesOnlyInMemoryText(1) +
                               "\n\nA atualização fecha o aplicativo para ser instalada. "
                               "Mantenha o aplicativo aberto: o caixa tenta gravar de novo "
                               "sozinho. Libere espaço no disco ou confira a pasta de dados do "
                               "aplicativo, e chame o suporte.");
  EXPECT_EQ(asked.confirmLabel, "Atualizar mesmo assim");
  // Waiting for the answer, whatever time passes.
  time_.advance(std::chrono::minutes(5));
  ASSERT_TRUE(test::pumpUntilIdle());
  EXPECT_EQ(state().phase, UpdatePhase::readyToInstall);
  EXPECT_EQ(exits_, 0);
  EXPECT_TRUE(starter_->calls.empty());
  EXPECT_FALSE(fs::exists(script));

  struct Case {
    const char* why;
    std::optional<std::optional<bool>> immediate;  // else answered later
    std::optional<bool> answer;
    bool installs;
  };
  // The rows run in order on one controller. The first answers the question already open, the
  // others ask again through retry, and the installing row comes last because exits_ and calls are
  // running totals.
  const Case cases[] = {
      {"Cancelar", std::nullopt, false, false},
      {"no window to ask over", std::make_optional(std::optional<bool>()), std::nullopt, false},
      {"closing anyway", std::nullopt, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    exitHost_->immediate = c.immediate;
    // True only for the first row, whose question was opened by the check above. After that, the
    // last completer has already been used.
    if (!exitHost_->answers.empty() && !exitHost_->answers.back().isCompleted()) {
      exitHost_->answers.back().complete(c.answer);
    } else {
      const std::size_t before = exitHost_->questions.size();
      const std::size_t answersBefore = exitHost_->answers.size();
      // Kept without waiting for it, because it cannot finish until the question is answered.
      Task<void> retrying = controller().retry();
      if (!c.immediate) {
        // Waits for the new completer to be added; before that, back() would be the one completed
        // in the first row, and completing it twice would be wrong.
        ASSERT_TRUE(test::pumpUntil([&] { return exitHost_->answers.size() > answersBefore; }));
        exitHost_->answers.back().complete(c.answer);
      }
      test::runToCompletion(std::move(retrying));
      EXPECT_EQ(exitHost_->questions.size(), before + 1) << "asked again";
    }
    ASSERT_TRUE(test::pumpUntilIdle());
    EXPECT_EQ(exits_, c.installs ? 1 : 0);
    EXPECT_EQ(starter_->calls.size(), c.installs ? 1u : 0u);
    if (!c.installs) {
      // Declining leads back to idle and not to failed, so the interface is free again and no
      // error is shown.
      EXPECT_EQ(state().phase, UpdatePhase::idle);
      EXPECT_FALSE(state().blocksUi());
      EXPECT_FALSE(fs::exists(script));
      EXPECT_FALSE(fs::exists(marker())) << "no installation was attempted";
    }
  }
  EXPECT_EQ(notes_->onlyInMemory(), 1u);
}

// Notes whose count cannot be read may be held only in memory: the
// operator is asked as about one, and nothing installs before the answer.
TEST_F(UpdateControllerTest, AnUnreadableCountOfNotesInMemoryIsAskedAboutAsOneNote) {
  notesUnreadable_ = true;
  const PendingSyncQuestion expected = unsavedFiscalNotesUpdateQuestion(1);

  check();
  // Also stops when an exit is counted, so installing without asking fails at the next line with
  // its reason and not by running out of time.
  ASSERT_TRUE(test::pumpUntil([&] { return !exitHost_->questions.empty() || exits_ > 0; }));
  ASSERT_EQ(exitHost_->questions.size(), 1u) << "installed without asking";
  EXPECT_EQ(exitHost_->questions[0].title, expected.title);
  EXPECT_EQ(exitHost_->questions[0].message, expected.message);
  EXPECT_EQ(exitHost_->questions[0].confirmLabel, "Atualizar mesmo assim");
  ASSERT_TRUE(test::pumpUntilIdle());
  EXPECT_EQ(state().phase, UpdatePhase::readyToInstall);
  EXPECT_EQ(exits_, 0);
  EXPECT_TRUE(starter_->calls.empty());

  exitHost_->answers.back().complete(true);
  ASSERT_TRUE(test::pumpUntil([&] { return exits_ == 1; })) << "closing anyway installs";
  EXPECT_EQ(starter_->calls.size(), 1u);
}

TEST_F(UpdateControllerTest, AWrongChecksumIsRefusedBeforeAnythingRuns) {
  // Address and size still fit the served image, so the hash is the one thing that can refuse it.
  putManifest("3.22.0", sha256OfBytes("another image"));
  check();
  ASSERT_TRUE(pumpUntilPhase(UpdatePhase::failed));
  EXPECT_EQ(state().errorKind, UpdateErrorKind::integrityFailed);
  EXPECT_EQ(state().errorMessage, UpdateIntegrityException::kMessage);
  EXPECT_TRUE(starter_->calls.empty());
  EXPECT_EQ(exits_, 0);
  EXPECT_FALSE(fs::exists(marker()));
  EXPECT_FALSE(fs::exists(updates_ / "corvel-pdv-3.22.0.AppImage"));
  // The partial file has to go as well, or a later attempt could resume from the rejected bytes.
  EXPECT_FALSE(fs::exists(updates_ / "corvel-pdv-3.22.0.AppImage.partial"));
  EXPECT_FALSE(fs::exists(updates_ / "apply_update.sh"));
  EXPECT_NE(errorLog().find("] [integrity] UpdateIntegrityException: SHA-256 mismatch — "
                            "downloaded file is corrupt or tampered\n---\n"),
            std::string::npos)
      << errorLog();

  controller().continueWithoutUpdate();
  EXPECT_EQ(state().phase, UpdatePhase::idle);
  EXPECT_FALSE(state().blocksUi());
  EXPECT_EQ(state().errorKind, std::nullopt);
  EXPECT_TRUE(state().manifest.has_value()) << "the manifest stays";
}

TEST_F(UpdateControllerTest, WithoutAnAppImageTheUpdateIsRefusedAndTheNextStartNotesIt) {
  appImage_ = "";
  check();
  ASSERT_TRUE(pumpUntilPhase(UpdatePhase::failed));
  EXPECT_EQ(state().errorKind, UpdateErrorKind::unsupportedLinuxBundle);
  EXPECT_EQ(state().errorMessage, UpdateInstaller::kMissingAppImage);
  EXPECT_TRUE(starter_->calls.empty());
  EXPECT_FALSE(fs::exists(updates_ / "apply_update.sh"));
  // This refusal comes from the installer itself, after the attempt was recorded. The wrong
  // checksum is caught earlier and leaves no marker.
  ASSERT_TRUE(fs::exists(marker())) << "the marker stays for the next start";
  // Read before reconcile, which deletes the marker, because the note is expected to repeat this
  // time.
  const std::string startedAt =
      std::string(parseJsonText(test::readFile(marker())).as_object().at("startedAt").as_string());

  EXPECT_TRUE(InstallAttemptLog::reconcile("3.21.0"));
  EXPECT_FALSE(fs::exists(marker()));
  EXPECT_NE(errorLog().find("] [install-postmortem] Update to 3.22.0 started at " + startedAt +
                            " did not apply: still running 3.21.0.\nNo installer log at " +
                            (AppPaths::dataDir() / "installer.log").string() + ".\n---\n"),
            std::string::npos)
      << errorLog();
}

TEST_F(UpdateControllerTest, NothingNewerOrNothingUsableLeavesTheAppAlone) {
  test::LogCapture logs;
  struct Case {
    std::optional<std::string> body;
    unsigned status;
    bool logged;
  };
  // All rows end as up to date; they differ in whether an error is logged. An equal or older
  // version, JSON that is not an object and a 404 stay quiet, while broken JSON, a plain http
  // address and a missing url are reported.
  const Case cases[] = {
      {R"({"version":"3.21.0","url":"https://x/a","sha256":"s"})", 200, false},
      {R"({"version":"3.20.9","url":"https://x/a","sha256":"s"})", 200, false},
      {"[1,2]", 200, false},
      {"null", 200, false},
      {std::nullopt, 404, false},
      {"{not json", 200, true},
      {R"({"version":"3.22.0","url":"http://static.example.com/a","sha256":"s"})", 200, true},
      {R"({"version":"3.22.0","sha256":"s"})", 200, true},
  };
  for (const auto& c : cases) {
    // One capture serves the whole loop, so an error logged for an earlier row has to be dropped
    // first.
    logs.clear();
    if (c.body) {
      server_.staticFiles().put(kManifestPath, *c.body, "application/json", c.status);
    } else {
      server_.staticFiles().remove(kManifestPath);
    }
    check();
    EXPECT_EQ(state().phase, UpdatePhase::upToDate) << c.body.value_or("404");
    EXPECT_EQ(logs.contains(spdlog::level::err, "Update check failed: "), c.logged)
        << c.body.value_or("404");
  }
  for (const auto& request : server_.staticFiles().requests()) {
    EXPECT_EQ(request.path, kManifestPath) << "no image was fetched";
  }
}

TEST_F(UpdateControllerTest, QueuedWorkAndAnOpenOrderHoldTheUpdate) {
  // Unsent queue work holds until the queue says it sent it.
  queue_->count = 1;
  check();
  EXPECT_EQ(state().phase, UpdatePhase::held);
  EXPECT_FALSE(state().blocksUi()) << "the operator keeps working";
  // A change alone does not release the update: the count is read again and is still 1.
  queue_->changed();
  test::pumpPending();
  EXPECT_EQ(state().phase, UpdatePhase::held) << "still one item";
  // Set before the change is announced, because the controller reads the count in response to it.
  queue_->count = 0;
  queue_->changed();
  ASSERT_TRUE(test::pumpUntil([&] { return exits_ == 1; }));
}

TEST_F(UpdateControllerTest, AnOpenOrderHoldsAtMostTheBusyLimit) {
  container_.read(busyFlagProvider.notifier()).set(true);
  check();
  EXPECT_EQ(state().phase, UpdatePhase::held);
  // 29 minutes are still within the limit, and the one added below completes the 30.
  time_.advance(std::chrono::minutes(29));
  test::pumpPending();
  EXPECT_EQ(state().phase, UpdatePhase::held);
  time_.advance(std::chrono::minutes(1));
  ASSERT_TRUE(test::pumpUntil([&] { return exits_ == 1; }))
      << "after 30 minutes of the same busy state the update goes on";
}

TEST_F(UpdateControllerTest, ClosingTheOrderResumesAtOnceAndABrokenQueueDoesNotHold) {
  container_.read(busyFlagProvider.notifier()).set(true);
  check();
  EXPECT_EQ(state().phase, UpdatePhase::held);
  // No virtual time passes here, so it must be the change of the flag that resumes the update and
  // not the busy limit running out.
  container_.read(busyFlagProvider.notifier()).set(false);
  ASSERT_TRUE(test::pumpUntil([&] { return exits_ == 1; }));

  test::LogCapture logs;
  queue_->broken = true;
  // Drops the controller that has finished its installation; the next read builds one from fresh
  // options. The fixture's exit count carries on, hence 2 below.
  container_.invalidate(updateControllerProvider);
  check();
  EXPECT_TRUE(state().blocksUi()) << updatePhaseName(state().phase);
  EXPECT_TRUE(logs.contains(spdlog::level::err, "Update queue check failed; allowing update: "));
  ASSERT_TRUE(test::pumpUntil([&] { return exits_ == 2; }));
}

TEST_F(UpdateControllerTest, ALaunchAfterAFailedInstallationWaitsForTheRegularPoll) {
  // Leaves a marker as an earlier launch would have, for a version that is not the running one, so
  // start() sees a failed attempt.
  InstallAttemptLog::record("3.22.0");
  controller().start();
  test::pumpPending();
  EXPECT_EQ(state().phase, UpdatePhase::idle);
  EXPECT_TRUE(server_.staticFiles().requests().empty());
  EXPECT_FALSE(fs::exists(marker()));

  // The poll: 30 minutes plus the drawn offset (here the middle: 0).
  time_.advance(std::chrono::minutes(30) - std::chrono::milliseconds(1));
  test::pumpPending();
  EXPECT_TRUE(server_.staticFiles().requests().empty());
  time_.advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(test::pumpUntil([&] { return exits_ == 1; }));
}

}  // namespace
}  // namespace update_controller_test
}  // namespace pdv
