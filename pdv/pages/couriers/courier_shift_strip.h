#pragma once
// The band of the orders board with the store's couriers at a glance: a
// chip per courier on shift (state and route progress), the summary, the
// shifts that ended today, "Montar rota" and, under it, the suggested next
// route. Every courier opens the conference of that shift.

#include <gtkmm.h>

#include <optional>
#include <string>
#include <vector>

#include "base/providers/providers.h"
#include "core/models/courier_service/courier_routes_by_id.h"
#include "core/models/courier_service/courier_shift_view.h"

namespace pdv {

class MontarRotaButton;

// The suggested route line: "Sugestão: …" and "Usar".
class RouteSuggestionLine : public Gtk::Box {
 public:
  explicit RouteSuggestionLine(ProviderContainer& container);
  Gtk::Label& text() { return text_; }
  Gtk::Button& useButton() { return use_; }

 private:
  void refresh();
  // The suggested ids that may still go, in the suggested order.
  std::vector<std::string> usableIds();
  void use();

  ProviderContainer& container_;
  ProviderSubscriptionSet watches_;
  Gtk::Label text_;
  Gtk::Button use_;
};

class CourierShiftStrip : public Gtk::Box {
 public:
  explicit CourierShiftStrip(ProviderContainer& container);

  // The texts of the courier line, for tests.
  std::vector<std::string> lineTexts() const;
  // Buttons of the courier line, left to right (chips, "+", recent).
  std::vector<Gtk::Button*> lineButtons() const;
  RouteSuggestionLine& hint() { return *hint_; }
  MontarRotaButton& routeButton() { return *routeButton_; }

  // The sheet with every courier (open shifts sorted, then today's ended).
  static void showAllCouriers(Gtk::Widget& context, ProviderContainer& container);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void refresh();
  void fillLine(int width);
  Gtk::Button* courierChip(const CourierShiftView& shift, const CourierRoutesById& routes);
  Gtk::Button* allCouriersChip(const std::string& label, const std::string& name);

  ProviderContainer& container_;
  ProviderSubscriptionSet watches_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Box line_{Gtk::ORIENTATION_HORIZONTAL, 0};
  MontarRotaButton* routeButton_ = nullptr;
  RouteSuggestionLine* hint_ = nullptr;
  int shownWidth_ = -1;
};

}  // namespace pdv
