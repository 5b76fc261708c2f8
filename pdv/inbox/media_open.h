#pragma once
// Opening a downloaded medium in the desktop's application for its type.

#include <filesystem>
#include <functional>

#include "base/async/task.h"
#include "base/providers/providers.h"

namespace pdv {

// Gives whether the desktop opened the file.
using MediaFileOpener = std::function<Task<bool>(std::filesystem::path)>;

// Hands the file's URI to the desktop through GIO, but only a file that
// lies directly in `folder` (links resolved) and has an allowed extension;
// anything else is refused without asking the desktop. Failures are logged
// as "Inbox media file did not open" and answer false.
Task<bool> openInboxMediaFile(std::filesystem::path folder, std::filesystem::path file);

// By default openInboxMediaFile over the media folder.
extern const Provider<MediaFileOpener> mediaFileOpenerProvider;

}  // namespace pdv
