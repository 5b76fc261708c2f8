#include "tools/standin-server/static_files.h"

#include <libsoup/soup.h>

#include <memory>

namespace pdv::standin {

namespace {

// A raw answer written to a stolen connection, which is then closed.
struct CutAnswer {
  GIOStream* stream = nullptr;
  std::string bytes;

  ~CutAnswer() { g_object_unref(stream); }

  static void written(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<CutAnswer> answer(static_cast<CutAnswer*>(data));
    g_output_stream_write_all_finish(G_OUTPUT_STREAM(source), result, nullptr, nullptr);
    g_io_stream_close(answer->stream, nullptr, nullptr);
  }
};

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

void StaticFiles::put(const std::string& path, std::string body, std::string contentType,
                      unsigned status) {
  files_[path] = File{std::move(body), std::move(contentType), status};
}

void StaticFiles::remove(const std::string& path) {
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
  requests_.push_back(
      StaticFileRequest{path, range != nullptr ? std::optional<std::string>(range) : std::nullopt});

  SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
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
  if (auto cut = cuts_.find(path); cut != cuts_.end() && cut->second.times > 0) {
    --cut->second.times;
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
  soup_server_message_set_response(msg, file.contentType.c_str(), SOUP_MEMORY_COPY,
                                   file.body.data() + start, file.body.size() - start);
}

}  // namespace pdv::standin
