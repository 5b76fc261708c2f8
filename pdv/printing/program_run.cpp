/*
 * Spawns a program through GSubprocess and gathers its output without blocking the main loop.
 * runProgram builds the launcher, throws if the start fails, and otherwise hands the process to a
 * ProgramRun, which starts a wait, two reads and, when there is input, a write. Their callbacks
 * set completion flags and call finishIfDone, which completes the task once the exit, both outputs
 * and the input are done. The pending GIO calls keep the run alive through shared pointers, while
 * the timers hold weak ones. The state has no lock, so the callbacks must run on one loop.
 */
#include "pdv/printing/program_run.h"

#include <gio/gio.h>
#include <gio/gunixoutputstream.h>
#include <glib-unix.h>
#include <glib.h>

#include <csignal>
#include <mutex>
#include <utility>

namespace pdv {

namespace {

using std::chrono::milliseconds;

// Time a program has to end after SIGTERM before it is killed outright.
constexpr milliseconds kTermGraceBeforeKill{5000};
constexpr gsize kOutputReadChunk = 16 * 1024;

// GLib returns a newly allocated buffer, so the text is copied out and the buffer freed here.
std::string decodedOutput(const std::string& bytes) {
  gchar* valid = g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size()));
  std::string text(valid);
  g_free(valid);
  return text;
}

// The first and the last kOutputKeep bytes of a stream.
class BoundedCapture {
 public:
  explicit BoundedCapture(std::size_t keep) : keep_(keep) {}

  // Fills head_ up to keep_ and sends the rest to tail_. With keep_ at 10, a first chunk of 25
  // bytes puts 10 in head_ and 15 in tail_; 10 more make the tail 25, which is over 20, so it is
  // trimmed to its last 10.
  void append(const char* data, std::size_t size) {
    // cut_ stays false here too, so text() gives an empty string without the ellipsis.
    if (keep_ == 0) {
      return;
    }
    const std::size_t toHead = std::min(size, keep_ - head_.size());
    head_.append(data, toHead);
    if (toHead == size) {
      return;
    }
    cut_ = true;
    tail_.append(data + toHead, size - toHead);
    // Trimming at twice keep_ avoids shifting the tail on each chunk, and still bounds a stream's
    // memory to a small multiple of keep_.
    if (tail_.size() > 2 * keep_) {
      tail_.erase(0, tail_.size() - keep_);
    }
  }

  std::string text() const {
    if (!cut_) {
      return decodedOutput(head_);
    }
    // The tail may hold up to twice keep_, so the surplus is skipped: 15 bytes with keep_ at 10
    // start at 5. Decoding comes after the join, so a character split by the cut turns into a
    // replacement character.
    const std::size_t from = tail_.size() > keep_ ? tail_.size() - keep_ : 0;
    return decodedOutput(head_ + "\n…\n" + tail_.substr(from));
  }

 private:
  std::size_t keep_;
  std::string head_;
  std::string tail_;
  bool cut_ = false;
};

// One run of one process. It takes over the caller's reference to the process and drops it in the
// destructor. It must already be owned by a shared_ptr when start is called, because the callbacks
// are built from shared_from_this.
class ProgramRun : public std::enable_shared_from_this<ProgramRun> {
 public:
  ProgramRun(GSubprocess* process, std::shared_ptr<Scheduler> scheduler,
             const ProgramRunOptions& options)
      : process_(process),
        scheduler_(std::move(scheduler)),
        out_(options.keepStandardOutput),
        err_(options.keepStandardError) {}

  ~ProgramRun() {
    g_object_unref(cancellable_);
    g_object_unref(process_);
  }

  Task<ProgramOutput> start(milliseconds limit, std::optional<std::string> input) {
    Task<ProgramOutput> task = done_.task();
    std::weak_ptr<ProgramRun> weak = weak_from_this();
    // The weak pointer keeps a pending timer from prolonging the life of a run.
    limit_ = scheduler_->after(limit, [weak] {
      if (auto self = weak.lock()) {
        self->limitPassed();
      }
    });
    // Unlike the reads and the write, the wait gets no cancellable: it has to go on after the
    // limit, or the process would not be reaped and exited_ would stay false.
    g_subprocess_wait_async(process_, nullptr, &ProgramRun::waited, keep());
    read(0);
    read(1);
    if (input) {
      writeInput(std::move(*input));
    } else {
      // There is no pipe to write, so the input counts as done; otherwise finishIfDone would hold
      // the task back for good.
      inDone_ = true;
    }
    return task;
  }

 private:
  struct ReadContext {
    std::shared_ptr<ProgramRun> run;
    int which;
  };

