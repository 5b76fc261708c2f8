#pragma once
// A composition group chosen by filling numbered places: the places drawn as
// a boat hull, a cup filling from the bottom or plain rows, the fill button
// and the option tiles. The arrangement of the places is this selector's own;
// the configurator only ever sees the quantities it hands over.

#include <gtkmm.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/providers/providers.h"
#include "core/models/catalog/composition_grouped.h"
#include "pdv/compose/slot_layout.h"

namespace pdv {

// The outline a slot container is clipped to, in a box of w × h.
void appendHullPath(const Cairo::RefPtr<Cairo::Context>& cr, double w, double h);
void appendCupPath(const Cairo::RefPtr<Cairo::Context>& cr, double w, double h);

struct SlotGroupInputs {
  CompositionGrouped group;
  SlotQuantities quantities;
  // The offered options, in the order they are shown.
  std::vector<CompositionGroupItem> options;
};

class SlotGroupSelector : public Gtk::Box {
 public:
  using Replace = std::function<void(const std::string& groupId, const SlotQuantities&)>;
  using ItemName = std::function<std::string(const CompositionGroupItem&)>;

  SlotGroupSelector(ProviderContainer& container, SlotGroupInputs inputs, Replace replace,
                    ItemName name);

  // New inputs after a change of the configurator's state.
  void setInputs(SlotGroupInputs inputs);

  const SlotArrangement& slots() const { return slots_; }
  std::optional<int> activeIndex() const { return active_; }
  void tapSlot(int index);
  void pick(const CompositionGroupItem& item);
  void clear(int index);
  // The fill button, when shown.
  Gtk::Button* fillButton() { return fill_; }

 private:
  void rebuildFrom(const SlotArrangement& previous);
  void commit(SlotArrangement next, std::optional<int> active = std::nullopt,
              std::optional<std::string> lastPicked = std::nullopt);
  void render();
  void scheduleRender();
  Gtk::Widget* slotTile(int index, bool cup);
  Gtk::Widget* placesView();
  const CompositionGroupItem* optionFor(const std::string& ingredientId) const;

  ProviderContainer& container_;
  SlotGroupInputs inputs_;
  Replace replace_;
  ItemName name_;
  SlotArrangement slots_;
  std::optional<int> active_;
  std::optional<std::string> lastPicked_;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Button* fill_ = nullptr;
  bool renderQueued_ = false;
  AliveToken alive_;
};

}  // namespace pdv
