#pragma once
// Desktop notifications. This desktop platform shows none: the calls
// complete without a word. Tests subclass it to see what was asked.

#include <string>

#include "base/async/task.h"

namespace pdv {

class LocalNotificationService {
 public:
  virtual ~LocalNotificationService() = default;

  bool initialized() const { return initialized_; }
  // An iFood cancellation the marketplace did not carry out.
  virtual Task<void> showCancellationFailedNotification(std::string controlNumber) {
    (void)controlNumber;
    return ready();
  }
  void dispose() { initialized_ = false; }

 private:
  bool initialized_ = false;
};

}  // namespace pdv
