/*
 * Downloads inbox media over HTTP into the media cache, with at most one running download per id
 * and a bounded number on the network. A fetch() joins a running download, fails from a remembered
 * failure or starts run(), which drives resolve(): cache lookup, network slot, download(), then
 * the cache's put(). Each MediaFailure from the download is remembered by id in failures_, and
 * known_ keeps stored paths until the cache reports their removal. The header helpers supply the
 * name hint for put(). The maps, the queue and the slot count are used without a lock, so calls
 * and resumptions must not run in parallel.
 */
#include "pdv/inbox/media_download.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <boost/json.hpp>

#include "base/error_text.h"
#include "core/exceptions/network_exception.h"
#include "core/logging/logger.h"
#include "core/net/soup_http_stream_client.h"
#include "core/net/uri_parts.h"
#include "core/providers/core_providers.h"
#include "core/providers/time_providers.h"
#include "core/session/session_source.h"

namespace pdv {

namespace fs = std::filesystem;

namespace {

std::shared_ptr<spdlog::logger> mediaDownloadLog() {
  return createLogger("InboxMediaDownload");
}

// Changes only the letters A to Z and leaves other bytes, UTF-8 ones included, as they are. One
// byte stays one byte, so positions found in lowered text are valid in the original too.
char mediaLowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string mediaLowerAsciiText(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), mediaLowerAscii);
  return out;
}

