#pragma once

#include <spdlog/common.h>
#include <spdlog/sinks/sink.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pdv::test {

struct CapturedLogLine {
  spdlog::level::level_enum level;
  std::string logger;
  std::string message;
};

// Records what the application logs while it lives. On construction a
// capturing sink joins the default logger and every logger in spdlog's
// registry; on destruction it leaves all of them again.
//
// spdlog has no hook for loggers created later. Two things cover them: every
// query first attaches the sink to registered loggers that lack it (catching
// their messages from then on), and loggers built from the default logger's
// sinks, as the application's logger factory does, carry the sink from
// their first message.
//
// Only what passes a logger's own level reaches the capture. Sinks are
// attached without locking, so create the capture before threads that log.
class LogCapture {
 public:
  LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  ~LogCapture();

  std::vector<CapturedLogLine> lines() const;
  // True if a line of exactly `level` has `substring` in its message.
  bool contains(spdlog::level::level_enum level, std::string_view substring) const;
  // Same, at any level.
  bool contains(std::string_view substring) const;
  void clear();

 private:
  class Sink;
  void attachToAll() const;

  std::shared_ptr<Sink> sink_;
};

}  // namespace pdv::test
