#include "pdv/printing/program_run.h"

#include <gio/gio.h>
#include <glib.h>

#include <csignal>
#include <utility>

namespace pdv {

namespace {

using std::chrono::milliseconds;

// Time a program has to end after SIGTERM before it is killed outright.
constexpr milliseconds kTermGraceBeforeKill{5000};
constexpr gsize kOutputReadChunk = 16 * 1024;

std::string decodedOutput(const std::string& bytes) {
  gchar* valid = g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size()));
  std::string text(valid);
  g_free(valid);
  return text;
}

// The first and the last kOutputKeep bytes of a stream.
class BoundedCapture {
 public:
  void append(const char* data, std::size_t size) {
    const std::size_t toHead = std::min(size, kOutputKeep - head_.size());
    head_.append(data, toHead);
    if (toHead == size) {
      return;
    }
    cut_ = true;
    tail_.append(data + toHead, size - toHead);
    if (tail_.size() > 2 * kOutputKeep) {
      tail_.erase(0, tail_.size() - kOutputKeep);
    }
  }

  std::string text() const {
    if (!cut_) {
      return decodedOutput(head_);
    }
    const std::size_t from = tail_.size() > kOutputKeep ? tail_.size() - kOutputKeep : 0;
    return decodedOutput(head_ + "\n…\n" + tail_.substr(from));
  }

 private:
  std::string head_;
  std::string tail_;
  bool cut_ = false;
};

class ProgramRun : public std::enable_shared_from_this<ProgramRun> {
 public:
  ProgramRun(GSubprocess* process, std::shared_ptr<Scheduler> scheduler)
      : process_(process), scheduler_(std::move(scheduler)) {}

  ~ProgramRun() {
    g_object_unref(cancellable_);
    g_object_unref(process_);
  }

  Task<ProgramOutput> start(milliseconds limit) {
    Task<ProgramOutput> task = done_.task();
    std::weak_ptr<ProgramRun> weak = weak_from_this();
    limit_ = scheduler_->after(limit, [weak] {
      if (auto self = weak.lock()) {
        self->limitPassed();
      }
    });
    g_subprocess_wait_async(process_, nullptr, &ProgramRun::waited, keep());
    read(0);
    read(1);
    return task;
  }

 private:
  struct ReadContext {
    std::shared_ptr<ProgramRun> run;
    int which;
  };

  gpointer keep() { return new std::shared_ptr<ProgramRun>(shared_from_this()); }

  GInputStream* stream(int which) {
    return which == 0 ? g_subprocess_get_stdout_pipe(process_)
                      : g_subprocess_get_stderr_pipe(process_);
  }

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
    g_cancellable_cancel(cancellable_);
  }

  void finishIfDone() {
    if (!exited_ || !outDone_ || !errDone_ || done_.isCompleted()) {
      return;
    }
    limit_.cancel();
    grace_.cancel();
    ProgramOutput output;
    if (!timedOut_) {
      output.exitCode = status_;
    }
    output.standardOutput = out_.text();
    output.standardError = err_.text();
    done_.complete(std::move(output));
  }

  GSubprocess* process_;
  GCancellable* cancellable_ = g_cancellable_new();
  std::shared_ptr<Scheduler> scheduler_;
  Completer<ProgramOutput> done_;
  Timer limit_;
  Timer grace_;
  BoundedCapture out_;
  BoundedCapture err_;
  bool outDone_ = false;
  bool errDone_ = false;
  bool exited_ = false;
  bool timedOut_ = false;
  int status_ = 0;
};

}  // namespace

Task<ProgramOutput> runProgram(std::vector<std::string> argv, milliseconds limit,
                               std::shared_ptr<Scheduler> scheduler, ProgramEnvironment extra) {
  std::vector<const gchar*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) {
    args.push_back(arg.c_str());
  }
  args.push_back(nullptr);
  GSubprocessLauncher* launcher = g_subprocess_launcher_new(static_cast<GSubprocessFlags>(
      G_SUBPROCESS_FLAGS_STDOUT_PIPE | G_SUBPROCESS_FLAGS_STDERR_PIPE));
  for (const auto& [name, value] : extra) {
    g_subprocess_launcher_setenv(launcher, name.c_str(), value.c_str(), TRUE);
  }
  GError* error = nullptr;
  GSubprocess* process = g_subprocess_launcher_spawnv(launcher, args.data(), &error);
  g_object_unref(launcher);
  if (process == nullptr) {
    const std::string message = error != nullptr ? error->message : "unknown error";
    g_clear_error(&error);
    throw ProgramStartError(message);
  }
  auto run = std::make_shared<ProgramRun>(process, std::move(scheduler));
  return run->start(limit);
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
