#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "base/providers/providers.h"

namespace pdv {

enum class ToastType { success, error, warning, info };

// One toast, immutable once made.
struct ToastData {
  std::string id;  // random UUID v4
  std::string message;
  ToastType type = ToastType::info;
  std::chrono::milliseconds duration{4000};

  static ToastData make(std::string message, ToastType type);
  bool operator==(const ToastData&) const = default;
};

// The toasts on screen, oldest first, at most five. Code that reports an
// outcome calls show/success/error/warning and never waits for the toast.
class ToastNotifier : public Notifier<std::vector<ToastData>> {
 public:
  static constexpr std::size_t kMaxToasts = 5;

  std::vector<ToastData> build(Ref&) override { return {}; }

  void show(std::string message, ToastType type = ToastType::info);
  void success(std::string message) { show(std::move(message), ToastType::success); }
  void error(std::string message) { show(std::move(message), ToastType::error); }
  void warning(std::string message) { show(std::move(message), ToastType::warning); }
  void dismiss(const std::string& id);
};

inline const NotifierProvider<ToastNotifier> toastProvider{"toastProvider"};

}  // namespace pdv
