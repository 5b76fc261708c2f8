#pragma once
// "Acerto": the settlement of one courier shift inside the shift
// conference. The form and its flows live in CourierSettlementModel; this
// block draws them and hands the operator's edits back. Typing never
// rebuilds the fields being typed in: only the figures that follow from
// them are refreshed, and the rows are rebuilt when they are added or
// removed.

#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "base/providers/providers.h"
#include "pdv/couriers/courier_settlement.h"

namespace pdv {

class CurrencyTextField;

class CourierSettlementBlock : public Gtk::Box {
 public:
  CourierSettlementBlock(ProviderContainer& container, std::string shiftId,
                         std::string courierName, bool ended);
  ~CourierSettlementBlock() override;

  CourierSettlementModel& model() { return *model_; }
  Gtk::Button* confirmButton() { return confirm_; }

 private:
  void onModelChanged();
  std::string structureKey() const;
  void rebuild();
  void refresh();
  void buildEdit(Gtk::Box& into);
  void buildConfirmed(Gtk::Box& into);
  Gtk::Widget* rowEditor(std::size_t index);
  Gtk::Widget* payTotal(std::int64_t cents, const std::string& breakdown);
  Gtk::Widget* switchRow(const std::string& title, const std::string& subtitle, bool on,
                         bool sensitive, const std::string& name,
                         std::function<void(bool)> onChange);

  ProviderContainer& container_;
  std::unique_ptr<CourierSettlementModel> model_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 8};
  std::string shownKey_;
  bool building_ = false;
  // Parts refreshed in place while the operator types.
  Gtk::Label* difference_ = nullptr;
  Gtk::Widget* commentBox_ = nullptr;
  Gtk::Label* commentError_ = nullptr;
  std::vector<Gtk::Label*> rowErrors_;
  Gtk::Label* total_ = nullptr;
  Gtk::Label* breakdown_ = nullptr;
  Gtk::Button* confirm_ = nullptr;
};

}  // namespace pdv
