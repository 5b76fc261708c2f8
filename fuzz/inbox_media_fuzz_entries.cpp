// The inbox media cache: its index over a folder of media, and a
// download's response stored into it.

#include <charconv>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/time/virtual_time.h"
#include "core/net/http_stream_client.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_scratch.h"
#include "fuzz/pdv_fuzz_entries.h"
#include "pdv/inbox/media_cache.h"
#include "pdv/inbox/media_download.h"

namespace pdv::fuzz {

namespace {

namespace fs = std::filesystem;

// What the folder holds besides the index: two media files as the cache
// names them, a stray, and a link under a media name to a file elsewhere.
struct MediaFolder {
  // The folder handed to the cache; `outsideFile` lies in a sibling folder under the same root,
  // and `link` sits in the cache's folder and points to it.
  fs::path folder;
  fs::path outsideFile;
  fs::path link;
};

// Starts from an emptied root on each call, so one input's leftovers cannot reach the next and
// creating the link does not fail on an existing one.
MediaFolder mediaFolderWithFiles(std::string_view name) {
  const fs::path root = freshFolder(name);
  MediaFolder made{root / "inbox_media", root / "outside" / "keep.jpg",
                   root / "inbox_media" / "LINKLINK12.jpg"};
  fs::create_directories(made.folder);
  fs::create_directories(made.outsideFile.parent_path());
  // `readMediaIndex` compares this exact text after the cleanup, so the two strings must be
  // changed together.
  writeScratchFile(made.outsideFile, "not the cache's");
  writeScratchFile(made.folder / "ABCDEFGH12.jpg", "0123456789");
  writeScratchFile(made.folder / "ZYXWVUTS98.ogg", "abcde");
  writeScratchFile(made.folder / "STRAYSTRAY1.png", "stray");
  fs::create_symlink(made.outsideFile, made.link);
  return made;
}

// The folder is captured by value because the cache keeps the function after this call returns.
// The clock stands at one fixed instant, so ages do not depend on when the run takes place.
std::shared_ptr<MediaCache> mediaCacheOver(const fs::path& folder) {
  return MediaCache::create([folder] { return ready(folder); },
                            [] { return UtcTime{VirtualTime::kDefaultStart}; });
}

// An index the cache saved (one other than `unsaved`) reads back to the
// same text, and names only files the cache makes.
void expectSavedIndexReadsBack(const fs::path& folder, std::string_view unsaved = {}) {
  const fs::path file = folder / "index.json";
  // No index file is a valid outcome: the cache need not have saved one.
  if (!fs::exists(file)) {
    return;
  }
  const std::string saved = readScratchFile(file);
  // The text still being the input means there is no new writing to judge, and the input itself
  // may be damaged.
  if (saved == unsaved) {
    return;
  }
  bool unreadable = false;
  const std::optional<MediaCacheIndex> index = MediaCacheIndex::decode(saved, &unreadable);
  // The saved text has to come back byte for byte. The test for an index stands first because the
  // second half dereferences it.
  if (!index || index->encode() != saved) {
    broken("the saved media index does not read back the same", saved);
  }
  for (const auto& [id, entry] : index->items()) {
    if (!isMediaCacheFileName(entry.file)) {
      broken("the saved media index names a file the cache does not make", entry.file);
    }
  }
}

// Compares the decoded items, not the texts: the index may come from foreign input that was
// spelled differently from what `encode` writes.
void expectIndexRoundTrip(const MediaCacheIndex& index) {
  const std::string encoded = index.encode();
  const std::optional<MediaCacheIndex> again = MediaCacheIndex::decode(encoded);
  if (!again || again->items() != index.items()) {
    broken("an encoded media index reads back as another", encoded);
  }
}

// One response, its body in a single chunk.
class FuzzMediaResponse final : public HttpResponseStream {
 public:
  FuzzMediaResponse(int status, std::vector<std::pair<std::string, std::string>> headers,
                    std::string body)
      : status_(status), headers_(std::move(headers)), body_(std::move(body)) {}

