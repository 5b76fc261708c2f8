/*
 * Keeps inbox media as files in one folder, with a JSON index of their names, sizes and last uses,
 * and deletes them by age and total size. The public get, put and cleanup hand their work to one
 * chain, and the methods that do it share the folder and the index, both loaded on first use. A
 * janitor repeats the cleanup on a timer, taking the retention from the settings and sparing the
 * ids that MediaOnScreen counts as shown. The providers at the end tie these parts together.
 */
#include "pdv/inbox/media_cache.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <boost/json.hpp>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "base/async/background.h"
#include "base/crypto/digest.h"
#include "base/error_text.h"
#include "core/logging/logger.h"
#include "core/models/json/json_integer.h"
#include "core/providers/time_providers.h"
#include "core/store/atomic_file.h"
#include "pdv/inbox/inbox_clock.h"
#include "pdv/inbox/inbox_settings_notifier.h"
#include "pdv/settings/app_data_cleaner.h"

namespace pdv {

namespace fs = std::filesystem;

namespace {

// No item can take this name: its stem is shorter than the 8 characters an id needs, and "json" is
// not an allowed extension.
constexpr std::string_view kMediaIndexName = "index.json";
// Marks a file still being written. One left behind by an interrupted write is not indexed by
// rebuild, and sweepStrays deletes it unless its item is on screen.
constexpr std::string_view kMediaPartSuffix = ".part";

std::shared_ptr<spdlog::logger> mediaCacheLog() {
  return createLogger("InboxMediaCache");
}

// Lower case only, and compared exactly: mediaNameExtension lowers the case before a name is
// checked against this list.
constexpr std::array<std::string_view, 31> kAllowedMediaExtensions{
    "pdf", "doc", "docx", "xls", "xlsx", "ppt",  "pptx", "odt",  "ods", "odp",  "txt",
    "csv", "jpg", "jpeg", "png", "gif",  "webp", "heic", "bmp",  "ogg", "opus", "mp3",
    "m4a", "aac", "wav",  "amr", "mp4",  "3gp",  "mov",  "webm", "mkv"};

// Explicit ASCII ranges, so the result does not depend on the locale.
bool isMediaIdChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// "^[A-Za-z0-9][A-Za-z0-9-]{7,63}$"
bool isSafeMediaId(std::string_view id) {
  // The 40 hex digits of a SHA-1 pass as well, so a hashed stem is accepted when the index is read
  // back.
  if (id.size() < 8 || id.size() > 64 || !isMediaIdChar(id.front())) {
    return false;
  }
  return std::all_of(id.begin(), id.end(), [](char c) { return isMediaIdChar(c) || c == '-'; });
}

// "^[a-z0-9]{1,10}$"
bool isSafeMediaExtension(std::string_view extension) {
  return !extension.empty() && extension.size() <= 10 &&
         std::all_of(extension.begin(), extension.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

std::string_view trimMediaName(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n\f\v";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) {
    return {};
  }
  // The first search found a character that is not blank, so the second cannot fail.
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The name without its last extension (a leading dot does not start one).
std::string_view mediaNameWithoutExtension(std::string_view name) {
  // "a.b.pdf" gives "a.b"; ".pdf" stays whole.
  const auto dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

// Whether the folder entry is a plain file of its own: a link is not
// followed, so a link to a file elsewhere never counts as one.
bool isPlainMediaFile(const fs::directory_entry& entry) {
  std::error_code error;
  const fs::file_status status = entry.symlink_status(error);
  return !error && fs::is_regular_file(status);
}

// The bytes a deletion freed (0 when the file was already gone), or
// nothing when the file could not be deleted. Only plain files are
// unlinked: a folder or a link that turned up under an item's name is kept
// and counts as gone, and the size of what a link points to is never
// counted.
std::optional<std::int64_t> deleteMediaFile(const fs::path& folder, const std::string& name) {
  const fs::path path = folder / name;
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (error || !fs::is_regular_file(status)) {
    return 0;
  }
  // The size has to be read before the file is unlinked.
  const auto length = fs::file_size(path, error);
  if (error) {
    return 0;
  }
  if (::unlink(path.c_str()) != 0) {
    // Copied at once, because later calls may overwrite errno. ENOENT means that the file vanished
    // after the check above, which is as good as deleted.
    const int code = errno;
    if (code == ENOENT) {
      return 0;
    }
    mediaCacheLog()->warn("Inbox media file kept: could not delete it: {}",
                          std::error_code(code, std::generic_category()).message());
    // Tells cleanup to keep the index entry, so that a later pass tries again.
    return std::nullopt;
  }
  return static_cast<std::int64_t>(length);
}

AtomicWriteOptions mediaPartWrite() {
  AtomicWriteOptions options;
  options.temporarySuffix = std::string(kMediaPartSuffix);
  return options;
}

std::int64_t mediaEpochMillis(UtcTime time) {
  return std::chrono::floor<std::chrono::milliseconds>(time).time_since_epoch().count();
}

std::optional<std::int64_t> mediaJsonInteger(const boost::json::value* value) {
  return value != nullptr ? jsonInt64(*value) : std::nullopt;
}

// Bounds of what an index entry can say: no medium is a terabyte (the cap
// adds up the sizes, which must not overflow), and a last use is after 1970
// and within what the instants (microseconds) hold.
constexpr std::int64_t kMaxIndexedMediaBytes = std::int64_t{1} << 40;
constexpr std::int64_t kMaxIndexedMediaMillis =
    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::microseconds::max())
        .count();

// A bad entry gives nothing and decode skips it alone, keeping the rest. The file it named is then
// unknown to the index and is treated as a stray by the next cleanup.
std::optional<MediaCacheEntry> mediaEntryFromJson(const boost::json::value& value) {
  const auto* object = value.if_object();
  if (object == nullptr) {
    return std::nullopt;
  }
  const auto* file = object->if_contains("file");
  const auto size = mediaJsonInteger(object->if_contains("size"));
  const auto accessed = mediaJsonInteger(object->if_contains("accessed"));
  if (file == nullptr || !file->is_string() || !size || !accessed || *size < 0 ||
      *size > kMaxIndexedMediaBytes || *accessed < 0 || *accessed > kMaxIndexedMediaMillis) {
    return std::nullopt;
  }
  const std::string name(file->get_string());
  // Only names the cache itself makes: no directory part, no ".", "..",
  // "index.json", partial file or NUL can reach a deletion.
  if (!isMediaCacheFileName(name)) {
    return std::nullopt;
  }
  return MediaCacheEntry{name, *size, UtcTime(std::chrono::milliseconds(*accessed))};
}

}  // namespace

// ---- Names ----

Task<fs::path> inboxMediaDirectory(bool onAndroid) {
  // Only the path is worked out here; the folder itself is created by the writes in putNow and
  // save.
  const AppDataLocations locations = AppDataLocations::defaults();
  co_return (onAndroid ? locations.supportDir() : locations.cacheDir()) / "inbox_media";
}

bool isAllowedMediaExtension(std::string_view extension) {
  return std::find(kAllowedMediaExtensions.begin(), kAllowedMediaExtensions.end(), extension) !=
         kAllowedMediaExtensions.end();
}

// The lower-case extension of the last path part: " docs/Report.PDF " gives "pdf". "README",
// ".env" and "file." give nothing. The result is not checked against the allowed extensions, which
// is left to the caller.
std::optional<std::string> mediaNameExtension(std::string_view name) {
  name = trimMediaName(name);
  if (const auto slash = name.find_last_of('/'); slash != std::string_view::npos) {
    name = name.substr(slash + 1);
  }
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) {
    return std::nullopt;
  }
  std::string extension(name.substr(dot + 1));
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return extension;
}

// An id that is unfit as a file name, for example one with a slash or one that is too short, is
// replaced by its hash. The name therefore cannot lead out of the folder.
std::string mediaCacheStem(std::string_view id) {
  return isSafeMediaId(id) ? std::string(id) : sha1Hex(id);
}

// The id "abcd1234" with the hint "Nota.PDF" gives "abcd1234.pdf". With "tool.exe" it gives
// "abcd1234", since an extension outside the list is dropped rather than refused.
std::string mediaCacheFileName(std::string_view id, std::optional<std::string_view> filenameHint) {
  std::string name = mediaCacheStem(id);
  if (filenameHint) {
    if (auto extension = mediaNameExtension(*filenameHint);
        extension && isSafeMediaExtension(*extension) && isAllowedMediaExtension(*extension)) {
      name += "." + *extension;
    }
  }
  return name;
}

bool isMediaCacheFileName(std::string_view name) {
  // Splitting at the first dot rejects names with two: "abcd1234.tar.pdf" would need "tar.pdf" in
  // the list. A trailing dot fails too, as the empty extension is not in it.
  const auto dot = name.find('.');
  if (dot == std::string_view::npos) {
    return isSafeMediaId(name);
  }
  const std::string_view extension = name.substr(dot + 1);
  return isSafeMediaId(name.substr(0, dot)) && isAllowedMediaExtension(extension);
}

// ---- Index ----

MediaCacheEntry* MediaCacheIndex::find(const std::string& id) {
  // The pointer stays valid while other entries come and go, because list nodes do not move. It
  // ends when this id is erased.
  const auto found = byId_.find(id);
  return found == byId_.end() ? nullptr : &found->second->second;
}

// Replacing an entry keeps its place in the list, so the list, and the encoded text with it, stays
// in order of first insertion.
void MediaCacheIndex::set(const std::string& id, MediaCacheEntry entry) {
  if (MediaCacheEntry* existing = find(id)) {
    *existing = std::move(entry);
    return;
  }
  items_.emplace_back(id, std::move(entry));
  byId_.emplace(id, std::prev(items_.end()));
}

bool MediaCacheIndex::erase(const std::string& id) {
  const auto found = byId_.find(id);
  if (found == byId_.end()) {
    return false;
  }
  // The list node goes first, while the map entry still holds its iterator.
  items_.erase(found->second);
  byId_.erase(found);
  return true;
}

std::string MediaCacheIndex::encode() const {
  std::string out;
  // A rough guess at the final length, to save reallocations; a longer text still fits.
  out.reserve(32 + items_.size() * 96);
  out += R"({"v":1,"entries":{)";
  bool first = true;
  for (const auto& [id, entry] : items_) {
    if (!first) {
      out += ',';
    }
    first = false;
    // Serializing the id and the file name as JSON strings adds the quotes and escapes whatever
    // needs it.
    out += boost::json::serialize(boost::json::string_view(id));
    out += R"(:{"file":)";
    out += boost::json::serialize(boost::json::string_view(entry.file));
    out += R"(,"size":)";
    out += std::to_string(entry.size);
    out += R"(,"accessed":)";
    out += std::to_string(mediaEpochMillis(entry.accessed));
    out += '}';
  }
  out += "}}";
  return out;
}

// Tells two failures apart. Text that is not JSON, an empty text included, sets `unreadable`,
// whereas JSON without an "entries" object gives nothing and leaves the flag alone. The caller
// rebuilds in both cases but logs only the first.
std::optional<MediaCacheIndex> MediaCacheIndex::decode(std::string_view text, bool* unreadable) {
  boost::system::error_code error;
  const boost::json::value json = boost::json::parse(text, error);
  if (error) {
    if (unreadable != nullptr) {
      *unreadable = true;
    }
    return std::nullopt;
  }
  const auto* top = json.if_object();
  const auto* entries = top != nullptr ? top->if_contains("entries") : nullptr;
  if (entries == nullptr || !entries->is_object()) {
    return std::nullopt;
  }
  MediaCacheIndex index;
  for (const auto& member : entries->get_object()) {
    if (auto entry = mediaEntryFromJson(member.value())) {
      index.set(std::string(member.key()), std::move(*entry));
    }
  }
  return index;
}

// ---- Cache ----

std::shared_ptr<MediaCache> MediaCache::create(FolderSource folder, NowSource now) {
  // get, put and cleanup call shared_from_this, which needs a shared owner from the start.
  return std::shared_ptr<MediaCache>(new MediaCache(std::move(folder), std::move(now)));
}

MediaCache::MediaCache(FolderSource folder, NowSource now)
    : folderSource_(std::move(folder)), now_(std::move(now)) {}

Task<std::optional<fs::path>> MediaCache::get(std::string id) {
  // Held by the queued work, so the cache stays alive until that work has run, even if the caller
  // lets go of it.
  auto self = shared_from_this();
  auto work = [self, id = std::move(id)] { return self->getNow(id); };
  return chain_.run(std::move(work));
}

Task<fs::path> MediaCache::put(std::string id, Bytes bytes,
                               std::optional<std::string> filenameHint) {
  auto self = shared_from_this();
  auto work = [self, id = std::move(id), bytes = std::move(bytes),
               hint = std::move(filenameHint)]() mutable {
    return self->putNow(std::move(id), std::move(bytes), std::move(hint));
  };
  return chain_.run(std::move(work));
}

Task<std::int64_t> MediaCache::cleanup(std::set<std::string> onScreenIds,
                                       std::chrono::microseconds retention, std::int64_t maxBytes) {
  auto self = shared_from_this();
  auto work = [self, ids = std::move(onScreenIds), retention, maxBytes]() mutable {
    return self->cleanupNow(std::move(ids), retention, maxBytes);
  };
  return chain_.run(std::move(work));
}

// Ids count upwards and are not handed out again, so removing a listener twice cannot hit a newer
// one.
MediaCache::ListenerId MediaCache::addRemovalListener(RemovalListener listener) {
  const ListenerId id = nextListener_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void MediaCache::removeRemovalListener(ListenerId id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

Task<fs::path> MediaCache::folder() {
  // The source is asked once. If it throws, nothing is stored and the next call asks again.
  if (!folder_) {
    folder_ = co_await folderSource_();
  }
  co_return *folder_;
}

// Loads the index on first use and then returns a pointer to the same object. A missing file, a
// failed read and an undecodable text all end in a rebuild from the folder.
Task<MediaCacheIndex*> MediaCache::index() {
  if (index_) {
    co_return &*index_;
  }
  const fs::path dir = co_await folder();
  std::optional<MediaCacheIndex> loaded;
  std::optional<std::string> text;
  try {
    auto read = [file = dir / kMediaIndexName]() -> std::optional<std::string> {
      // The "e" asks for close-on-exec, so a child process does not inherit the open file.
      std::FILE* in = std::fopen(file.c_str(), "rbe");
      if (in == nullptr) {
        return std::nullopt;
      }
      std::string out;
      std::array<char, 65536> buffer{};
      std::size_t n = 0;
      while ((n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) {
        out.append(buffer.data(), n);
      }
      // Has to be asked before the file is closed. After an error the part already read is
      // discarded, so that a truncated text is not taken for the index.
      const bool failed = std::ferror(in) != 0;
      std::fclose(in);
      if (failed) {
        return std::nullopt;
      }
      return out;
    };
    text = co_await runInBackground(std::move(read));
  } catch (const std::exception&) {
    text.reset();
  }
  if (text) {
    bool unreadable = false;
    loaded = MediaCacheIndex::decode(*text, &unreadable);
    if (unreadable) {
      mediaCacheLog()->warn("Inbox media index unreadable; rebuilding it from the files");
    }
  }
  if (!loaded) {
    // Set before saving, since save writes index_ and does nothing without it. An empty index is
    // not written, so merely looking something up in a new cache creates no folder.
    index_ = rebuild(dir);
    if (!index_->empty()) {
      co_await save();
    }
  } else {
    index_ = std::move(loaded);
  }
  co_return &*index_;
}

// Makes an index from the plain files in the folder that have a valid name. Their real last use is
// unknown, so they get the current time and with it a full retention period instead of expiring at
// once. A folder that cannot be opened gives an empty index.
MediaCacheIndex MediaCache::rebuild(const fs::path& dir) {
  MediaCacheIndex out;
  std::error_code error;
  fs::directory_iterator it(dir, error);
  if (error) {
    return out;
  }
  std::vector<std::pair<std::string, std::int64_t>> found;
  for (const fs::directory_entry& entry : it) {
    std::error_code statError;
    if (!isPlainMediaFile(entry)) {
      continue;
    }
    const std::string name = entry.path().filename().string();
    if (name == kMediaIndexName || name.ends_with(kMediaPartSuffix) ||
        !isMediaCacheFileName(name)) {
      continue;
    }
    const auto size = entry.file_size(statError);
    if (statError) {
      continue;
    }
    found.emplace_back(name, static_cast<std::int64_t>(size));
  }
  // Directory order is arbitrary; a stable order keeps rebuilt indexes alike.
  std::sort(found.begin(), found.end());
  const UtcTime now = now_();
  for (auto& [name, size] : found) {
    // When two files share a stem, the later name wins: of "abcd1234.jpg" and "abcd1234.png" the
    // second is indexed, and the first becomes a stray.
    out.set(std::string(mediaNameWithoutExtension(name)), MediaCacheEntry{name, size, now});
  }
  return out;
}

// A failure is logged and not passed on: the index in memory still holds, and the next successful
// save writes it whole.
Task<void> MediaCache::save() {
  if (!index_) {
    co_return;
  }
  try {
    const fs::path dir = co_await folder();
    // The text is encoded before the work goes to the background, which therefore does not touch
    // the index itself.
    auto write = [dir, text = index_->encode()] {
      fs::create_directories(dir);
      writeFileAtomically(dir / kMediaIndexName, text, mediaPartWrite());
    };
    co_await runInBackground(std::move(write));
  } catch (const std::exception& e) {
    mediaCacheLog()->warn("Inbox media index not saved: {}", e.what());
  }
}

// Failures of any standard kind count as a miss, so the caller sees either a path or nothing.
Task<std::optional<fs::path>> MediaCache::getNow(std::string id) {
  try {
    MediaCacheIndex* index = co_await this->index();
    MediaCacheEntry* entry = index->find(id);
    if (entry == nullptr) {
      co_return std::nullopt;
    }
    const fs::path file = co_await folder() / entry->file;
    std::error_code error;
    // Asked only to learn whether the file is still there; the size is not used.
    static_cast<void>(fs::file_size(file, error));
    if (error) {
      // The file disappeared behind the cache's back. The entry is dropped and listeners are told,
      // just as after a deletion by cleanup.
      index->erase(id);
      co_await save();
      notifyRemoved({id});
      co_return std::nullopt;
    }
    const UtcTime now = now_();
    const UtcTime previous = entry->accessed;
    entry->accessed = now;
    // Saves writing the index at each read. After a gap of 20 minutes since the previous use the
    // new time stays in memory until a later save; after 61 minutes it is written at once.
    if (now - previous >= std::chrono::hours(1)) {
      co_await save();
    }
    co_return file;
  } catch (const std::exception& e) {
    mediaCacheLog()->warn("Inbox media cache read failed: {}", e.what());
    co_return std::nullopt;
  }
}

// Unlike getNow and cleanupNow, this lets a failed write reach the caller, who would otherwise
// receive a path with no file behind it.
Task<fs::path> MediaCache::putNow(std::string id, Bytes bytes,
                                  std::optional<std::string> filenameHint) {
  MediaCacheIndex* index = co_await this->index();
  const fs::path dir = co_await folder();
  const std::string name = mediaCacheFileName(
      id, filenameHint ? std::optional<std::string_view>(*filenameHint) : std::nullopt);
  const fs::path path = dir / name;
  // Taken here because the bytes are moved into the write below.
  const auto size = static_cast<std::int64_t>(bytes.size());
  auto write = [dir, path, data = std::move(bytes)] {
    // Repeated at each write, since the folder may have been deleted in the meantime.
    fs::create_directories(dir);
    writeFileAtomically(path,
                        std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
                        mediaPartWrite());
  };
  co_await runInBackground(std::move(write));
  // An item saved again with another extension, say ".png" after ".jpg", leaves its old file
  // behind. It is deleted only after the new one is written, so a failed write keeps the old file
  // and its entry. If the deletion fails, the file becomes a stray for the next cleanup.
  if (const MediaCacheEntry* previous = index->find(id);
      previous != nullptr && previous->file != name) {
    deleteMediaFile(dir, previous->file);
  }
  index->set(id, MediaCacheEntry{name, size, now_()});
  co_await save();
  co_return path;
}

// Deletes plain files that the index does not know and returns the bytes freed. It reads index_
// directly, so index() must have completed before the call.
std::int64_t MediaCache::sweepStrays(const fs::path& dir,
                                     const std::set<std::string>& onScreenIds) {
  std::set<std::string> known{std::string(kMediaIndexName)};
  for (const auto& [id, entry] : index_->items()) {
    known.insert(entry.file);
  }
  std::set<std::string> protectedStems;
  for (const std::string& id : onScreenIds) {
    // Compared by stem, because a hashed id does not appear in the file name and the extension is
    // not known here.
    protectedStems.insert(mediaCacheStem(id));
  }
  std::vector<std::string> strays;
  std::error_code error;
  fs::directory_iterator it(dir, error);
  if (error) {
    return 0;
  }
  for (const fs::directory_entry& entry : it) {
    if (!isPlainMediaFile(entry)) {
      continue;
    }
    const std::string name = entry.path().filename().string();
    if (known.contains(name)) {
      continue;
    }
    std::string_view stem = name;
    // "abcd1234.pdf.part" becomes "abcd1234.pdf" here and "abcd1234" below, so the partial file of
    // an item on screen is spared as well.
    if (stem.ends_with(kMediaPartSuffix)) {
      stem.remove_suffix(kMediaPartSuffix.size());
    }
    stem = mediaNameWithoutExtension(stem);
    if (!protectedStems.contains(std::string(stem))) {
      // Collected first and deleted after the loop, so that the folder does not change while it is
      // being read.
      strays.push_back(name);
    }
  }
  std::int64_t freed = 0;
  for (const std::string& name : strays) {
    freed += deleteMediaFile(dir, name).value_or(0);
  }
  return freed;
}

// Runs in three steps: strays, then entries past their retention, then the least recently used
// ones until the total fits `maxBytes`. Ids on screen are exempt from each step. Returns the bytes
// freed, or 0 when an exception ends the pass.
Task<std::int64_t> MediaCache::cleanupNow(std::set<std::string> onScreenIds,
                                          std::chrono::microseconds retention,
                                          std::int64_t maxBytes) {
  try {
    const fs::path dir = co_await folder();
    // Must come before sweepStrays, which relies on the loaded index.
    MediaCacheIndex* index = co_await this->index();
    std::int64_t freed = sweepStrays(dir, onScreenIds);
    std::set<std::string> removed;

    const UtcTime cutoff = now_() - retention;
    std::vector<std::string> expired;
    for (const auto& [id, entry] : index->items()) {
      // Strictly older: an entry used exactly `retention` ago stays for this pass.
      if (!onScreenIds.contains(id) && entry.accessed < cutoff) {
        // Erasing inside this loop would invalidate its position, so the ids are copied out first.
        expired.push_back(id);
      }
    }
    for (const std::string& id : expired) {
      // When the deletion fails, the entry stays, still counts towards the total below and is
      // tried again by the next pass.
      if (const auto bytes = deleteMediaFile(dir, index->find(id)->file)) {
        index->erase(id);
        removed.insert(id);
        freed += *bytes;
      }
    }

    std::int64_t total = 0;
    for (const auto& [id, entry] : index->items()) {
      // Items on screen count here although they are not deleted, so the total can remain above
      // the cap after the pass.
      total += entry.size;
    }
    if (total > maxBytes) {
      std::vector<std::pair<UtcTime, std::string>> byAge;
      for (const auto& [id, entry] : index->items()) {
        if (!onScreenIds.contains(id)) {
          byAge.emplace_back(entry.accessed, id);
        }
      }
      // Oldest use first. With sizes 40, 30 and 50 from oldest to newest and a cap of 90, the
      // total of 120 drops to 80 after the first deletion and the loop stops.
      std::stable_sort(byAge.begin(), byAge.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      for (const auto& [accessed, id] : byAge) {
        if (total <= maxBytes) {
          break;
        }
        // A copy, because erase destroys the entry and its size is needed afterwards.
        const MediaCacheEntry entry = *index->find(id);
        if (const auto bytes = deleteMediaFile(dir, entry.file)) {
          index->erase(id);
          removed.insert(id);
          // The total was summed from recorded sizes, so the recorded size is subtracted; `freed`
          // counts what was really on disk.
          total -= entry.size;
          freed += *bytes;
        }
      }
    }
    // Strays were not in the index, so deleting them alone needs no save.
    if (!removed.empty()) {
      co_await save();
    }
    if (freed > 0) {
      mediaCacheLog()->info("Inbox media cleanup freed {} bytes", freed);
    }
    // Comes last, when files, index and saved copy already reflect the removal.
    notifyRemoved(removed);
    co_return freed;
  } catch (const std::exception& e) {
    mediaCacheLog()->warn("Inbox media cleanup failed: {}", e.what());
    co_return 0;
  }
}

void MediaCache::notifyRemoved(const std::set<std::string>& ids) {
  if (ids.empty()) {
    return;
  }
  // A copy, so that a listener may add or remove listeners while it is being called. One removed
  // during the round is still called in that round.
  const auto listeners = listeners_;
  for (const auto& [id, listener] : listeners) {
    // A listener that throws does not keep the others from being told.
    try {
      listener(ids);
    } catch (const std::exception& e) {
      mediaCacheLog()->warn("Inbox media removal listener failed: {}", e.what());
    }
  }
}

// ---- On screen ----

void MediaOnScreen::retain(const std::string& id) {
  // Counts holders, so a medium shown in two places stays protected until both have released it.
  ++holders_[id];
}

void MediaOnScreen::release(const std::string& id) {
  const auto found = holders_.find(id);
  // A release without a matching retain is ignored, so the count cannot go below zero.
  if (found == holders_.end()) {
    return;
  }
  if (--found->second <= 0) {
    holders_.erase(found);
  }
}

bool MediaOnScreen::contains(const std::string& id) const {
  return holders_.contains(id);
}

std::set<std::string> MediaOnScreen::ids() const {
  std::set<std::string> out;
  for (const auto& [id, count] : holders_) {
    out.insert(id);
  }
  return out;
}

// ---- Janitor ----

MediaCacheJanitor::MediaCacheJanitor(std::shared_ptr<MediaCache> cache,
                                     std::shared_ptr<MediaOnScreen> onScreen,
                                     std::shared_ptr<Scheduler> scheduler,
                                     RetentionSource retention)
    : cache_(std::move(cache)),
      onScreen_(std::move(onScreen)),
      scheduler_(std::move(scheduler)),
      retention_(std::move(retention)) {}

void MediaCacheJanitor::start() {
  tick().detach();
}

// Runs one pass and then sets the timer for the next. The interval counts from the end of a pass,
// so a slow pass is not overtaken by the following one.
Task<void> MediaCacheJanitor::tick() {
  auto self = shared_from_this();
  co_await runOnce();
  // dispose may have been called while the pass was running; a timer set now would outlive it.
  if (disposed_) {
    co_return;
  }
  // The waiting timer holds the janitor weakly, so it does not keep it alive between passes.
  std::weak_ptr<MediaCacheJanitor> weak = self;
  timer_ = scheduler_->after(kInterval, [weak] {
    if (auto janitor = weak.lock(); janitor && !janitor->disposed_) {
      janitor->tick().detach();
    }
  });
}

Task<std::int64_t> MediaCacheJanitor::runOnce() {
  auto self = shared_from_this();
  try {
    const std::optional<std::chrono::microseconds> retention = co_await retention_();
    // Without a retention there is no pass, rather than one with a guessed limit.
    if (disposed_ || !retention) {
      co_return 0;
    }
    // Read after the wait above, so that media which came on screen in the meantime are spared
    // too.
    std::set<std::string> shown = onScreen_->ids();
    Task<std::int64_t> pass = cache_->cleanup(std::move(shown), *retention);
    co_return co_await pass;
  } catch (const std::exception& e) {
    mediaCacheLog()->warn("Inbox media cleanup skipped: {}", e.what());
    co_return 0;
  }
}

// Both steps are needed: cancelling stops a waiting timer, and the flag keeps a running tick from
// setting a new one. A cleanup already under way runs to its end.
void MediaCacheJanitor::dispose() {
  disposed_ = true;
  timer_.cancel();
}

// ---- Providers ----

const Provider<bool> mediaOnAndroidProvider{"mediaOnAndroidProvider", [](Ref&) { return false; }};

// Cache and janitor get their folder and clock as functions, so the folder is worked out at the
// first access and the time is read anew at each use.
const Provider<std::shared_ptr<MediaCache>> mediaCacheProvider{
    "mediaCacheProvider", [](Ref& ref) {
      const bool onAndroid = ref.watch(mediaOnAndroidProvider);
      const InboxClock clock = ref.watch(inboxClockProvider);
      return MediaCache::create([onAndroid] { return inboxMediaDirectory(onAndroid); },
                                [clock] { return clock.now(); });
    }};

const Provider<std::shared_ptr<MediaOnScreen>> mediaOnScreenProvider{
    "mediaOnScreenProvider", [](Ref&) { return std::make_shared<MediaOnScreen>(); }};

namespace {

// Waits until the settings are loaded, so that files are not deleted by a retention other than the
// stored one. Takes the Ref by value, because the coroutine outlives the call that starts it.
Task<std::optional<std::chrono::microseconds>> inboxMediaRetention(Ref ref) {
  if (!ref.mounted()) {
    co_return std::nullopt;
  }
  {
    InboxSettingsNotifier& settings = ref.read(inboxSettingsProvider.notifier());
    if (!settings.isLoaded()) {
      Task<void> loaded = settings.loaded();
      co_await loaded;
    }
  }
  // Checked again because the provider may have been disposed during the wait, after which the ref
  // must not be read.
  if (!ref.mounted()) {
    co_return std::nullopt;
  }
  const std::int64_t days =
      normalizeInboxMediaRetention(ref.read(inboxSettingsProvider).mediaRetentionDays);
  // 30 days give 2,592,000,000,000 microseconds.
  co_return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::days(days));
}

}  // namespace

const Provider<std::shared_ptr<MediaCacheJanitor>> inboxMediaJanitorProvider{
    "inboxMediaJanitorProvider",
    [](Ref& ref) {
      auto janitor = std::make_shared<MediaCacheJanitor>(
          ref.watch(mediaCacheProvider), ref.watch(mediaOnScreenProvider),
          ref.watch(schedulerProvider), [ref] { return inboxMediaRetention(ref); });
      janitor->start();
      ref.onDispose([janitor] { janitor->dispose(); });
      return janitor;
    },
    ProviderOptions{.autoDispose = true}};

// The janitor's provider is disposed once nothing listens to it, so the cleanup runs for as long
// as the caller holds the returned subscription. A janitor that cannot be created is logged and
// does not stop the application.
ProviderSubscription keepInboxMediaJanitor(ProviderContainer& container) {
  return container.listen(
      inboxMediaJanitorProvider, [](const std::shared_ptr<MediaCacheJanitor>&) {},
      [](std::exception_ptr error) {
        mediaCacheLog()->warn("Inbox media cleanup unavailable: {}", errorText(error, "unknown"));
      },
      true);
}

}  // namespace pdv
