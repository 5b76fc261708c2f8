#pragma once

#include <memory>

#include "base/async/task.h"
#include "base/providers/providers.h"

namespace pdv {

// Whether the checkout draws its payment-method chips small. Compact until
// the operator's stored choice has been read.
class CompactPaymentChipsNotifier : public Notifier<bool> {
 public:
  // The state changes at once; the task ends when the choice is stored and
  // fails, with the previous state back, when it cannot be.
  Task<void> setEnabled(bool enabled);

 protected:
  bool build(Ref& ref) override;

 private:
  void load();

  std::shared_ptr<bool> disposed_ = std::make_shared<bool>(false);
};

inline const NotifierProvider<CompactPaymentChipsNotifier> compactPaymentChipsProvider{
    "compactPaymentChipsProvider"};

}  // namespace pdv
