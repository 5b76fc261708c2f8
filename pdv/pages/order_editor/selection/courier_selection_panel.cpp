/*
 * Lists the active couriers as rows and closes the side panel with the operator's choice. show()
 * opens the panel and builds its content; the panel then watches the courier list and redraws its
 * whole body through rebuild() on each change. A tapped row hands its result to
 * closeSlotConfigPanel(), which ends the wait begun by show().
 */
#include "pdv/pages/order_editor/selection/courier_selection_panel.h"

#include "core/models/courier/courier_model.h"
#include "core/providers/repository_providers.h"
#include "pdv/pages/order_editor/selection/selection_cards.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/pages/order_editor/shared/slot_config_panel.h"
#include "ui/widgets/widget_disposal.h"

namespace pdv {

Task<std::optional<CourierSelectionResult>> CourierSelectionPanel::show(
    Gtk::Widget& context, ProviderContainer& container,
    std::optional<std::string> selectedCourierId) {
  // The builder captures a pointer and a copy of the id, so it does not depend on this call's
  // parameters. The container itself must outlive the panel, which keeps a reference to it.
  ProviderContainer* owner = &container;
  return showSlotConfigPanel<CourierSelectionResult>(
      context, container, [owner, selectedCourierId](Gtk::Widget&) -> Gtk::Widget* {
        auto* header = Gtk::make_managed<SelectionPanelHeader>("Entregador");
        auto* body = Gtk::make_managed<CourierSelectionPanel>(*owner, selectedCourierId);
        return Gtk::make_managed<SlotConfigScaffold>(*header, *body);
      });
}

CourierSelectionPanel::CourierSelectionPanel(ProviderContainer& container,
                                             std::optional<std::string> selectedCourierId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      selectedId_(std::move(selectedCourierId)),
      watches_(container, [this] { rebuild(); }) {
  set_name("courier-selection-panel");
  ensureEditorStyle(container);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  body_.set_border_width(16);
  scroller->add(body_);
  scroller->set_vexpand(true);
  pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  rebuild();
  show_all();
}

std::vector<std::string> CourierSelectionPanel::stateTexts() const { return stateTexts_; }

// Draws exactly one of four bodies: error, spinner, empty notice or rows. rows_ holds plain
// pointers to the children discarded here, so it is cleared with them.
void CourierSelectionPanel::rebuild() {
  discardChildren(body_);
  rows_.clear();
  stateTexts_.clear();
  const auto& couriers = watches_.watch(allCouriersProvider);
  const auto centred = [this](Gtk::Widget& widget) {
    widget.set_valign(Gtk::ALIGN_CENTER);
    widget.set_vexpand(true);
    body_.pack_start(widget, Gtk::PACK_EXPAND_WIDGET);
  };
  // An error counts only when there is no list at all; a failed reload that still carries earlier
  // couriers goes on showing them.
  if (couriers.hasError() && !couriers.valueIfAny()) {
    auto* text = editorLabel("Erro ao carregar entregadores", {"pdv-pick-error"});
    text->set_xalign(0.5);
    stateTexts_.push_back(text->get_text());
    centred(*text);
    body_.show_all();
    return;
  }
  if (!couriers.valueIfAny()) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->start();
    spinner->set_size_request(32, 32);
    centred(*spinner);
    body_.show_all();
    return;
  }
  // Null entries and inactive couriers are skipped. These pointers are used only within this call.
  std::vector<const CourierModel*> active;
  for (const auto& courier : *couriers.valueIfAny()) {
    if (courier && courier->isActive) {
      active.push_back(courier.get());
    }
  }
  // Also reached when couriers exist but none is active. The "Nenhum" row is not offered in this
  // case.
  if (active.empty()) {
    auto* empty = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name("system-users-symbolic", Gtk::ICON_SIZE_DIALOG);
    icon->set_pixel_size(64);
    icon->get_style_context()->add_class("pdv-pick-sub");
    empty->pack_start(*icon, Gtk::PACK_SHRINK);
    for (const char* line :
         {"Nenhum entregador cadastrado", "Cadastre entregadores no painel administrativo"}) {
      auto* text = editorLabel(line, {"pdv-pick-sub"});
      text->set_xalign(0.5);
      text->set_justify(Gtk::JUSTIFY_CENTER);
      empty->pack_start(*text, Gtk::PACK_SHRINK);
      stateTexts_.emplace_back(line);
    }
    centred(*empty);
    body_.show_all();
    return;
  }
  // Marked only when no id was passed in. If the selected courier has become inactive, neither
  // this row nor another is marked.
  auto* none = Gtk::make_managed<CourierPickRow>(
      "Nenhum", !selectedId_,
      [this] {
        // An empty courier with cleared set to true means "remove the courier", unlike closing the
        // panel without a choice, which gives show() no result.
        closeSlotConfigPanel(*this, std::make_any<CourierSelectionResult>(
                                        CourierSelectionResult{std::nullopt, true}));
      },
      "list-remove-symbolic");
  rows_.push_back(none);
  body_.pack_start(*none, Gtk::PACK_SHRINK);
  for (const CourierModel* courier : active) {
    // The row's callback keeps its own copy, because a later rebuild may find the watched list
    // replaced.
    CourierModel chosen = *courier;
    auto* row = Gtk::make_managed<CourierPickRow>(
        courier->name, selectedId_ && *selectedId_ == courier->id, [this, chosen] {
          closeSlotConfigPanel(*this, std::make_any<CourierSelectionResult>(
                                          CourierSelectionResult{chosen, false}));
        });
    rows_.push_back(row);
    body_.pack_start(*row, Gtk::PACK_SHRINK);
  }
  body_.show_all();
}

}  // namespace pdv