  int status() const override { return status_; }
  // Taken from the body itself, so the announced length always agrees with what `readChunk`
  // delivers.
  std::optional<std::int64_t> contentLength() const override {
    return static_cast<std::int64_t>(body_.size());
  }
  std::string finalUrl() const override { return {}; }
  // The match is exact, including case, and the first hit wins. `mediaDownloadInputOf` stores its
  // names in lower case, so a reader has to ask for them that way.
  std::optional<std::string> header(const std::string& name) const override {
    for (const auto& [key, value] : headers_) {
      if (key == name) {
        return value;
      }
    }
    return std::nullopt;
  }
  Task<std::optional<Bytes>> readChunk(std::chrono::milliseconds) override {
    // An empty optional marks the end of the body. It comes on the second call, or at once when
    // the body is empty, so an empty chunk is never handed out.
    if (sent_ || body_.empty()) {
      return ready(std::optional<Bytes>());
    }
    sent_ = true;
    return ready(std::optional<Bytes>(Bytes(body_.begin(), body_.end())));
  }

 private:
  int status_;
  std::vector<std::pair<std::string, std::string>> headers_;
  std::string body_;
  bool sent_ = false;
};

class FuzzMediaClient final : public HttpStreamClient {
 public:
  FuzzMediaClient(int status, std::vector<std::pair<std::string, std::string>> headers,
                  std::string body)
      : status_(status), headers_(std::move(headers)), body_(std::move(body)) {}

  // Builds a new response from the stored parts on every call, so a repeated request gets the same
  // full answer. The URL is noted first for `expectMediaRequestsStayInPlace`.
  Task<std::unique_ptr<HttpResponseStream>> open(HttpRequest request) override {
    urls_.push_back(request.url);
    return ready(std::unique_ptr<HttpResponseStream>(
        std::make_unique<FuzzMediaResponse>(status_, headers_, body_)));
  }
  void close() override {}

  const std::vector<std::string>& urls() const { return urls_; }

