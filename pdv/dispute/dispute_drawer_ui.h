#pragma once
// The iFood dispute drawer's one flag: an answer is on its way. The drawer
// sets it while it sends an action and clears it when the action ends.

#include "base/providers/providers.h"

namespace pdv {

struct DisputeDrawerUiState {
  bool submitting = false;
  bool operator==(const DisputeDrawerUiState&) const = default;
};

class DisputeDrawerUiNotifier : public Notifier<DisputeDrawerUiState> {
 public:
  DisputeDrawerUiState build(Ref&) override { return {}; }
  void setSubmitting(bool submitting) { setState(DisputeDrawerUiState{submitting}); }
};

// Kept for the application's life.
inline const NotifierProvider<DisputeDrawerUiNotifier> disputeDrawerUiProvider{
    "disputeDrawerUiProvider"};

}  // namespace pdv
