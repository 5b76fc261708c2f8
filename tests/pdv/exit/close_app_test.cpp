/*
 * Checks how closing the application proceeds over a container whose window host, queue, sync port
 * and clock are test doubles: which question comes first, whether the answer stops the exit, and
 * in what order the window, the sync engine and the process go. The host and the sync port append
 * to one shared list of steps, so a single comparison proves the order across both. The fixture's
 * tests arrange a queue file, unwritten notes or an engine that hangs, run closeApp to its end on
 * virtual time, and then read back the questions, steps and exit status.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/time/virtual_time.h"
#include "core/logging/log_persistence_service.h"
#include "core/providers/core_providers.h"
#include "core/providers/time_providers.h"
#include "core/sync/sync_providers.h"
#include "pdv/exit/close_app.h"
#include "pdv/fiscal/fiscal_unqueued_notes.h"
#include "pdv/session/session_sync_port.h"
#include "tests/pdv/fiscal/unwritable_kept_notes.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace close_app_test {
namespace {

namespace fs = std::filesystem;

// Records what the exit did to the window and the process.
class RecordingExitHost : public AppExitHost {
 public:
  // The reply given to a question: true closes, false keeps the application running, and nullopt
  // means there was no window to ask over, which closes too.
  std::optional<bool> answer = true;
  std::vector<PendingSyncQuestion> questions;
  std::vector<std::string> steps;
  // Empty until exitProcess is called, so has_value tells whether the exit went through, whatever
  // its status.
  std::optional<int> exitStatus;

  Task<void> hideWindow() override {
    steps.push_back("hide");
    return ready();
  }
  Task<std::optional<bool>> confirm(PendingSyncQuestion question) override {
    questions.push_back(std::move(question));
    return ready(answer);
  }
  // Returns to its caller instead of ending the process, so that the test can go on to inspect
  // what was recorded.
  void exitProcess(int status) override {
    steps.push_back("exit");
    exitStatus = status;
  }
};

// The outgoing queue as one file of pending items on disk, as the queue
// keeps it between runs.
class FileQueue : public SyncQueueHealthSource {
 public:
  explicit FileQueue(fs::path file) : file_(std::move(file)) {}
  // Makes the next counts fail, as a queue file that cannot be read would.
  bool failCount = false;

  Task<SyncHealth> fetchHealth() override { return ready(SyncHealth::zero()); }
  Task<std::vector<SyncQueueItem>> getPendingItems() override {
    return ready(std::vector<SyncQueueItem>{});
  }
  // Reads the file anew on each call, so items written after construction are counted. A missing
  // file yields no lines and counts as 0, and blank lines are skipped.
  Task<std::int64_t> getPendingCount() override {
    if (failCount) {
      // The error travels inside the task, so the exit meets it when it waits for the count and
      // not at the call.
      return failed<std::int64_t>(std::make_exception_ptr(std::runtime_error("queue unreadable")));
    }
    std::ifstream in(file_);
    std::int64_t lines = 0;
    for (std::string line; std::getline(in, line);) {
      lines += line.empty() ? 0 : 1;
    }
    return ready(lines);
  }
  Signal<void>& changes() override { return changes_; }

 private:
  fs::path file_;
  Signal<void> changes_;
};

// A sync engine that notes its disposal in the host's list of steps. The other calls succeed at
// once and record nothing, so they cannot disturb a comparison of steps.
class RecordingSyncPort : public SessionSyncPort {
 public:
  explicit RecordingSyncPort(std::vector<std::string>& steps) : steps_(steps) {}
  // When set, dispose still records its step but hands out a task that stays pending, because
  // nothing completes never_.
  bool hangs = false;

  Task<bool> connect(SyncClient::TokenProvider, std::string, std::string, bool) override {
    return ready(true);
  }
  Task<void> disconnect(bool) override { return ready(); }
  Task<void> dispose() override {
    steps_.push_back("sync-dispose");
    if (hangs) {
      return never_.task();
    }
    return ready();
  }
  Task<void> fullSync() override { return ready(); }
  bool isConnected() const override { return false; }

 private:
  // Belongs to the exit host, which therefore has to outlive this port.
  std::vector<std::string>& steps_;
  Completer<void> never_;
};

class CloseAppTest : public ::testing::Test {
 protected:
  // The scheduler is handed over through a shared pointer with an empty owner: it points at time_
  // but neither counts nor deletes it. The exit's waits and the notes' retries thus share one
  // virtual clock, which the test moves.
  CloseAppTest()
      : queueFile_(home_.configDir() / "Corvel" / "sync_queue" / "t1.jsonl"),
        host_(std::make_shared<RecordingExitHost>()),
        queue_(std::make_shared<FileQueue>(queueFile_)),
        sync_(std::make_shared<RecordingSyncPort>(host_->steps)),
        notes_(test::notesWithoutTheirFolder(time_, notesFolder_)),
        container_({
            overrideWithValue(fiscalUnqueuedNotesProvider, notes_),
            overrideWithValue(appExitHostProvider, std::shared_ptr<AppExitHost>(host_)),
            overrideWithValue(syncQueueHealthSourceProvider,
                              std::shared_ptr<SyncQueueHealthSource>(queue_)),
            overrideWithValue(sessionSyncPortProvider, std::shared_ptr<SessionSyncPort>(sync_)),
            overrideWithValue(logPersistenceServiceProvider, LogPersistenceService::create()),
            overrideWithValue(schedulerProvider,
                              std::shared_ptr<Scheduler>(std::shared_ptr<void>(), &time_)),
        }) {
    // An output stream does not create folders. Without this one queueItems would write nothing,
    // with no error shown, and the count would be 0.
    fs::create_directories(queueFile_.parent_path());
  }

  // Leaves exactly `count` items, one line each, because opening the file truncates it:
  // queueItems(2) after queueItems(3) leaves e0 and e1. With 0 the file exists but is empty.
  void queueItems(int count) {
    std::ofstream out(queueFile_);
    for (int i = 0; i < count; ++i) {
      out << R"({"event_id":"e)" << i << R"(","status":"pending"})" << "\n";
    }
  }

  // Runs the whole exit before returning. Handing over time_ lets the exit's own waits pass on
  // virtual time instead of holding up the test.
  void close(bool confirmPending = true, bool confirmUnsavedNotes = true) {
    test::runToCompletion(closeApp(container_, confirmPending, confirmUnsavedNotes),
                          test::kHangGuard, &time_);
  }

  // A fresh record of the host, which will give `answer` to a question.
  void answerWith(std::optional<bool> answer) {
    host_->questions.clear();
    // Cleared in place, since the sync port holds a reference to this very vector.
    host_->steps.clear();
    host_->exitStatus.reset();
    host_->answer = answer;
  }

  std::vector<std::string> titlesAsked() const {
    std::vector<std::string> titles;
    for (const PendingSyncQuestion& question : host_->questions) {
      titles.push_back(question.title);
    }
    return titles;
  }

  // The order of these members matters. They are built from top to bottom, so home_ has to come
  // before the paths derived from it and notesFolder_ before notes_. They are destroyed in
  // reverse, so container_ goes first, while the clock and the doubles it was given still exist.
  test::TempHome home_;
  VirtualTime time_;
  fs::path queueFile_;
  fs::path notesFolder_ = home_.path() / "kept_notes";
  std::shared_ptr<RecordingExitHost> host_;
  std::shared_ptr<FileQueue> queue_;
  std::shared_ptr<RecordingSyncPort> sync_;
  std::shared_ptr<FiscalUnqueuedNotes> notes_;
  ProviderContainer container_;
};

// The count 1 takes the singular and 2 the plural, and 1000 is printed without a thousands
// separator.
TEST(PendingSyncMessageTest, TheCountDecidesBetweenItemAndItens) {
  const std::string tail =
      " pendentes de sincronização.\n\nSe você fechar o aplicativo agora, esses dados serão "
      "sincronizados quando você abrir novamente.";
  EXPECT_EQ(pendingSyncMessage(1), "Existem 1 item" + tail);
  EXPECT_EQ(pendingSyncMessage(2), "Existem 2 itens" + tail);
  EXPECT_EQ(pendingSyncMessage(1000), "Existem 1000 itens" + tail);
}

TEST_F(CloseAppTest, APendingItemAsksAndCloseAnywayLeavesTheQueueFileForTheNextStart) {
  queueItems(1);
  host_->answer = true;
  close();
  ASSERT_EQ(host_->questions.size(), 1u);
  EXPECT_EQ(host_->questions[0].title, "Dados não sincronizados");
  EXPECT_EQ(host_->questions[0].confirmLabel, "Fechar mesmo assim");
  EXPECT_EQ(host_->questions[0].message, pendingSyncMessage(1));
  // The window goes first and the process last, so the user is not left looking at a window while
  // the engine stops.
  EXPECT_EQ(host_->steps, (std::vector<std::string>{"hide", "sync-dispose", "exit"}));
  EXPECT_EQ(host_->exitStatus, 0);
  EXPECT_TRUE(fs::exists(queueFile_));
  // Counted from the file again, so this shows that the item itself survived and not merely the
  // file.
  EXPECT_EQ(test::runToCompletion(queue_->getPendingCount()), 1);
}

TEST_F(CloseAppTest, WhenTheExitAsksAndWhatFollows) {
  struct Case {
    const char* name;
    int pending;
    bool confirmPending;
    bool countFails;
    std::optional<bool> answer;
    std::size_t questions;
    bool exits;
  };
  // The rows that expect no question still answer false. A question asked by mistake would then
  // also stop the exit, and both checks would fail.
  const Case cases[] = {
      {"nothing pending closes without a question", 0, true, false, false, 0, true},
      {"cancelling keeps the application running", 2, true, false, false, 1, false},
      {"no window to ask over closes", 2, true, false, std::nullopt, 1, true},
      {"sign-in screens close without asking", 3, false, false, false, 0, true},
      {"an unreadable queue closes without asking", 3, true, true, false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answerWith(c.answer);
    // Set for each row, since the rows share one queue and a failure must not carry over.
    queue_->failCount = c.countFails;
    queueItems(c.pending);
    close(c.confirmPending);
    EXPECT_EQ(host_->questions.size(), c.questions);
    EXPECT_EQ(host_->exitStatus.has_value(), c.exits);
    if (!c.exits) {
      EXPECT_TRUE(host_->steps.empty()) << "window and sync engine untouched";
    }
  }
}

// A signed note that neither the queue nor the disk took dies with the
// process: every close but the data wipe's warns first, and closing anyway
// asks nothing more. Once its file is written the warning is gone.
TEST_F(CloseAppTest, ANoteHeldOnlyInMemoryIsWarnedAboutBeforeClosing) {
  notes_->keep(test::refusedContingencyNote(41));
  // The notes cannot be written to their folder, so the note stays in memory. Without that the
  // rows below would prove nothing, hence the assertion that stops the test.
  ASSERT_EQ(notes_->onlyInMemory(), 1u);
  // Two pending items give the exit a second thing to ask about. A single title in the rows below
  // therefore shows that the warning about notes replaces that question.
  queueItems(2);

  struct Case {
    const char* name;
    bool confirmPending;
    bool confirmUnsavedNotes;
    bool answer;
    const char* asked;  // the title of the one question, if any
    bool exits;
  };
  // The rows share the same note. It is still only in memory after a row that closes, so the next
  // row has something to warn about.
  const Case cases[] = {
      {"cancelling keeps the application running", true, true, false, "Nota fiscal não gravada",
       false},
      {"closing anyway skips the pending items", true, true, true, "Nota fiscal não gravada", true},
      {"the sign-in screens warn too", false, true, true, "Nota fiscal não gravada", true},
      {"the data wipe does not", false, false, true, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answerWith(c.answer);
    close(c.confirmPending, c.confirmUnsavedNotes);
    if (c.asked == nullptr) {
      EXPECT_TRUE(host_->questions.empty());
    } else {
      // Comparing the whole list also proves that there is exactly one question, which makes the
      // index on the next line valid.
      ASSERT_EQ(titlesAsked(), std::vector<std::string>{c.asked});
      EXPECT_EQ(host_->questions[0].message, unsavedFiscalNotesQuestion(1).message);
    }
    EXPECT_EQ(host_->exitStatus.has_value(), c.exits);
    if (!c.exits) {
      EXPECT_TRUE(host_->steps.empty()) << "window and sync engine untouched";
    }
  }
  const PendingSyncQuestion one = unsavedFiscalNotesQuestion(1);
  EXPECT_EQ(one.confirmLabel, "Fechar mesmo assim");
  EXPECT_TRUE(one.message.starts_with(
      "1 nota fiscal emitida em contingência não foi gravada neste caixa: ela existe só na memória "
      "do aplicativo e se perde se ele for fechado.\n\nMantenha o aplicativo aberto"));

  // A second note brings the count to 2 and with it the plural title and message.
  notes_->keep(test::refusedContingencyNote(42));
  answerWith(false);
  close();
  ASSERT_EQ(host_->questions.size(), 1u);
  EXPECT_EQ(host_->questions[0].title, "Notas fiscais não gravadas");
  EXPECT_TRUE(host_->questions[0].message.starts_with(
      "2 notas fiscais emitidas em contingência não foram gravadas neste caixa: elas existem só"));

  // The folder back: the next retry writes both, and only the pending items
  // are asked about.
  fs::remove(notesFolder_);
  // The retry runs on the virtual clock, so time has to move by a full period to reach it.
  time_.advance(FiscalUnqueuedNotes::kRewritePeriod);
  EXPECT_EQ(notes_->onlyInMemory(), 0u);
  // The two items queued at the start are still in the file, so with the notes written their
  // question comes up again.
  answerWith(false);
  close();
  EXPECT_EQ(titlesAsked(), std::vector<std::string>{"Dados não sincronizados"});
}

// The process must end with status 0 even though the engine's disposal stays pending. The
// comparison can be exact because only virtual time passes: a longer wait would fail it just as a
// shorter one would.
TEST_F(CloseAppTest, ASyncEngineThatNeverStopsHoldsTheExitForTwoSeconds) {
  sync_->hangs = true;
  const auto started = time_.monotonic();
  close(false);
  EXPECT_EQ(host_->exitStatus, 0);
  EXPECT_EQ(time_.monotonic() - started, std::chrono::seconds(2));
}

}  // namespace
}  // namespace close_app_test
}  // namespace pdv
