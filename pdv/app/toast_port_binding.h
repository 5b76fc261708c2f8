#pragma once
// The workflow's toasts shown by the application's toast overlay.

#include "base/providers/providers.h"

namespace pdv {

Override toastPortOverride();

}  // namespace pdv
