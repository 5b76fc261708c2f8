/*
 * Drives the desktop window with one channel call per operation, through call() where the reply's
 * value does not matter. waitUntilReadyToShow() awaits each reply before sending the next call, so
 * a refused call ends the sequence before onReady runs. Window events come back through listen(),
 * which drops their payload.
 */
#include "ui/channels/window_manager.h"

namespace pdv {

namespace {
constexpr const char* kWindowManagerChannel = "window_manager";
}

// Discards the reply's value; a failure still reaches whoever awaits the task.
Task<void> WindowManager::call(std::string method, boost::json::value args) {
  co_await channels_->invoke(kWindowManagerChannel, std::move(method), std::move(args));
}

Task<void> WindowManager::ensureInitialized() {
  return call("ensureInitialized");
}

Task<void> WindowManager::waitUntilReadyToShow(WindowOptions options,
                                               std::function<void()> onReady) {
  co_await call("waitUntilReadyToShow");
  boost::json::object size{{"width", options.width}, {"height", options.height}};
  co_await call("setSize", size);
  boost::json::object minimum{{"width", options.minWidth}, {"height", options.minHeight}};
  co_await call("setMinimumSize", minimum);
  // Sent after the sizes, because the centred position depends on them.
  if (options.center) {
    co_await call("center");
  }
  // Widened to 64 bits because a colour such as 0xFFF8FAFC, 4294507260, does not fit a signed
  // 32-bit integer.
  boost::json::object background{{"argb", static_cast<std::int64_t>(options.backgroundColor)}};
  co_await call("setBackgroundColor", background);
  boost::json::object skip{{"skip", options.skipTaskbar}};
  co_await call("setSkipTaskbar", skip);
  boost::json::object title{{"title", options.title}};
  co_await call("setTitle", title);
  boost::json::object style{{"style", options.titleBarHidden ? "hidden" : "normal"}};
  co_await call("setTitleBarStyle", style);
  // onReady is empty by default, and calling an empty std::function would throw.
  if (onReady) {
    onReady();
  }
}

Task<void> WindowManager::setPreventClose(bool prevent) {
  return call("setPreventClose", boost::json::object{{"prevent", prevent}});
}
Task<void> WindowManager::close() {
  return call("close");
}
Task<void> WindowManager::hide() {
  return call("hide");
}
Task<void> WindowManager::minimize() {
  return call("minimize");
}
Task<void> WindowManager::maximize() {
  return call("maximize");
}
Task<void> WindowManager::unmaximize() {
  return call("unmaximize");
}
Task<void> WindowManager::startDragging() {
  return call("startDragging");
}

Task<bool> WindowManager::isMaximized() {
  boost::json::value answer = co_await channels_->invoke(kWindowManagerChannel, "isMaximized");
  // A reply that is not a boolean counts as not maximized.
  co_return answer.is_bool() && answer.as_bool();
}

Subscription WindowManager::listen(WindowEvent event, std::function<void()> onEvent) {
  // Whatever is neither close nor maximize subscribes to "unmaximize", so a new WindowEvent value
  // needs its own branch here.
  const char* name = event == WindowEvent::close      ? "close"
                     : event == WindowEvent::maximize ? "maximize"
                                                      : "unmaximize";
  return channels_->subscribe(kWindowManagerChannel, name,
                              [fn = std::move(onEvent)](const boost::json::value&) { fn(); });
}

}  // namespace pdv