  // Puts a shared pointer on the heap as user data for a C callback. waited and inputWritten take
  // it back into a unique_ptr, which releases it, so a result of keep() must reach exactly one
  // callback.
  gpointer keep() { return new std::shared_ptr<ProgramRun>(shared_from_this()); }

  GInputStream* stream(int which) {
    return which == 0 ? g_subprocess_get_stdout_pipe(process_)
                      : g_subprocess_get_stderr_pipe(process_);
  }

  // Asks for one chunk; readDone issues the next, so a pipe has one read pending at a time and its
  // chunks arrive in order.
  void read(int which) {
    g_input_stream_read_bytes_async(stream(which), kOutputReadChunk, G_PRIORITY_DEFAULT,
                                    cancellable_, &ProgramRun::readDone,
                                    new ReadContext{shared_from_this(), which});
  }

  static void readDone(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<ReadContext> context(static_cast<ReadContext*>(data));
    ProgramRun& self = *context->run;
    GBytes* bytes = g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, nullptr);
    gsize size = 0;
    const void* start = bytes != nullptr ? g_bytes_get_data(bytes, &size) : nullptr;
    // GIO reports the end of a stream as an empty block, not as null, so a positive size is what
    // calls for another read.
    if (size > 0) {
      (context->which == 0 ? self.out_ : self.err_).append(static_cast<const char*>(start), size);
      g_bytes_unref(bytes);
      self.read(context->which);
      return;
    }
    if (bytes != nullptr) {
      g_bytes_unref(bytes);
    }
    // End of the stream, or a read error or cancellation: nothing more
    // comes from this pipe.
    (context->which == 0 ? self.outDone_ : self.errDone_) = true;
    self.finishIfDone();
  }

  // The input goes out while both outputs are read, so a program that
  // prints much before reading cannot block on us while we block on it.
  void writeInput(std::string text) {
    // GIO does not copy the buffer it writes from, so the text has to stay in input_, untouched,
    // until inputWritten clears it.
    input_ = std::move(text);
    GOutputStream* pipe = g_subprocess_get_stdin_pipe(process_);
    // The pipe blocks by default, and an asynchronous write into a pollable
    // stream is a plain write: it would hold the main loop until the program
    // read everything. Without blocking, the stream waits for room instead.
    if (G_IS_UNIX_OUTPUT_STREAM(pipe)) {
      g_unix_set_fd_nonblocking(g_unix_output_stream_get_fd(G_UNIX_OUTPUT_STREAM(pipe)), TRUE,
                                nullptr);
    }
    g_output_stream_write_all_async(pipe, input_.data(), input_.size(), G_PRIORITY_DEFAULT,
                                    cancellable_, &ProgramRun::inputWritten, keep());
  }

  static void inputWritten(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::shared_ptr<ProgramRun>> held(
        static_cast<std::shared_ptr<ProgramRun>*>(data));
    ProgramRun& self = **held;
    GError* error = nullptr;
    if (!g_output_stream_write_all_finish(G_OUTPUT_STREAM(source), result, nullptr, &error)) {
      // A write cancelled at the time limit also ends here, so a timed-out run can carry an input
      // error.
      self.inputError_ = error != nullptr ? error->message : "unknown error";
      g_clear_error(&error);
    }
    // Closing tells the program its input is complete; a close that fails
    // (the program is gone) changes nothing more.
    g_output_stream_close(G_OUTPUT_STREAM(source), nullptr, nullptr);
    self.input_.clear();
    self.inDone_ = true;
    self.finishIfDone();
  }

  static void waited(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::shared_ptr<ProgramRun>> held(
        static_cast<std::shared_ptr<ProgramRun>*>(data));
    ProgramRun& self = **held;
    g_subprocess_wait_finish(self.process_, result, nullptr);
    self.exited_ = true;
    self.grace_.cancel();
    if (g_subprocess_get_if_exited(self.process_)) {
      self.status_ = g_subprocess_get_exit_status(self.process_);
    } else if (g_subprocess_get_if_signaled(self.process_)) {
      self.status_ = -g_subprocess_get_term_sig(self.process_);
    }
    self.finishIfDone();
  }

  void limitPassed() {
    // timedOut_ stays false on this path, so the run still reports its real exit code, with the
    // output read so far.
    if (exited_) {
      // It ended, but something it started still holds the pipes open.
      g_cancellable_cancel(cancellable_);
      return;
    }
    timedOut_ = true;
    g_subprocess_send_signal(process_, SIGTERM);
    std::weak_ptr<ProgramRun> weak = weak_from_this();
    grace_ = scheduler_->after(kTermGraceBeforeKill, [weak] {
      if (auto self = weak.lock(); self && !self->exited_) {
        g_subprocess_force_exit(self->process_);
      }
    });
    // Ends the pending reads and write, so that from here the task waits for nothing but the exit
    // of the process.
    g_cancellable_cancel(cancellable_);
  }

  void finishIfDone() {
    // The callbacks may come in any order; the one that finds the last flag set gets through, and
    // the completed check keeps the result from being delivered twice.
    if (!exited_ || !outDone_ || !errDone_ || !inDone_ || done_.isCompleted()) {
      return;
    }
    limit_.cancel();
    grace_.cancel();
    ProgramOutput output;
    // After a timeout the code stays empty even if the program handled SIGTERM and exited with 0;
    // timedOut() depends on that.
    if (!timedOut_) {
      output.exitCode = status_;
    }
    output.standardOutput = out_.text();
    output.standardError = err_.text();
    output.inputError = std::move(inputError_);
    done_.complete(std::move(output));
  }

  GSubprocess* process_;
  // Shared by both reads and the write, so one cancel stops all three.
  GCancellable* cancellable_ = g_cancellable_new();
  std::shared_ptr<Scheduler> scheduler_;
  Completer<ProgramOutput> done_;
  Timer limit_;
  Timer grace_;
  BoundedCapture out_;
  BoundedCapture err_;
  std::string input_;
  std::optional<std::string> inputError_;
  bool outDone_ = false;
  bool errDone_ = false;
  bool inDone_ = false;
  bool exited_ = false;
  bool timedOut_ = false;
  // Exit code, or the negated signal number: a program ended by signal 11 gives -11. It has a
  // meaning once exited_ is set.
  int status_ = 0;
};

