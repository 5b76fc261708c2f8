#pragma once
// The right-hand side panel every configuration and selection panel of the
// order editor opens in, its frame and headers, the tile of a numbered
// slot, and the searchable product picker.

#include <gtkmm.h>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/catalog/product_model.h"
#include "core/models/order/order_item.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "ui/overlay/overlay_host.h"

namespace pdv {

inline constexpr int kSlotPanelMaxWidth = 500;
inline constexpr int kSlotPanelTransitionMs = 250;
inline constexpr double kSlotPanelBlurSigma = 3;

// Builds a panel's content; `panel` lies inside the panel, so the content
// can close it (closeSlotConfigPanel).
using SlotPanelBuilder = std::function<Gtk::Widget*(Gtk::Widget& panel)>;

// Opens a panel at the right edge of the overlay host nearest `context`
// (the catalog popup's own, inside the popup) over a darkened, blurred
// backdrop (no blur in low-end mode). Tapping the backdrop leaves it open;
// its own controls and Escape close it. Completes once, after the panel has
// slid out, with the value it was closed with (nothing: closed without).
Task<OverlayHost::Result> openSlotConfigPanel(Gtk::Widget& context, ProviderContainer& container,
                                              SlotPanelBuilder builder);

template <class T>
Task<std::optional<T>> showSlotConfigPanel(Gtk::Widget& context, ProviderContainer& container,
                                           SlotPanelBuilder builder) {
  Task<OverlayHost::Result> opened = openSlotConfigPanel(context, container, std::move(builder));
  OverlayHost::Result value = co_await opened;
  if (!value || !value->has_value()) {
    co_return std::nullopt;
  }
  if (const T* typed = std::any_cast<T>(&*value)) {
    co_return *typed;
  }
  co_return std::nullopt;
}

// Closes the panel holding `inside` with `value`; nothing without one.
void closeSlotConfigPanel(Gtk::Widget& inside, OverlayHost::Result value = std::nullopt);

// The panel's frame: the scaffold colour, the left corners rounded, the
// header over the body, at most 500 wide and the full height.
// Tab enters the body first and reaches the header's close control last:
// the panel opens on its first choice, not on its close button.
class SlotConfigScaffold : public Gtk::Box {
 public:
  // Both managed.
  SlotConfigScaffold(Gtk::Widget& header, Gtk::Widget& body);

 protected:
  bool on_focus(Gtk::DirectionType direction) override;

 private:
  Gtk::Widget& header_;
  Gtk::Widget& body_;
};

// Title and a close button that closes the panel without a value.
class SelectionPanelHeader : public Gtk::Box {
 public:
  explicit SelectionPanelHeader(const std::string& title);
  Gtk::Label& title() { return *title_; }
  Gtk::Button& closeButton() { return *close_; }

 private:
  Gtk::Label* title_;
  Gtk::Button* close_;
};

// Title, a two-line subtitle and a close button running `onClose`.
class SlotConfigHeader : public Gtk::Box {
 public:
  SlotConfigHeader(const std::string& title, const std::string& subtitle,
                   std::function<void()> onClose);
  Gtk::Label& title() { return *title_; }
  Gtk::Label& subtitle() { return *subtitle_; }
  Gtk::Button& closeButton() { return *close_; }

 private:
  Gtk::Label* title_;
  Gtk::Label* subtitle_;
  Gtk::Button* close_;
};

struct CartDetail;
// One line of a line card's or slot's details, styled by its kind.
Gtk::Label* cartDetailLabel(const CartDetail& detail);

struct DividerSlotContentOptions {
  // Needed for the picture; without it none is shown.
  ProviderContainer* container = nullptr;
  // Shown bold before the name ("1/2" in a divided item's card).
  std::optional<std::string> leadingLabel{};
  bool showPicture = false;
  // Complements the group card lists once for all slots.
  std::set<std::string> leftOut{};
};

// What a slot holds: the product's name, its variation, questions, group
// choices, complements, removed ingredients and observation.
class DividerSlotContent : public Gtk::Box {
 public:
  explicit DividerSlotContent(const OrderItem& item, const DividerSlotContentOptions& options = {});
};

struct OrderSlotTileActions {
  std::function<void()> pick{};
  std::function<void()> edit{};  // optional
  std::function<void()> remove{};
};

// One numbered slot of the divider and combo configurators: empty, it asks
// for a product; filled, it shows the item with edit and remove buttons.
class OrderSlotTile : public Gtk::EventBox {
 public:
  OrderSlotTile(int index, const std::optional<OrderItem>& item, OrderSlotTileActions actions,
                std::optional<std::string> statusLabel = std::nullopt);

  Gtk::Button* editButton() { return edit_; }
  Gtk::Button* removeButton() { return remove_; }
  // A tap on the tile (outside its buttons).
  void tap();

 private:
  bool filled_;
  OrderSlotTileActions actions_;
  Gtk::Button* edit_ = nullptr;
  Gtk::Button* remove_ = nullptr;
};

// "Selecionar produto": a search over the given products by name.
class OrderProductPickerDialog : public DialogRoot {
 public:
  static Task<std::optional<ProductModel>> show(Gtk::Widget& context, ProviderContainer& container,
                                                std::vector<ProductModel> products,
                                                std::string emptyText);

  OrderProductPickerDialog(ProviderContainer& container, std::vector<ProductModel> products,
                           std::string emptyText);

  Gtk::Entry& searchEntry() { return search_; }
  // The names listed now, in order.
  std::vector<std::string> listedNames() const;
  void choose(std::size_t row);

 private:
  void refresh();
  // Enter in the search field.
  void submitSearch();

  std::vector<ProductModel> products_;
  std::vector<const ProductModel*> listed_;
  std::string emptyText_;
  Gtk::Entry search_;
  Gtk::ListBox list_;
  Gtk::Label empty_;
  Gtk::Stack body_;
};

}  // namespace pdv
