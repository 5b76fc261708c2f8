/*
 * Serves files from an in-memory table and can spoil an answer in a chosen way for a set number of
 * requests. The set-up methods fill maps keyed by path; handle records each request, then tries
 * refusal, missing file, hold, stall, drip and cut in that order, and the first that applies uses
 * up one of its count and ends the request. Stalls, drips and cuts take the connection from
 * libsoup and write raw HTTP themselves. Held lines and messages stay referenced until a drip ends
 * or the destructor runs.
 */
#include "tools/standin-server/static_files.h"

#include <libsoup/soup.h>

#include <algorithm>
#include <memory>

namespace pdv::standin {

namespace {

// A raw answer written to a stolen connection, which is then closed.
struct CutAnswer {
  GIOStream* stream = nullptr;
  std::string bytes;

  // Stealing the connection passed its reference to this object, so it is given back here.
  ~CutAnswer() { g_object_unref(stream); }

  // Takes ownership back from the raw pointer handed to the asynchronous write, so the answer and
  // its bytes are freed on return, after the close.
  static void written(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<CutAnswer> answer(static_cast<CutAnswer*>(data));
    g_output_stream_write_all_finish(G_OUTPUT_STREAM(source), result, nullptr, nullptr);
    g_io_stream_close(answer->stream, nullptr, nullptr);
  }
};

// Reads only the open-ended form: "bytes=100-" gives 100, while "bytes=0-99", "bytes=-5" and
// "bytes=-" give nothing, and handle then hands over the body from its start. The final "-" cannot
// be part of the prefix, so the length below never wraps around.
std::optional<std::size_t> rangeStart(const std::string& range) {
  constexpr std::string_view prefix = "bytes=";
  if (!range.starts_with(prefix) || !range.ends_with('-')) {
    return std::nullopt;
  }
  const std::string digits = range.substr(prefix.size(), range.size() - prefix.size() - 1);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(std::stoull(digits));
}

}  // namespace

StaticFiles::~StaticFiles() {
  // Timers go first: their callbacks use `this` and the raw lines released just below.
  timers_.clear();
  for (GIOStream* line : heldLines_) {
    g_io_stream_close(line, nullptr, nullptr);
    g_object_unref(line);
  }
  for (SoupServerMessage* msg : heldMessages_) {
    g_object_unref(msg);
  }
}

// Values add up rather than replace: a name set twice is written twice by rawHead, while an
// ordinary answer keeps the last one.
void StaticFiles::setHeader(const std::string& path, std::string name, std::string value) {
  headers_[path].emplace_back(std::move(name), std::move(value));
}

// A second call for the same path replaces the remaining count instead of adding to it; the other
// counted faults work the same way.
void StaticFiles::stallAfter(const std::string& path, std::size_t bytes, int times) {
  stalls_[path] = Cut{bytes, times};
}

void StaticFiles::holdHeaders(const std::string& path, int times) {
  holds_[path] = times;
}

void StaticFiles::drip(const std::string& path, std::size_t chunkBytes,
                       std::chrono::milliseconds every, Scheduler& scheduler, int times) {
  // At least one byte per piece, since a piece of zero would never shorten the rest and the drip
  // would not end.
  drips_[path] = Drip{std::max<std::size_t>(chunkBytes, 1), every, &scheduler, times};
}

std::string StaticFiles::rawHead(const File& file,
                                 const std::vector<std::pair<std::string, std::string>>& headers) {
  // The length is that of the full body even when less will follow, which is how the client can
  // tell that the answer is incomplete.
  std::string head = "HTTP/1.1 " + std::to_string(file.status) + " " +
                     soup_status_get_phrase(file.status) + "\r\nContent-Type: " + file.contentType +
                     "\r\nContent-Length: " + std::to_string(file.body.size()) +
                     "\r\nConnection: close\r\n";
  for (const auto& [name, value] : headers) {
    head += name + ": " + value + "\r\n";
  }
  return head + "\r\n";
}

// Each timer sends one piece and arms the next with what is left: 10 bytes in pieces of 4 go out
// as 4, 4 and 2, and the third callback closes the line. An empty body still waits one interval
// before the close.
void StaticFiles::dripNext(GIOStream* line, std::string rest, Drip drip) {
  timers_.push_back(drip.scheduler->after(drip.every, [this, line, rest = std::move(rest), drip] {
    GOutputStream* out = g_io_stream_get_output_stream(line);
    const std::size_t n = std::min(drip.chunkBytes, rest.size());
    g_output_stream_write_all(out, rest.data(), n, nullptr, nullptr, nullptr);
    g_output_stream_flush(out, nullptr, nullptr);
    if (n == rest.size()) {
      g_io_stream_close(line, nullptr, nullptr);
      // Leaves the list before the reference is dropped, or the destructor would close and release
      // the line a second time.
      std::erase(heldLines_, line);
      g_object_unref(line);
      return;
    }
    dripNext(line, rest.substr(n), drip);
  }));
}

void StaticFiles::put(const std::string& path, std::string body, std::string contentType,
                      unsigned status) {
  files_[path] = File{std::move(body), std::move(contentType), status};
}

void StaticFiles::remove(const std::string& path) {
  // Headers and unused fault counts of the path stay, and apply again if a file is put there
  // later.
  files_.erase(path);
}

void StaticFiles::cutAfter(const std::string& path, std::size_t bytes, int times) {
  cuts_[path] = Cut{bytes, times};
}

void StaticFiles::refuse(const std::string& path, unsigned status, int times) {
  refusals_[path] = Refusal{status, times};
}

void StaticFiles::handle(SoupServerMessage* msg, const std::string& path) {
  SoupMessageHeaders* requestHeaders = soup_server_message_get_request_headers(msg);
  const char* range = soup_message_headers_get_one(requestHeaders, "Range");
  // Recorded before any decision, so refused, missing and held requests are listed too.
  requests_.push_back(
      StaticFileRequest{path, range != nullptr ? std::optional<std::string>(range) : std::nullopt});

  SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
  // Checked before the file lookup, so a path without a file can be refused as well.
  if (auto refusal = refusals_.find(path);
      refusal != refusals_.end() && refusal->second.times > 0) {
    --refusal->second.times;
    soup_server_message_set_status(msg, refusal->second.status, nullptr);
    soup_server_message_set_response(msg, "text/plain", SOUP_MEMORY_COPY, "", 0);
    return;
  }
  const auto found = files_.find(path);
  if (found == files_.end()) {
    soup_server_message_set_status(msg, 404, nullptr);
    soup_server_message_set_response(msg, "text/plain", SOUP_MEMORY_COPY, "not found", 9);
    return;
  }
  const File& file = found->second;
  static const std::vector<std::pair<std::string, std::string>> kNoHeaders;
  const auto extra = headers_.find(path);
  const auto& fileHeaders = extra != headers_.end() ? extra->second : kNoHeaders;
  if (auto hold = holds_.find(path); hold != holds_.end() && hold->second > 0) {
    --hold->second;
    // Pausing keeps libsoup from answering once this handler returns; the extra reference keeps
    // the message valid until the destructor.
    soup_server_message_pause(msg);
    heldMessages_.push_back(SOUP_SERVER_MESSAGE(g_object_ref(msg)));
    return;
  }
  if (auto stall = stalls_.find(path); stall != stalls_.end() && stall->second.times > 0) {
    --stall->second.times;
    GIOStream* line = soup_server_message_steal_connection(msg);
    const std::string bytes = rawHead(file, fileHeaders) +
                              file.body.substr(0, std::min(stall->second.bytes, file.body.size()));
    GOutputStream* out = g_io_stream_get_output_stream(line);
    g_output_stream_write_all(out, bytes.data(), bytes.size(), nullptr, nullptr, nullptr);
    g_output_stream_flush(out, nullptr, nullptr);
    // Keeping the reference without closing is what leaves the client waiting on an open line.
    heldLines_.push_back(line);
    return;
  }
  if (auto drip = drips_.find(path); drip != drips_.end() && drip->second.times > 0) {
    --drip->second.times;
    GIOStream* line = soup_server_message_steal_connection(msg);
    const std::string head = rawHead(file, fileHeaders);
    GOutputStream* out = g_io_stream_get_output_stream(line);
    g_output_stream_write_all(out, head.data(), head.size(), nullptr, nullptr, nullptr);
    g_output_stream_flush(out, nullptr, nullptr);
    heldLines_.push_back(line);
    // The body is passed by value, so replacing or removing the file midway does not disturb a
    // running drip.
    dripNext(line, file.body, drip->second);
    return;
  }
  for (const auto& [name, value] : fileHeaders) {
    soup_message_headers_replace(headers, name.c_str(), value.c_str());
  }
  if (auto cut = cuts_.find(path); cut != cuts_.end() && cut->second.times > 0) {
    --cut->second.times;
    // On the heap because the write ends after this function returns and needs the bytes until
    // then; the callback frees it.
    auto* answer = new CutAnswer();
    answer->stream = soup_server_message_steal_connection(msg);
    answer->bytes = "HTTP/1.1 200 OK\r\nContent-Type: " + file.contentType +
                    "\r\nContent-Length: " + std::to_string(file.body.size()) +
                    "\r\nConnection: close\r\n\r\n" +
                    file.body.substr(0, std::min(cut->second.bytes, file.body.size()));
    g_output_stream_write_all_async(g_io_stream_get_output_stream(answer->stream),
                                    answer->bytes.data(), answer->bytes.size(), G_PRIORITY_DEFAULT,
                                    nullptr, &CutAnswer::written, answer);
    return;
  }
  std::size_t start = 0;
  unsigned status = file.status;
  if (range != nullptr && status == 200) {
    if (const auto from = rangeStart(range)) {
      if (*from >= file.body.size()) {
        soup_message_headers_replace(headers, "Content-Range",
                                     ("bytes */" + std::to_string(file.body.size())).c_str());
        soup_server_message_set_status(msg, 416, nullptr);
        soup_server_message_set_response(msg, "text/plain", SOUP_MEMORY_COPY, "", 0);
        return;
      }
      start = *from;
      status = 206;
      soup_message_headers_replace(
          headers, "Content-Range",
          ("bytes " + std::to_string(start) + "-" + std::to_string(file.body.size() - 1) + "/" +
           std::to_string(file.body.size()))
              .c_str());
    }
  }
  soup_server_message_set_status(msg, status, nullptr);
  // libsoup copies the bytes, so the file may change while the answer is being sent.
  soup_server_message_set_response(msg, file.contentType.c_str(), SOUP_MEMORY_COPY,
                                   file.body.data() + start, file.body.size() - start);
}

}  // namespace pdv::standin