 private:
  int status_;
  std::vector<std::pair<std::string, std::string>> headers_;
  std::string body_;
  std::vector<std::string> urls_;
};

// Has no slash at the end: the download options add one, and the check below builds its prefix
// from this form. A base joined with a doubled slash would therefore be reported.
constexpr std::string_view kMediaFuzzApi = "https://api.corvel.test";

// Every request names one medium under "/inbox-media/".
void expectMediaRequestsStayInPlace(const FuzzMediaClient& client) {
  const std::string prefix = std::string(kMediaFuzzApi) + "/inbox-media/";
  for (const std::string& url : client.urls()) {
    // Without the prefix the whole URL is taken, merely to keep substr in range; the first test
    // below reports that case anyway.
    const std::string_view segment = std::string_view(url).substr(
        url.starts_with(prefix) ? prefix.size() : 0);
    // The id must stay one path segment: an id "a/b" sent unescaped leaves "a/b" here and is
    // reported, while an escaped slash passes.
    if (!url.starts_with(prefix) || segment.empty() || segment == "." || segment == ".." ||
        segment.find_first_of("/?#") != std::string_view::npos) {
      broken("a media request leaves /inbox-media/", url);
    }
  }
}

struct MediaDownloadInput {
  std::string id;
  int status = 0;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

// Expects four lines (id, status, content-disposition, content-type) and takes the rest as the
// body. "M1\n200\n\nimage/png\nabc" gives status 200, one header and the body "abc". With fewer
// than four line feeds there is no input.
std::optional<MediaDownloadInput> mediaDownloadInputOf(std::string_view input) {
  std::vector<std::string_view> lines;
  for (int i = 0; i < 4; ++i) {
    const std::size_t newline = input.find('\n');
    if (newline == std::string_view::npos) {
      return std::nullopt;
    }
    lines.push_back(input.substr(0, newline));
    input.remove_prefix(newline + 1);
  }
  MediaDownloadInput out;
  out.id = std::string(lines[0]);
  const auto [end, error] =
      std::from_chars(lines[1].data(), lines[1].data() + lines[1].size(), out.status);
  // The number must fill its line: "200x" stops before the end and an empty line is an error, so
  // both are dropped. The range is not limited, so odd status values reach the downloader.
  if (error != std::errc() || end != lines[1].data() + lines[1].size()) {
    return std::nullopt;
  }
  // An empty line means the header is absent, not present with an empty value.
  if (!lines[2].empty()) {
    out.headers.emplace_back("content-disposition", std::string(lines[2]));
  }
  if (!lines[3].empty()) {
    out.headers.emplace_back("content-type", std::string(lines[3]));
  }
  out.body = std::string(input);
  return out;
}

}  // namespace

void readMediaIndex(std::string_view input) {
  const MediaFolder media = mediaFolderWithFiles("media_index");
  writeScratchFile(media.folder / "index.json", input);
  // Decoded apart from the cache to learn which ids to look up. When this fails the cache still
  // runs its cleanup over the same damaged file.
  const std::optional<MediaCacheIndex> index = MediaCacheIndex::decode(input);
  std::set<std::string> onScreen;
  if (index) {
    expectIndexRoundTrip(*index);
    if (!index->empty()) {
      // The first medium counts as on screen, so the cleanup meets a non-empty set whenever the
      // index has items.
      onScreen.insert(index->items().front().first);
    }
  }
  const auto cache = mediaCacheOver(media.folder);
  if (index) {
    // Each medium looked up, as the conversation view does.
    for (const auto& [id, entry] : index->items()) {
      const std::optional<fs::path> file = runToEnd(cache->get(id));
      if (file && file->parent_path() != media.folder) {
        broken("a media look-up gives a file outside the cache's folder", file->string());
      }
    }
  }
  const std::int64_t freed = runToEnd(cache->cleanup(onScreen, std::chrono::hours(24 * 30), 12));
  if (freed < 0) {
    broken("a media cleanup freed less than nothing", std::to_string(freed));
  }
  // Both halves are needed: the first shows that the target was neither changed nor removed, the
  // second that the link itself is still there.
  if (readScratchFile(media.outsideFile) != "not the cache's" || !fs::is_symlink(media.link)) {
    broken("a media cleanup reached through a link", std::string(input));
  }
  // The input is passed as the unsaved text, so an index file the cache left alone is not judged.
  expectSavedIndexReadsBack(media.folder, input);
}

void readMediaDownload(std::string_view input) {
  const std::optional<MediaDownloadInput> parts = mediaDownloadInputOf(input);
  if (!parts) {
    return;
  }
  // Only the parent is created here, so the cache starts without its own folder.
  const fs::path folder = freshFolder("media_download") / "inbox_media";
  // Shared with the options so that the requested URLs can still be read after the options have
  // been moved away.
  const auto client = std::make_shared<FuzzMediaClient>(parts->status, parts->headers, parts->body);
  MediaDownloader::Options options;
  options.apiBaseUrl = std::string(kMediaFuzzApi) + "/";
  options.token = [] { return ready(std::optional<std::string>("token")); };
  options.cache = mediaCacheOver(folder);
  options.client = client;
  const auto downloader = MediaDownloader::create(std::move(options));
  std::optional<fs::path> file;
  // Only a media failure counts as a refusal here; any other exception escapes.
  try {
    file = runToEnd(downloader->fetch(parts->id));
  } catch (const MediaFailure& failure) {
    (void)failure.outcome();
  }
  downloader->dispose();
  expectMediaRequestsStayInPlace(*client);
  const bool fits = parts->body.size() <= MediaDownloader::kMaxBodyBytes;
  // Checks both directions: a file must exist exactly when the status is 200, the body fits the
  // limit and a request was sent. A 404 with a file is reported, and so is a 200 with a small body
  // and no file. An id turned down before any request must leave no file.
  if (file.has_value() != (parts->status == 200 && fits && !client->urls().empty())) {
    broken(file ? "a refused media download was stored" : "a media download was not stored",
           std::to_string(parts->status));
  }
  // A stored download has to lie directly in the cache's folder, bear a name the cache makes and
  // hold the body unchanged.
  if (file && (file->parent_path() != folder ||
               !isMediaCacheFileName(file->filename().string()) ||
               readScratchFile(*file) != parts->body)) {
    broken("a media download is not one plain file of the cache holding its body",
           file->string());
  }
  expectSavedIndexReadsBack(folder);
}

}  // namespace pdv::fuzz