// Writing into a pipe whose reader has gone raises SIGPIPE, which would end
// the application; ignored, the write fails with EPIPE instead. Set once,
// and only over the default action, so a handler someone installed stays.
void ignoreBrokenPipes() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction current {};
    if (::sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
      std::signal(SIGPIPE, SIG_IGN);
    }
  });
}

}  // namespace

Task<ProgramOutput> runProgram(std::vector<std::string> argv, milliseconds limit,
                               std::shared_ptr<Scheduler> scheduler, ProgramEnvironment extra) {
  return runProgram(std::move(argv), limit, std::move(scheduler),
                    ProgramRunOptions{.environment = std::move(extra)});
}

// This is a plain function, not a coroutine, so a failed start throws at the call itself, before
// there is a task to await.
Task<ProgramOutput> runProgram(std::vector<std::string> argv, milliseconds limit,
                               std::shared_ptr<Scheduler> scheduler, ProgramRunOptions options) {
  std::vector<const gchar*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) {
    // These pointers borrow from argv, which must stay unchanged until the spawn below has
    // returned; the null pushed last ends the list.
    args.push_back(arg.c_str());
  }
  args.push_back(nullptr);
  int flags = G_SUBPROCESS_FLAGS_STDOUT_PIPE | G_SUBPROCESS_FLAGS_STDERR_PIPE;
  if (options.standardInput) {
    ignoreBrokenPipes();
    // Without this flag GSubprocess connects the standard input to /dev/null, and writeInput would
    // have no pipe.
    flags |= G_SUBPROCESS_FLAGS_STDIN_PIPE;
  }
  GSubprocessLauncher* launcher = g_subprocess_launcher_new(static_cast<GSubprocessFlags>(flags));
  for (const auto& [name, value] : options.environment) {
    g_subprocess_launcher_setenv(launcher, name.c_str(), value.c_str(), TRUE);
  }
  if (!options.workingDirectory.empty()) {
    g_subprocess_launcher_set_cwd(launcher, options.workingDirectory.c_str());
  }
  GError* error = nullptr;
  GSubprocess* process = g_subprocess_launcher_spawnv(launcher, args.data(), &error);
  g_object_unref(launcher);
  if (process == nullptr) {
    const std::string message = error != nullptr ? error->message : "unknown error";
    g_clear_error(&error);
    throw ProgramStartError(message);
  }
  auto run = std::make_shared<ProgramRun>(process, std::move(scheduler), options);
  // Moving the input out is fine here because the constructor took nothing but the capture sizes
  // from options.
  return run->start(limit, std::move(options.standardInput));
}

std::string clipForLog(const std::string& text, std::size_t limit) {
  if (text.size() <= limit) {
    return text;
  }
  std::size_t end = limit;
  // Back to the start of a character.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
    --end;
  }
  return text.substr(0, end) + "…";
}

}  // namespace pdv
