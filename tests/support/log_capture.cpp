/*
 * Captures log lines in memory by adding one sink to spdlog's loggers. The capture and the loggers
 * share ownership of the sink, whose mutex guards the stored lines against logging threads and
 * queries that overlap. Queries go through lines(), which attaches to newly registered loggers
 * before it copies what was recorded.
 */
#include "tests/support/log_capture.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

namespace pdv::test {

class LogCapture::Sink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<CapturedLogLine> snapshot() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }

  void reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
  }

 protected:
  // base_sink calls this with mutex_ already held, so locking it here would deadlock. The name and
  // payload are views that may not outlive the call, hence the copies.
  void sink_it_(const spdlog::details::log_msg& msg) override {
    lines_.push_back(CapturedLogLine{msg.level,
                                     std::string(msg.logger_name.data(), msg.logger_name.size()),
                                     std::string(msg.payload.data(), msg.payload.size())});
  }
  void flush_() override {}

 private:
  std::vector<CapturedLogLine> lines_;
};

namespace {

void attach(const std::shared_ptr<spdlog::logger>& logger, const spdlog::sink_ptr& sink) {
  if (!logger) {
    return;
  }
  auto& sinks = logger->sinks();
  // The default logger is usually registered too, and each query attaches again; without this
  // check a line would be recorded more than once.
  if (std::find(sinks.begin(), sinks.end(), sink) == sinks.end()) {
    sinks.push_back(sink);
  }
}

void detach(const std::shared_ptr<spdlog::logger>& logger, const spdlog::sink_ptr& sink) {
  if (!logger) {
    return;
  }
  auto& sinks = logger->sinks();
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

}  // namespace

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) {
  sink_->set_level(spdlog::level::trace);
  attachToAll();
}

LogCapture::~LogCapture() {
  const spdlog::sink_ptr sink = sink_;
  // apply_all holds the registry's lock while the callback runs, so the default logger is fetched
  // outside it.
  spdlog::apply_all(
      [&sink](const std::shared_ptr<spdlog::logger>& logger) { detach(logger, sink); });
  detach(spdlog::default_logger(), sink);
}

void LogCapture::attachToAll() const {
  const spdlog::sink_ptr sink = sink_;
  attach(spdlog::default_logger(), sink);
  spdlog::apply_all(
      [&sink](const std::shared_ptr<spdlog::logger>& logger) { attach(logger, sink); });
}

std::vector<CapturedLogLine> LogCapture::lines() const {
  attachToAll();
  return sink_->snapshot();
}

bool LogCapture::contains(spdlog::level::level_enum level, std::string_view substring) const {
  const auto captured = lines();
  return std::any_of(captured.begin(), captured.end(), [&](const CapturedLogLine& line) {
    return line.level == level && line.message.find(substring) != std::string::npos;
  });
}

bool LogCapture::contains(std::string_view substring) const {
  const auto captured = lines();
  return std::any_of(captured.begin(), captured.end(), [&](const CapturedLogLine& line) {
    return line.message.find(substring) != std::string::npos;
  });
}

void LogCapture::clear() {
  // The sink stays attached, so recording goes on from an empty list.
  sink_->reset();
}

}  // namespace pdv::test