bool mediaIsBlankChar(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Gives a view into the same characters, so the caller has to keep them alive. Text made only of
// blanks becomes empty.
std::string_view mediaTrimBlanks(std::string_view text) {
  while (!text.empty() && mediaIsBlankChar(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && mediaIsBlankChar(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// Returns text.size() when only blanks remain, so callers check the position before they read a
// character there.
std::size_t mediaSkipBlanks(std::string_view text, std::size_t at) {
  while (at < text.size() && mediaIsBlankChar(text[at])) {
    ++at;
  }
  return at;
}

// filename*\s*=\s*UTF-8''([^;]+), any case: the captured text.
std::optional<std::string_view> mediaExtendedFilename(std::string_view value,
                                                      std::string_view lower) {
  // Stored in lower case because it is compared with the lowered text. An extended name in another
  // charset is passed over.
  constexpr std::string_view kCharset = "utf-8''";
  for (std::size_t at = lower.find("filename*"); at != std::string_view::npos;
       at = lower.find("filename*", at + 1)) {
    // The 9 is the length of "filename*". The search runs in `lower`, but the result is cut from
    // `value` to keep the sender's upper and lower case: filename*=UTF-8''Scan%201.pdf; size=5
    // gives "Scan%201.pdf".
    std::size_t p = mediaSkipBlanks(lower, at + 9);
    if (p >= lower.size() || lower[p] != '=') {
      continue;
    }
    p = mediaSkipBlanks(lower, p + 1);
    if (lower.substr(p, kCharset.size()) != kCharset) {
      continue;
    }
    p += kCharset.size();
    // Without a semicolon find() gives npos, and min() turns that into the end of the text. An
    // empty capture is not returned; the loop goes on to the next occurrence.
    const std::size_t end = std::min(lower.find(';', p), lower.size());
    if (end > p) {
      return value.substr(p, end - p);
    }
  }
  return std::nullopt;
}

// filename\s*=\s*"([^"]*)", any case: the captured text.
std::optional<std::string_view> mediaQuotedFilename(std::string_view value,
                                                    std::string_view lower) {
  for (std::size_t at = lower.find("filename"); at != std::string_view::npos;
       at = lower.find("filename", at + 1)) {
    // The 8 is the length of "filename". In the extended form a '*' follows at this place instead
    // of '=', so that occurrence is skipped here.
    std::size_t p = mediaSkipBlanks(lower, at + 8);
    if (p >= lower.size() || lower[p] != '=') {
      continue;
    }
    p = mediaSkipBlanks(lower, p + 1);
    if (p >= lower.size() || lower[p] != '"') {
      continue;
    }
    // A quote that is never closed does not count as a name. An empty pair of quotes does match
    // and gives empty text, which mediaDispositionName then refuses.
    const std::size_t close = lower.find('"', p + 1);
    if (close == std::string_view::npos) {
      continue;
    }
    return value.substr(p + 1, close - p - 1);
  }
  return std::nullopt;
}

// Prefers the extended form and falls back to the quoted one when the extended form is absent, has
// a broken escape, or decodes to empty or non-UTF-8 text. A name that is empty after trimming
// counts as none.
std::optional<std::string> mediaDispositionName(std::optional<std::string_view> value) {
  if (!value) {
    return std::nullopt;
  }
  const std::string lower = mediaLowerAsciiText(*value);
  if (auto extended = mediaExtendedFilename(*value, lower)) {
    const std::string encoded(mediaTrimBlanks(*extended));
    // GLib returns null for a malformed escape, otherwise a new string that has to be freed with
    // g_free. "a%20b.pdf" becomes "a b.pdf".
    if (char* decoded = g_uri_unescape_string(encoded.c_str(), nullptr)) {
      std::string text(decoded);
      g_free(decoded);
      if (!text.empty() &&
          g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr) &&
          text.find('\0') == std::string::npos) {
        return text;
      }
    }
  }
  if (auto quoted = mediaQuotedFilename(*value, lower)) {
    const std::string_view name = mediaTrimBlanks(*quoted);
    if (!name.empty()) {
      return std::string(name);
    }
  }
  return std::nullopt;
}

// Compares names exactly, so the keys must already be lower case, as download() writes them. The
// first match wins, and the view points into `headers`, which must outlive it.
std::optional<std::string_view> mediaHeaderValue(const MediaResponseHeaders& headers,
                                                 std::string_view name) {
  for (const auto& [key, value] : headers) {
    if (key == name) {
      return value;
    }
  }
  return std::nullopt;
}

// The types must be in lower case, since mediaExtensionForMime lowers the header before comparing.
// The count has to match the rows: a larger count would leave an empty pair at the end, which an
// empty content type would match.
constexpr std::array<std::pair<std::string_view, std::string_view>, 31> kMediaMimeExtensions{{
    {"application/pdf", "pdf"},
    {"application/msword", "doc"},
    {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", "docx"},
    {"application/vnd.ms-excel", "xls"},
    {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "xlsx"},
    {"application/vnd.ms-powerpoint", "ppt"},
    {"application/vnd.openxmlformats-officedocument.presentationml.presentation", "pptx"},
    {"application/vnd.oasis.opendocument.text", "odt"},
    {"application/vnd.oasis.opendocument.spreadsheet", "ods"},
    {"application/vnd.oasis.opendocument.presentation", "odp"},
    {"text/plain", "txt"},
    {"text/csv", "csv"},
    {"image/jpeg", "jpg"},
    {"image/png", "png"},
    {"image/gif", "gif"},
    {"image/webp", "webp"},
    {"image/heic", "heic"},
    {"image/bmp", "bmp"},
    {"audio/ogg", "ogg"},
    {"audio/opus", "opus"},
    {"audio/mpeg", "mp3"},
    {"audio/mp4", "m4a"},
    {"audio/aac", "aac"},
    {"audio/wav", "wav"},
    {"audio/x-wav", "wav"},
    {"audio/amr", "amr"},
    {"video/mp4", "mp4"},
    {"video/3gpp", "3gp"},
    {"video/quicktime", "mov"},
    {"video/webm", "webm"},
    {"video/x-matroska", "mkv"},
}};

// Rethrows the stored error to sort it by type, so `error` must not be null. A MediaFailure passes
// through unchanged, a network timeout becomes "timeout", and anything else becomes "network".
MediaFailure mediaFailureForNetwork(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const MediaFailure& failure) {
    return failure;
  } catch (const NetworkException& e) {
    return MediaTransientFailure(e.kind() == NetworkException::Kind::timeout ? "timeout"
                                                                             : "network");
  } catch (...) {
    return MediaTransientFailure("network");
  }
}

}  // namespace

// ---- Failures ----

MediaFailure::MediaFailure(Kind kind, std::string reason)
    : kind_(kind), reason_(std::move(reason)), text_(toString()) {}

// The short word written to the log. A transient failure gives its own reason, such as "timeout",
// "disk" or "http_503".
std::string MediaFailure::outcome() const {
  switch (kind_) {
    case Kind::gone:
      return "gone";
    case Kind::tooLarge:
      return "too_large";
    case Kind::notFound:
      return "not_found";
    case Kind::transient:
      break;
  }
  return reason_;
}

// The constructor calls this to fill text_, so kind_ and reason_ must be declared before text_ in
// the class to be set by then.
std::string MediaFailure::toString() const {
  switch (kind_) {
    case Kind::gone:
      return "MediaGoneFailure";
    case Kind::tooLarge:
      return "MediaTooLargeFailure";
    case Kind::notFound:
      return "MediaNotFoundFailure";
    case Kind::transient:
      break;
  }
  return "MediaTransientFailure(" + reason_ + ")";
}

// ---- Names ----

std::optional<std::string> mediaExtensionForMime(std::optional<std::string_view> mime) {
  if (!mime) {
    return std::nullopt;
  }
  // Drops the parameters before trimming and lowering: "Image/PNG ; q=1" becomes "image/png" and
  // gives "png". Without a semicolon the whole value is used.
  const std::string type = mediaLowerAsciiText(mediaTrimBlanks(mime->substr(0, mime->find(';'))));
  for (const auto& [name, extension] : kMediaMimeExtensions) {
    if (name == type) {
      return std::string(extension);
    }
  }
  return std::nullopt;
}

bool mediaFilenameHasExtension(std::string_view name) {
  return mediaNameExtension(name).has_value();
}

// A name that already has an extension, allowed or not, is kept whatever the content type says.
// Otherwise a known type adds one: "scan" with application/pdf gives "scan.pdf", and no name at
// all gives "media.pdf". With an unknown type the bare name, or nothing, is returned.
std::optional<std::string> mediaFilenameFrom(const MediaResponseHeaders& headers) {
  std::optional<std::string> name =
      mediaDispositionName(mediaHeaderValue(headers, "content-disposition"));
  if (name && mediaFilenameHasExtension(*name)) {
    return name;
  }
  if (auto extension = mediaExtensionForMime(mediaHeaderValue(headers, "content-type"))) {
    return name.value_or("media") + "." + *extension;
  }
  return name;
}

// Blocks only an extension that is present and not allowed. A missing name or a name without an
// extension is not blocked, yet isOpenableMediaPath refuses a path without one, so the two are not
// opposites.
bool isBlockedMediaType(std::optional<std::string_view> filename) {
  if (!filename) {
    return false;
  }
  const auto extension = mediaNameExtension(*filename);
  return extension && !isAllowedMediaExtension(*extension);
}

bool isOpenableMediaPath(const fs::path& path) {
  const auto extension = mediaNameExtension(path.filename().string());
  return extension && isAllowedMediaExtension(*extension);
}

// ---- Downloader ----

// One of the two network slots, held from the moment it was granted.
class MediaDownloader::SlotLease {
 public:
  explicit SlotLease(MediaDownloader& owner) : owner_(owner) {}
  SlotLease(const SlotLease&) = delete;
  SlotLease& operator=(const SlotLease&) = delete;
  ~SlotLease() {
    // A coroutine that ends before its slot was granted must give nothing back, or slotsTaken_
    // would fall below the real number of holders.
    if (held_) {
      owner_.release();
    }
  }
  void granted() { held_ = true; }

 private:
  MediaDownloader& owner_;
  bool held_ = false;
};

std::shared_ptr<MediaDownloader> MediaDownloader::create(Options options) {
  std::shared_ptr<MediaDownloader> downloader(new MediaDownloader(std::move(options)));
  std::weak_ptr<MediaDownloader> weak = downloader;
  downloader->listener_ =
      downloader->options_.cache->addRemovalListener([weak](const std::set<std::string>& ids) {
        if (auto self = weak.lock()) {
          self->forget(ids);
        }
      });
  return downloader;
}

MediaDownloader::MediaDownloader(Options options) : options_(std::move(options)) {
  apiBase_ = options_.apiBaseUrl;
  // send() adds its path with a leading slash, so a base ending in "/v1//" is cut to "/v1" to
  // avoid doubled slashes.
  while (!apiBase_.empty() && apiBase_.back() == '/') {
    apiBase_.pop_back();
  }
}

MediaDownloader::~MediaDownloader() {
  if (listener_) {
    options_.cache->removeRemovalListener(*listener_);
  }
}

void MediaDownloader::dispose() {
  if (listener_) {
    // Emptying listener_ while removing it keeps the destructor, or a second dispose(), from
    // removing the same registration again.
    options_.cache->removeRemovalListener(*std::exchange(listener_, std::nullopt));
  }
  options_.client->close();
}

// Gives each caller a task of its own, because one result has to reach several callers. run()
// completes them all from the waiters list.
Task<fs::path> MediaDownloader::joinPending(Pending& pending) {
  Completer<fs::path> waiter;
  Task<fs::path> task = waiter.task();
  pending.waiters.push_back(std::move(waiter));
  return task;
}

Task<fs::path> MediaDownloader::fetch(const std::string& id, bool retry) {
  // Comes before the failure check, so a caller joins a running download whatever its `retry`
  // says.
  if (auto shared = inFlight(id)) {
    return std::move(*shared);
  }
  // A remembered failure is returned without asking the cache or the network. Only a transient one
  // can be cleared, and only with `retry`; a permanent one stays for the life of this downloader.
  if (const auto failure = failures_.find(id); failure != failures_.end()) {
    if (failure->second.isPermanent() || !retry) {
      return failed<fs::path>(std::make_exception_ptr(failure->second));
    }
    failures_.erase(failure);
  }
  auto pending = std::make_shared<Pending>();
  pending_[id] = pending;
  // The caller's waiter has to be in the list before run() starts, as run() completes only the
  // waiters it finds there when it ends.
  Task<fs::path> task = joinPending(*pending);
  run(id, pending).detach();
  return task;
}

Task<void> MediaDownloader::run(std::string id, std::shared_ptr<Pending> pending) {
  // The task is detached, so this reference is what keeps the downloader alive until the waiters
  // have been answered.
  auto self = shared_from_this();
  std::optional<fs::path> file;
  std::exception_ptr error;
  try {
    file = co_await resolve(id);
  } catch (...) {
    error = std::current_exception();
  }
  // The entry goes before any waiter is completed. A caller that fetches the same id again from
  // its continuation then starts anew, instead of adding itself to the list being walked below.
  if (auto found = pending_.find(id); found != pending_.end() && found->second == pending) {
    pending_.erase(found);
  }
  for (auto& waiter : pending->waiters) {
    if (error) {
      waiter.fail(error);
    } else {
      waiter.complete(*file);
    }
  }
}

std::optional<Task<fs::path>> MediaDownloader::inFlight(const std::string& id) {
  const auto found = pending_.find(id);
  if (found == pending_.end()) {
    return std::nullopt;
  }
  return joinPending(*found->second);
}

// Looks only in the cache: it starts no download and ignores remembered failures. It also brings
// known_ up to date, so that knownFile() can answer without waiting.
Task<std::optional<fs::path>> MediaDownloader::cached(std::string id) {
  auto self = shared_from_this();
  std::optional<fs::path> file = co_await options_.cache->get(id);
  remember(id, file);
  co_return file;
}

std::optional<MediaFailure> MediaDownloader::failureOf(const std::string& id) const {
  const auto found = failures_.find(id);
  return found == failures_.end() ? std::nullopt : std::optional<MediaFailure>(found->second);
}

std::optional<fs::path> MediaDownloader::knownFile(const std::string& id) const {
  const auto found = known_.find(id);
  return found == known_.end() ? std::nullopt : std::optional<fs::path>(found->second);
}

void MediaDownloader::remember(const std::string& id, std::optional<fs::path> file) {
  if (file) {
    known_[id] = std::move(*file);
  } else {
    known_.erase(id);
  }
}

// Runs when the cache reports removed items, so that knownFile() stops naming files that were
// deleted.
void MediaDownloader::forget(const std::set<std::string>& ids) {
  for (const std::string& id : ids) {
    known_.erase(id);
  }
}

Task<void> MediaDownloader::acquire() {
  if (slotsTaken_ < kSlots) {
    ++slotsTaken_;
    return ready();
  }
  // The count is not raised for a waiter, because release() hands over a slot that is already
  // counted. With both slots taken a third caller waits here, and slotsTaken_ stays at 2 when it
  // gets its turn.
  slotWaiters_.emplace_back();
  return slotWaiters_.back().task();
}

void MediaDownloader::release() {
  // The slot passes straight to the longest waiter; it is freed only when
  // nobody waits.
  if (!slotWaiters_.empty()) {
    // The waiter leaves the queue before it is completed, so code that resumes at once finds the
    // queue without it.
    Completer<void> next = std::move(slotWaiters_.front());
    slotWaiters_.pop_front();
    next.complete();
    return;
  }
  --slotsTaken_;
}

Task<fs::path> MediaDownloader::resolve(std::string id) {
  auto self = shared_from_this();
  std::optional<fs::path> stored = co_await options_.cache->get(id);
  remember(id, stored);
  if (stored) {
    co_return *stored;
  }
  // The lease is created before the wait but counts as held only after granted(). From then on
  // leaving this function in any way returns the slot. It is destroyed before `self`, so the
  // downloader it refers to still exists. A cache hit returned above takes no slot.
  SlotLease lease(*this);
  co_await acquire();
  lease.granted();
  try {
    Body body = co_await download(id);
    std::optional<fs::path> file;
    std::exception_ptr storeError;
    try {
      file = co_await options_.cache->put(id, std::move(body.bytes), std::move(body.hint));
    } catch (...) {
      storeError = std::current_exception();
    }
    if (storeError) {
      mediaDownloadLog()->warn("Inbox media not stored message_id={}: {}", id,
                               errorText(storeError));
      // The downloaded bytes are dropped. "disk" is remembered like other failures, so the next
      // fetch() needs `retry` to download again.
      throw MediaTransientFailure("disk");
    }
    // The evictor is optional. A std::exception from it is only logged, since the file is already
    // stored and the download still counts as done.
    if (options_.evictImage) {
      try {
        options_.evictImage(*file);
      } catch (const std::exception& e) {
        mediaDownloadLog()->debug("Inbox media image not evicted: {}", e.what());
      }
    }
    remember(id, file);
    mediaDownloadLog()->info("inbox media message_id={} outcome=ok", id);
    co_return *file;
  } catch (const MediaFailure& failure) {
    // Recorded before run() tells the waiters, so failureOf() already knows the reason when they
    // resume. Other exceptions reach the waiters too but are not remembered, and the next fetch()
    // tries again.
    failures_.insert_or_assign(id, failure);
    mediaDownloadLog()->info("inbox media message_id={} outcome={}", id, failure.outcome());
    throw;
  }
}

// An error from the token source and an empty token both become "no token", so download() has one
// case to handle.
Task<std::optional<std::string>> MediaDownloader::token() {
  std::optional<std::string> value;
  std::exception_ptr error;
  try {
    value = co_await options_.token();
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    mediaDownloadLog()->warn("Inbox media: no session token: {}", errorText(error));
    co_return std::nullopt;
  }
  if (value && value->empty()) {
    co_return std::nullopt;
  }
  co_return value;
}

Task<std::unique_ptr<HttpResponseStream>> MediaDownloader::send(const std::string& id,
                                                                const std::string& token) {
  const std::optional<std::string> segment = escapeUriPathSegment(id);
  if (!segment) {
    // "." and ".." cannot travel as a path segment: no address names them.
    throw MediaNotFoundFailure();
  }
  HttpRequest request;
  request.method = "GET";
  request.url = apiBase_ + "/inbox-media/" + *segment;
  if (!isHttpsOrLoopbackAddress(request.url)) {
    // The session's token never travels in the clear.
    mediaDownloadLog()->warn("Inbox media: the API address is not https; nothing sent");
    throw MediaTransientFailure("network");
  }
  request.headers.emplace_back("Authorization", "Bearer " + token);
  request.timeout = kRequestLimit;
  // A redirect comes back as an ordinary status and ends as a failure such as "http_302", so the
  // bearer token is not carried on to another address.
  request.followRedirects = false;
  std::unique_ptr<HttpResponseStream> response;
  std::exception_ptr error;
  try {
    response = co_await options_.client->open(std::move(request));
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    throw mediaFailureForNetwork(error);
  }
  co_return response;
}

Task<Bytes> MediaDownloader::body(HttpResponseStream& response) {
  // Refuses an oversized body before reading any of it when the length is announced. The length
  // can be missing, so the loop also counts what really arrives.
  if (const auto length = response.contentLength();
      length && *length > static_cast<std::int64_t>(kMaxBodyBytes)) {
    throw MediaTooLargeFailure();
  }
  Bytes out;
  while (true) {
    std::optional<Bytes> chunk;
    std::exception_ptr error;
    try {
      // The stall limit is given anew for each chunk. An empty result means the body has ended.
      chunk = co_await response.readChunk(kStallLimit);
    } catch (...) {
      error = std::current_exception();
    }
    if (error) {
      throw mediaFailureForNetwork(error);
    }
    if (!chunk) {
      break;
    }
    // Checked before appending, so `out` never grows past kMaxBodyBytes. A body of exactly that
    // size is accepted.
    if (out.size() + chunk->size() > kMaxBodyBytes) {
      throw MediaTooLargeFailure();
    }
    out.insert(out.end(), chunk->begin(), chunk->end());
  }
  co_return out;
}

// Reads the "detail" string of a JSON error body, as in {"detail":"media_not_found"}. A failed
// read, an oversized body, invalid UTF-8, broken JSON or a value that is not a string gives
// nothing instead of throwing, so the caller can still report the status.
Task<std::optional<std::string>> MediaDownloader::detail(HttpResponseStream& response) {
  std::optional<Bytes> bytes;
  try {
    bytes = co_await body(response);
  } catch (...) {
    bytes.reset();
  }
  if (!bytes) {
    co_return std::nullopt;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    co_return std::nullopt;
  }
  boost::system::error_code error;
  const boost::json::value json = boost::json::parse(text, error);
  const auto* object = error ? nullptr : json.if_object();
  const auto* found = object != nullptr ? object->if_contains("detail") : nullptr;
  if (found == nullptr || !found->is_string()) {
    co_return std::nullopt;
  }
  co_return std::string(found->get_string());
}

Task<MediaDownloader::Body> MediaDownloader::download(std::string id) {
  std::optional<std::string> bearer = co_await token();
  if (!bearer) {
    throw MediaTransientFailure("no_token");
  }
  std::unique_ptr<HttpResponseStream> response = co_await send(id, *bearer);
  if (response->status() == 401) {
    // Dropping the response abandons its body unread.
    response.reset();
    // After a 401 the token is asked for again and the request sent once more. A second 401 is not
    // repeated; it falls through to the switch below as "unauthorized".
    bearer = co_await token();
    if (!bearer) {
      throw MediaTransientFailure("unauthorized");
    }
    response = co_await send(id, *bearer);
  }
  const int status = response->status();
  if (status == 200) {
    Body out;
    out.bytes = co_await body(*response);
    MediaResponseHeaders headers;
    // The keys are stored in these lower-case spellings because mediaHeaderValue compares them
    // exactly.
    for (const char* name : {"content-disposition", "content-type"}) {
      if (auto value = response->header(name)) {
        headers.emplace_back(name, std::move(*value));
      }
    }
    out.hint = mediaFilenameFrom(headers);
    co_return out;
  }
  if (status == 404) {
    const std::optional<std::string> reason = co_await detail(*response);
    // A 404 counts as missing media only when the body says so; a missing detail compares unequal.
    // Any other 404 becomes the transient "http_404".
    if (reason == "media_not_found") {
      throw MediaNotFoundFailure();
    }
    throw MediaTransientFailure("http_404");
  }
  // The remaining cases need only the status, so the response is dropped with its body unread.
  // Success codes other than 200 end here as well: 206 gives "http_206".
  response.reset();
  switch (status) {
    case 401:
      throw MediaTransientFailure("unauthorized");
    case 410:
      throw MediaGoneFailure();
    case 413:
      throw MediaTooLargeFailure();
    default:
      throw MediaTransientFailure("http_" + std::to_string(status));
  }
}

// ---- Providers ----

const Provider<MediaImageEvictor> inboxMediaImageEvictorProvider{
    "inboxMediaImageEvictorProvider", [](Ref&) { return MediaImageEvictor(); }};

namespace {

// Takes `ref` by value so that the coroutine has its own copy across the wait. Once the provider
// is gone it gives no token, and a download still running then fails instead of reading from it.
Task<std::optional<std::string>> inboxMediaSessionToken(Ref ref) {
  if (!ref.mounted()) {
    co_return std::nullopt;
  }
  std::shared_ptr<SessionSource> session = ref.read(sessionSourceProvider);
  co_return co_await session->accessToken();
}

}  // namespace

const Provider<std::shared_ptr<MediaDownloader>> mediaDownloaderProvider{
    "mediaDownloaderProvider", [](Ref& ref) {
      const AppConfig config = ref.watch(appConfigProvider);
      MediaDownloader::Options options;
      options.apiBaseUrl = config.syncConfig.apiBaseUrl;
      options.cache = ref.watch(mediaCacheProvider);
      // dispose() closes this client, so it is made for this downloader alone and not shared.
      options.client = std::make_shared<SoupHttpStreamClient>(ref.read(schedulerProvider));
      options.token = [ref] { return inboxMediaSessionToken(ref); };
      options.evictImage = ref.read(inboxMediaImageEvictorProvider);
      auto downloader = MediaDownloader::create(std::move(options));
      // The callback holds a strong reference, so the downloader still exists when dispose() is
      // called on it.
      ref.onDispose([downloader] { downloader->dispose(); });
      return downloader;
    }};

}  // namespace pdv
