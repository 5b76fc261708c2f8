#pragma once
// Downloaded inbox media on disk: one file per message in the "inbox_media"
// folder of the application cache, with an index of sizes and last uses
// (index.json). Files and index are written through "<name>.part" and a
// rename. Cleanup applies the retention and the 500 MiB cap and never
// touches what is on screen.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/async/async_chain.h"
#include "base/async/task.h"
#include "base/bytes.h"
#include "base/providers/providers.h"
#include "base/time/scheduler.h"
#include "core/utils/utc_time.h"

namespace pdv {

// The folder of the media: "inbox_media" under the application-support
// directory on Android, under the application cache directory otherwise.
// Does not create it.
Task<std::filesystem::path> inboxMediaDirectory(bool onAndroid);

// The allowed extensions of stored and opened media ("pdf", "jpg", …).
bool isAllowedMediaExtension(std::string_view extension);
// The lower-cased extension of a file name (the text after the last dot of
// its last component, a leading dot not counting), trimmed first; nothing
// without one.
std::optional<std::string> mediaNameExtension(std::string_view name);
// The stem of an id: the id itself when it is 8 to 64 ASCII letters, digits
// and hyphens starting with a letter or digit, otherwise the lower-case
// hexadecimal SHA-1 of its bytes.
std::string mediaCacheStem(std::string_view id);
// The file name of an item: the stem, plus the hint's extension when it is
// an allowed one.
std::string mediaCacheFileName(std::string_view id, std::optional<std::string_view> filenameHint);
// Whether `name` is a name the cache itself makes: a stem as above,
// optionally followed by "." and an allowed extension.
bool isMediaCacheFileName(std::string_view name);

struct MediaCacheEntry {
  std::string file;
  std::int64_t size = 0;
  UtcTime accessed{};

  friend bool operator==(const MediaCacheEntry&, const MediaCacheEntry&) = default;
};

// The index in memory: media id to entry, in insertion order.
class MediaCacheIndex {
 public:
  using Item = std::pair<std::string, MediaCacheEntry>;

  MediaCacheEntry* find(const std::string& id);
  // Replaces an existing entry in place or appends a new one.
  void set(const std::string& id, MediaCacheEntry entry);
  bool erase(const std::string& id);
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const std::list<Item>& items() const { return items_; }

  // "{"v":1,"entries":{"<id>":{"file":…,"size":…,"accessed":<ms>},…}}"
  std::string encode() const;
  // Nothing when the text is not JSON (`unreadable` set) or not an index.
  static std::optional<MediaCacheIndex> decode(std::string_view text, bool* unreadable = nullptr);

 private:
  std::list<Item> items_;
  std::unordered_map<std::string, std::list<Item>::iterator> byId_;
};

class MediaCache : public std::enable_shared_from_this<MediaCache> {
 public:
  static constexpr std::int64_t kDefaultMaxBytes = 524'288'000;  // 500 MiB

  using FolderSource = std::function<Task<std::filesystem::path>()>;
  using NowSource = std::function<UtcTime()>;
  using RemovalListener = std::function<void(const std::set<std::string>&)>;
  using ListenerId = std::uint64_t;

  static std::shared_ptr<MediaCache> create(FolderSource folder, NowSource now);

  // The stored file of the item, or nothing. Never fails.
  Task<std::optional<std::filesystem::path>> get(std::string id);
  // Stores the bytes of a finished download; fails with the file error
  // when they cannot be written (the index is then unchanged).
  Task<std::filesystem::path> put(std::string id, Bytes bytes,
                                  std::optional<std::string> filenameHint);
  // Deletes strays, items unused for longer than `retention` and, oldest
  // first, items over `maxBytes`; never what `onScreenIds` names. Gives the
  // bytes freed; never fails.
  Task<std::int64_t> cleanup(std::set<std::string> onScreenIds, std::chrono::microseconds retention,
                             std::int64_t maxBytes = kDefaultMaxBytes);

  ListenerId addRemovalListener(RemovalListener listener);
  void removeRemovalListener(ListenerId id);

 private:
  MediaCache(FolderSource folder, NowSource now);

  Task<std::optional<std::filesystem::path>> getNow(std::string id);
  Task<std::filesystem::path> putNow(std::string id, Bytes bytes,
                                     std::optional<std::string> filenameHint);
  Task<std::int64_t> cleanupNow(std::set<std::string> onScreenIds,
                                std::chrono::microseconds retention, std::int64_t maxBytes);

  Task<std::filesystem::path> folder();
  Task<MediaCacheIndex*> index();
  MediaCacheIndex rebuild(const std::filesystem::path& folder);
  Task<void> save();
  std::int64_t sweepStrays(const std::filesystem::path& folder,
                           const std::set<std::string>& onScreenIds);
  void notifyRemoved(const std::set<std::string>& ids);

  FolderSource folderSource_;
  NowSource now_;
  std::optional<std::filesystem::path> folder_;
  std::optional<MediaCacheIndex> index_;
  AsyncChain chain_;
  std::vector<std::pair<ListenerId, RemovalListener>> listeners_;
  ListenerId nextListener_ = 1;
};

// Which media are on screen now: a count of holders per media id.
class MediaOnScreen {
 public:
  void retain(const std::string& id);
  void release(const std::string& id);
  bool contains(const std::string& id) const;
  std::set<std::string> ids() const;

 private:
  std::unordered_map<std::string, int> holders_;
};

// Cleans the cache when started and then 6 hours after the end of each
// pass, with the retention of the settings.
class MediaCacheJanitor : public std::enable_shared_from_this<MediaCacheJanitor> {
 public:
  static constexpr std::chrono::seconds kInterval{21600};
  using RetentionSource = std::function<Task<std::optional<std::chrono::microseconds>>()>;

  MediaCacheJanitor(std::shared_ptr<MediaCache> cache, std::shared_ptr<MediaOnScreen> onScreen,
                    std::shared_ptr<Scheduler> scheduler, RetentionSource retention);

  void start();
  // The bytes freed; never fails.
  Task<std::int64_t> runOnce();
  void dispose();

 private:
  Task<void> tick();

  std::shared_ptr<MediaCache> cache_;
  std::shared_ptr<MediaOnScreen> onScreen_;
  std::shared_ptr<Scheduler> scheduler_;
  RetentionSource retention_;
  Timer timer_;
  bool disposed_ = false;
};

extern const Provider<bool> mediaOnAndroidProvider;
extern const Provider<std::shared_ptr<MediaCache>> mediaCacheProvider;
extern const Provider<std::shared_ptr<MediaOnScreen>> mediaOnScreenProvider;
// Built and started while something keeps it; the retention comes from the
// inbox settings once they are loaded.
extern const Provider<std::shared_ptr<MediaCacheJanitor>> inboxMediaJanitorProvider;

// For the session shell: keeps the janitor (and so its cleanup at start and
// every 6 hours) alive while a session with a resolved store is active;
// ending the subscription disposes it.
ProviderSubscription keepInboxMediaJanitor(ProviderContainer& container);

}  // namespace pdv
