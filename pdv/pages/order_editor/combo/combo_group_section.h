#pragma once
// The two kinds of block of the combo configurator's body: one group with
// its option rows, counters and unit tiles (folding away once a large group
// is full), and a set of alternative paths with a chip per path and the
// section of the path taken. Both only show and report taps; every change is
// the configurator's.

#include <gtkmm.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/providers/providers.h"
#include "pdv/compose/combo_group_rules.h"
#include "pdv/compose/combo_option.h"
#include "pdv/pages/order_editor/product_detail/widgets/configurator_sections.h"

namespace pdv {

struct ComboGroupSectionInputs {
  ComboItem group;
  // Empty while they load.
  std::vector<ComboOption> options;
  ComboPositions positions;
  bool loading = false;
  // Products of units no longer offered that may still be edited.
  std::set<std::string> editableUnavailable;
};

struct ComboGroupSectionActions {
  std::function<void(const ComboOption&, std::int64_t)> addSimple;
  std::function<void(const ComboOption&)> pickSingle;
  std::function<void(const ComboOption&)> configure;
  std::function<void(std::size_t)> editUnit;
  std::function<void(std::size_t)> removeUnit;
  std::function<void(const ComboOption&)> decrement;
  // Runs after the frame in which the group folded.
  std::function<void()> collapse;
};

class ComboGroupSection : public Gtk::Box {
 public:
  ComboGroupSection(ProviderContainer& container, ComboGroupSectionInputs inputs,
                    ComboGroupSectionActions actions);

  // New inputs; a unit placed in a group that then folds resets the search
  // and the unfolded flag and runs the collapse action after the frame.
  void update(ComboGroupSectionInputs inputs, ComboGroupSectionActions actions);

  bool folded() const;
  bool reopened() const { return reopened_; }
  const std::string& searchText() const { return search_; }
  // "alterar".
  void reopen();
  // A tap on an option's name part (the choice row or the counter's name).
  void tapOption(const std::string& productId);

 private:
  void render();
  bool single() const;
  std::int64_t held() const;
  Gtk::Widget* header();
  Gtk::Widget* collapsedSummary();
  Gtk::Widget* optionRow(const ComboOption& option);
  Gtk::Widget* optionName(const ComboOption& option, std::int64_t count);
  Gtk::Widget* thumb(const ProductModel& product);
  Gtk::Widget* unitTile(std::size_t index, std::function<void()> edit,
                        std::optional<std::string> status);
  void pick(const ComboOption& option, bool selected);
  void foldAfterFrame();

  ProviderContainer& container_;
  ComboGroupSectionInputs inputs_;
  ComboGroupSectionActions actions_;
  ComboPositions previous_;
  std::string search_;
  bool reopened_ = false;
  Gtk::Box header_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Label hint_;
  AddonSearchField searchField_;
  Gtk::Box list_{Gtk::ORIENTATION_VERTICAL, 8};
  AliveToken alive_;
};

struct ComboAlternativesInputs {
  std::vector<ComboItem> alternatives;
  std::vector<std::string> picked;
  bool required = false;
  std::map<std::string, std::int64_t> pathExtraCents;
  std::function<void(const ComboItem&)> select;
  // The section of one path; the caller owns it.
  std::function<Gtk::Widget*(const ComboItem&)> section;
};

// "Escolha um caminho": the chips, the warning when two paths hold units,
// and the sections of the picked paths.
Gtk::Widget* comboAlternativesSection(const ComboAlternativesInputs& inputs);

}  // namespace pdv
