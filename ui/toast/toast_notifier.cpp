/*
 * Each change edits a copy of the toast list and publishes it whole through setState.
 */
#include "ui/toast/toast_notifier.h"

#include <algorithm>

#include "base/crypto/uuid.h"

namespace pdv {

ToastData ToastData::make(std::string message, ToastType type) {
  using std::chrono::milliseconds;
  return ToastData{uuidV4(), std::move(message), type,
                   type == ToastType::error ? milliseconds(6000) : milliseconds(4000)};
}

void ToastNotifier::show(std::string message, ToastType type) {
  std::vector<ToastData> next = state();
  next.push_back(ToastData::make(std::move(message), type));
  if (next.size() > kMaxToasts) {
    // Drops from the oldest end: with six toasts, end minus five is the second, so one goes.
    next.erase(next.begin(), next.end() - static_cast<std::ptrdiff_t>(kMaxToasts));
  }
  setState(std::move(next));
}

void ToastNotifier::dismiss(const std::string& id) {
  std::vector<ToastData> next = state();
  // An unknown id removes nothing, so dismissing a toast already pushed out is harmless.
  std::erase_if(next, [&](const ToastData& toast) { return toast.id == id; });
  setState(std::move(next));
}

}  // namespace pdv
