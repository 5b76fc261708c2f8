#pragma once
// Pairing requests of couriers who scanned the store's QR code: each newly
// claimed request is shown once, over whatever section is open, for the
// store to approve or reject.

#include <gtkmm.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/async/subscription.h"
#include "base/async/task.h"
#include "core/models/courier_service/courier_pairing.h"
#include "pdv/widgets/dialogs/dialog_parts.h"

namespace pdv {

using PairingIdSet = std::shared_ptr<std::set<std::string>>;
// Requests already shown in a dialog, for the whole run.
extern const Provider<PairingIdSet> courierShownPairingsProvider;
// Requests whose decision failed for a reason that may pass.
extern const Provider<PairingIdSet> courierRetryPairingsProvider;

// The trimmed name, else the formatted phone.
std::string courierAccountLabel(const std::optional<CourierAccount>& account);

class CourierPairingPrompt : public Gtk::Box {
 public:
  CourierPairingPrompt(ProviderContainer& container, Gtk::Widget& child);
  ~CourierPairingPrompt() override;

  // Shows the approval dialog of one pairing and carries the decision out.
  static Task<void> showApproval(Gtk::Widget& context, ProviderContainer& container,
                                 CourierPairing pairing);

 protected:
  void on_map() override;

 private:
  static Task<void> check(CourierPairingPrompt* self, AliveToken::Guard guard,
                          std::vector<CourierPairing> pending);
  void checkAfterFrame(std::vector<CourierPairing> pending);

  ProviderContainer& container_;
  Subscription boardWatch_;
  bool started_ = false;
  AliveToken alive_;
};

// The approval question: true approve, false reject, nothing closed.
class CourierApprovalDialog : public DialogRoot {
 public:
  CourierApprovalDialog(ProviderContainer& container, const CourierPairing& pairing);
};

}  // namespace pdv
