#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/theme/app_palette.h"
#include "ui/channels/channel_registry.h"

namespace pdv {

enum class WindowEvent { close, maximize, unmaximize };

struct WindowOptions {
  int width = 1280;
  int height = 800;
  bool center = true;
  int minWidth = 800;
  int minHeight = 600;
  Argb backgroundColor = 0xFFF8FAFC;
  bool skipTaskbar = false;
  std::string title = "Corvel PDV";
  bool titleBarHidden = true;
};

// The desktop window, through the "window_manager" channel.
class WindowManager {
 public:
  explicit WindowManager(std::shared_ptr<ChannelRegistry> channels)
      : channels_(std::move(channels)) {}

  Task<void> ensureInitialized();
  // Applies the options once the window is ready; `onReady` runs then (the
  // window is shown by the launcher on the first frame, not here).
  Task<void> waitUntilReadyToShow(WindowOptions options, std::function<void()> onReady = {});
  Task<void> setPreventClose(bool prevent);
  Task<void> close();
  Task<void> hide();
  Task<void> minimize();
  Task<void> maximize();
  Task<void> unmaximize();
  Task<bool> isMaximized();
  Task<void> startDragging();
  [[nodiscard]] Subscription listen(WindowEvent event, std::function<void()> onEvent);

 private:
  Task<void> call(std::string method, boost::json::value args = nullptr);

  std::shared_ptr<ChannelRegistry> channels_;
};

inline const Provider<std::shared_ptr<WindowManager>> windowManagerProvider{
    "windowManagerProvider",
    [](Ref& ref) { return std::make_shared<WindowManager>(ref.watch(channelRegistryProvider)); }};

}  // namespace pdv
