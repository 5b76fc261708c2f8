#pragma once
// Inbox media fetched on demand from the REST API ("/inbox-media/<message
// id>") into the media cache: one download per message, two at once, a
// 26 MiB body limit, and every failure sorted into one of four kinds.

#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/async/task.h"
#include "base/bytes.h"
#include "base/providers/providers.h"
#include "core/net/http_stream_client.h"
#include "pdv/inbox/media_cache.h"

namespace pdv {

// Why a medium could not be had. Gone, too large and not found are
// permanent: the medium is not asked for again while the downloader lives.
class MediaFailure : public std::exception {
 public:
  enum class Kind { gone, tooLarge, notFound, transient };

  Kind kind() const { return kind_; }
  bool isPermanent() const { return kind_ != Kind::transient; }
  // The transient failure's reason ("timeout", "network", "disk",
  // "no_token", "unauthorized", "http_<status>", "unexpected").
  const std::string& reason() const { return reason_; }
  // What the download log line says: "gone", "too_large", "not_found" or
  // the reason.
  std::string outcome() const;
  // "MediaGoneFailure", …, "MediaTransientFailure(<reason>)".
  std::string toString() const;
  const char* what() const noexcept override { return text_.c_str(); }

  friend bool operator==(const MediaFailure& a, const MediaFailure& b) {
    return a.kind_ == b.kind_ && a.reason_ == b.reason_;
  }

 protected:
  MediaFailure(Kind kind, std::string reason);

 private:
  Kind kind_;
  std::string reason_;
  std::string text_;
};

struct MediaGoneFailure : MediaFailure {
  MediaGoneFailure() : MediaFailure(Kind::gone, {}) {}
};
struct MediaTooLargeFailure : MediaFailure {
  MediaTooLargeFailure() : MediaFailure(Kind::tooLarge, {}) {}
};
struct MediaNotFoundFailure : MediaFailure {
  MediaNotFoundFailure() : MediaFailure(Kind::notFound, {}) {}
};
struct MediaTransientFailure : MediaFailure {
  explicit MediaTransientFailure(std::string reason)
      : MediaFailure(Kind::transient, std::move(reason)) {}
};

// Response headers by lower-case name.
using MediaResponseHeaders = std::vector<std::pair<std::string, std::string>>;

// The file name of a download from "content-disposition" (the UTF-8
// extended name first, then a quoted plain one), completed from
// "content-type" when it has no extension; nothing when neither helps.
std::optional<std::string> mediaFilenameFrom(const MediaResponseHeaders& headers);
std::optional<std::string> mediaExtensionForMime(std::optional<std::string_view> mime);
bool mediaFilenameHasExtension(std::string_view name);
// A name with an extension outside the allowed ones; no name or no
// extension is not blocked.
bool isBlockedMediaType(std::optional<std::string_view> filename);
// The path's file has an allowed extension.
bool isOpenableMediaPath(const std::filesystem::path& path);

// Drops the decoded pictures of a file from the view layer's image cache,
// so a file rewritten at the same path is decoded again.
using MediaImageEvictor = std::function<void(const std::filesystem::path&)>;

class MediaDownloader : public std::enable_shared_from_this<MediaDownloader> {
 public:
  static constexpr std::size_t kMaxBodyBytes = 27'262'976;  // 26 MiB
  static constexpr std::chrono::seconds kRequestLimit{45};
  static constexpr std::chrono::seconds kStallLimit{30};
  static constexpr int kSlots = 2;

  using TokenSource = std::function<Task<std::optional<std::string>>()>;

  struct Options {
    std::string apiBaseUrl;
    TokenSource token;
    std::shared_ptr<MediaCache> cache;
    std::shared_ptr<HttpStreamClient> client;
    MediaImageEvictor evictImage;
  };

  static std::shared_ptr<MediaDownloader> create(Options options);
  ~MediaDownloader();

  // The medium's file, from the cache or downloaded; fails with a
  // MediaFailure. A remembered failure fails at once, unless it is
  // transient and `retry` is set.
  Task<std::filesystem::path> fetch(const std::string& id, bool retry = false);
  // The stored file or nothing; never downloads.
  Task<std::optional<std::filesystem::path>> cached(std::string id);
  std::optional<MediaFailure> failureOf(const std::string& id) const;
  // A share of the download under way for the id, if there is one.
  std::optional<Task<std::filesystem::path>> inFlight(const std::string& id);
  std::optional<std::filesystem::path> knownFile(const std::string& id) const;
  // Stops listening to the cache and aborts the requests under way.
  void dispose();

 private:
  struct Pending {
    std::vector<Completer<std::filesystem::path>> waiters;
  };
  struct Body {
    Bytes bytes;
    std::optional<std::string> hint;
  };
  class SlotLease;

  explicit MediaDownloader(Options options);

  static Task<std::filesystem::path> joinPending(Pending& pending);
  Task<void> run(std::string id, std::shared_ptr<Pending> pending);
  Task<std::filesystem::path> resolve(std::string id);
  Task<Body> download(std::string id);
  Task<std::optional<std::string>> token();
  Task<std::unique_ptr<HttpResponseStream>> send(const std::string& id, const std::string& token);
  Task<Bytes> body(HttpResponseStream& response);
  Task<std::optional<std::string>> detail(HttpResponseStream& response);
  Task<void> acquire();
  void release();
  void remember(const std::string& id, std::optional<std::filesystem::path> file);
  void forget(const std::set<std::string>& ids);

  Options options_;
  std::string apiBase_;
  std::optional<MediaCache::ListenerId> listener_;
  std::unordered_map<std::string, std::shared_ptr<Pending>> pending_;
  std::unordered_map<std::string, MediaFailure> failures_;
  std::unordered_map<std::string, std::filesystem::path> known_;
  int slotsTaken_ = 0;
  std::deque<Completer<void>> slotWaiters_;
};

// Over appConfigProvider, mediaCacheProvider and the session's token;
// disposed with the provider.
extern const Provider<std::shared_ptr<MediaDownloader>> mediaDownloaderProvider;
// The view layer binds its image cache here; nothing by default.
extern const Provider<MediaImageEvictor> inboxMediaImageEvictorProvider;

}  // namespace pdv
