/*
 * Opens a media file in the desktop's default application through GIO, after checking that it
 * belongs to the media folder. The provider resolves that folder on each call and passes it with
 * the file to the check, which resolves links in both before comparing them. A file that passes is
 * launched asynchronously: a heap-allocated record carries the completer into GIO's callback,
 * which wakes the waiting coroutine with the result.
 */
#include "pdv/inbox/media_open.h"

#include <gio/gio.h>

#include "core/logging/logger.h"
#include "pdv/inbox/media_cache.h"
#include "pdv/inbox/media_download.h"

namespace pdv {

namespace fs = std::filesystem;

namespace {

std::shared_ptr<spdlog::logger> mediaOpenLog() {
  return createLogger("InboxMediaOpen");
}

struct MediaLaunch {
  Completer<bool> done;

  static void finished(GObject*, GAsyncResult* result, gpointer data) {
    // Takes back ownership of the record allocated by the opener, so it is freed on every path out
    // of the callback.
    std::unique_ptr<MediaLaunch> launch(static_cast<MediaLaunch*>(data));
    GError* error = nullptr;
    const bool opened = g_app_info_launch_default_for_uri_finish(result, &error) != FALSE;
    if (error != nullptr) {
      mediaOpenLog()->warn("Inbox media file did not open: {}", error->message);
      g_error_free(error);
    }
    launch->done.complete(opened);
  }
};

}  // namespace

Task<bool> openInboxMediaFile(fs::path folder, fs::path file) {
  std::error_code error;
  const fs::path realFolder = fs::canonical(folder, error);
  // The file is resolved only if the folder was, so the second call cannot clear the first one's
  // error.
  const fs::path realFile = error ? fs::path() : fs::canonical(file, error);
  if (error || realFile.parent_path() != realFolder || !fs::is_regular_file(realFile, error) ||
      !isOpenableMediaPath(realFile)) {
    mediaOpenLog()->warn("Inbox media file did not open: not a medium of the cache");
    co_return false;
  }
  char* uri = g_filename_to_uri(realFile.c_str(), nullptr, nullptr);
  if (uri == nullptr) {
    mediaOpenLog()->warn("Inbox media file did not open: no address for it");
    co_return false;
  }
  auto* launch = new MediaLaunch();
  // The task is taken before the launch starts, because the callback deletes the record that holds
  // the completer.
  Task<bool> opened = launch->done.task();
  g_app_info_launch_default_for_uri_async(uri, nullptr, nullptr, &MediaLaunch::finished, launch);
  g_free(uri);
  co_return co_await opened;
}

const Provider<MediaFileOpener> mediaFileOpenerProvider{
    "mediaFileOpenerProvider", [](Ref& ref) -> MediaFileOpener {
      const bool onAndroid = ref.watch(mediaOnAndroidProvider);
      return [onAndroid](fs::path file) -> Task<bool> {
        // The inner lambda is the coroutine and captures nothing: its parameters live in the
        // coroutine frame, whereas captures would die with the closure object while the task is
        // suspended.
        return [](bool android, fs::path target) -> Task<bool> {
          const fs::path folder = co_await inboxMediaDirectory(android);
          co_return co_await openInboxMediaFile(folder, std::move(target));
        }(onAndroid, std::move(file));
      };
    }};

}  // namespace pdv
