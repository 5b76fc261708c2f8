#include "base/async/background.h"

#include <gio/gio.h>
#include <openssl/crypto.h>

#include <atomic>

#include "base/async/background_jobs.h"

namespace pdv::detail {
namespace {

std::atomic<std::size_t> jobsInFlight{0};

void runOnWorker(GTask* task, gpointer, gpointer taskData, GCancellable*) {
  static_cast<BackgroundJob*>(taskData)->run();
  // GIO's pool threads outlive the job and are never joined; OpenSSL's
  // per-thread state (its error queue) would otherwise stay with an idle
  // thread until the process ends, where the leak checker may catch it.
  OPENSSL_thread_stop();
  g_task_return_boolean(task, TRUE);
}

// GTask delivers this on the main context that was current when the job
// started: the UI thread's default one.
void finishOnUiThread(GObject*, GAsyncResult*, gpointer userData) {
  std::unique_ptr<BackgroundJob> job(static_cast<BackgroundJob*>(userData));
  job->finish();
  jobsInFlight.fetch_sub(1, std::memory_order_relaxed);
}

}  // namespace

void startBackgroundJob(std::unique_ptr<BackgroundJob> job) {
  jobsInFlight.fetch_add(1, std::memory_order_relaxed);
  BackgroundJob* raw = job.release();
  GTask* task = g_task_new(nullptr, nullptr, finishOnUiThread, raw);
  g_task_set_task_data(task, raw, nullptr);
  g_task_run_in_thread(task, runOnWorker);
  g_object_unref(task);
}

}  // namespace pdv::detail

namespace pdv {

std::size_t backgroundJobsInFlight() {
  return detail::jobsInFlight.load(std::memory_order_relaxed);
}

}  // namespace pdv
