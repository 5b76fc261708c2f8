#pragma once
// The side panel in which the operator chooses the courier of a delivery
// order, or none ("Nenhum"), from the store's active couriers.

#include <gtkmm.h>

#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/courier/courier_model.h"

namespace pdv {

class CourierPickRow;

// A courier (cleared false), or "Nenhum" (no courier, cleared true).
struct CourierSelectionResult {
  std::optional<CourierModel> courier;
  bool cleared = false;
};

class CourierSelectionPanel : public Gtk::Box {
 public:
  // Nothing when the panel is closed without a choice.
  static Task<std::optional<CourierSelectionResult>> show(
      Gtk::Widget& context, ProviderContainer& container,
      std::optional<std::string> selectedCourierId);

  CourierSelectionPanel(ProviderContainer& container, std::optional<std::string> selectedCourierId);

  // The rows shown now, "Nenhum" first when offered.
  const std::vector<CourierPickRow*>& rows() const { return rows_; }
  // The centred text shown instead of rows (loading, error or empty), if any.
  std::vector<std::string> stateTexts() const;

 private:
  void rebuild();

  ProviderContainer& container_;
  std::optional<std::string> selectedId_;
  ProviderSubscriptionSet watches_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 8};
  std::vector<CourierPickRow*> rows_;
  std::vector<std::string> stateTexts_;
};

}  // namespace pdv
