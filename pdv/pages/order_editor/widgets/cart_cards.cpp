/*
 * Builds the cards of the cart columns as GTK widget trees. A plain line becomes a picture, a
 * name, optional details and prices, and a row of controls, while a combo or divided item becomes
 * a list of slots closed by one row of group controls. Each card is filled in its constructor from
 * the order lines it is given and has no way to refresh, so a changed line needs a new card.
 * Buttons run the callbacks handed in, and whether `increment` is set decides between live
 * controls and a plain quantity text. Wording and slot grouping come from the cart helpers; the
 * figures of a group are added up here.
 */
#include "pdv/pages/order_editor/widgets/cart_cards.h"

#include "core/providers/repository_providers.h"
#include "core/repositories/product_repository.h"
#include "core/utils/campaign_discount.h"
#include "core/utils/cents_math.h"
#include "core/utils/currency_utils.h"
#include "core/utils/quantity_utils.h"
#include "pdv/editor/cart_rules.h"
#include "pdv/editor/product_card_utils.h"
#include "pdv/order/cart_line.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/pages/order_editor/shared/slot_config_panel.h"
#include "pdv/pages/order_editor/widgets/cart_dialogs.h"
#include "pdv/widgets/images/cached_product_image.h"
#include "pdv/widgets/kit/order_status_badge.h"
#include "ui/widgets/accessible_name.h"

namespace pdv {

namespace {

// Side in pixels of the picture and of its placeholder alike, so the name beside it starts at the
// same place whichever one is shown.
constexpr int kCartPictureSize = 48;

// Makes a new box on each call, because a GTK widget can have only one parent. CartLinePicture
// uses it directly and also hands it to the image as a factory.
Gtk::Widget* cartPicturePlaceholder() {
  auto* box = Gtk::make_managed<Gtk::Box>();
  box->set_size_request(kCartPictureSize, kCartPictureSize);
  box->get_style_context()->add_class("pdv-cart-placeholder");
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("emblem-favorite-symbolic", Gtk::ICON_SIZE_BUTTON);
  icon->set_pixel_size(20);
  // Centred by the packing alone: an expand flag on the icon would spread to
  // the card and the cart list, pulling the picture away from the name and
  // the cards apart down the cart.
  box->pack_start(*icon, Gtk::PACK_EXPAND_WIDGET);
  // Shown here rather than left to the card: a placeholder made after the card's own show_all
  // would otherwise stay hidden.
  box->show_all();
  return box;
}

// A label whose text is struck through.
Gtk::Label* cartStruckLabel(const std::string& text, std::initializer_list<const char*> classes) {
  auto* label = editorLabel("", classes);
  // The text becomes Pango markup, so it is escaped first; a bare "&" or "<" in it would make the
  // markup invalid and the label would not show it.
  label->set_markup("<s>" + Glib::Markup::escape_text(text) + "</s>");
  return label;
}

// "-10%" on green at 15 %.
Gtk::Label* cartCampaignChip(const std::string& text) {
  auto* chip = editorLabel(text, {"pdv-cart-campaign-chip"});
  // Keeps the chip at its own height, centred in the row, instead of stretching its background to
  // the height of its neighbours.
  chip->set_valign(Gtk::ALIGN_CENTER);
  return chip;
}

// The 32 × 28 square of the discount and edit actions.
Gtk::Button* cartSquareButton(const std::string& name, const std::string& iconName,
                              const std::string& tooltip, bool highlighted,
                              const std::function<void()>& action) {
  auto* button = editorIconButton(iconName, tooltip, 14);
  button->set_name(name);
  button->set_size_request(32, 28);
  button->get_style_context()->add_class("pdv-cart-square");
  if (highlighted) {
    button->get_style_context()->add_class("discounted");
  }
  // The action is copied into the handler, so it outlives the caller's reference. An unset action
  // makes the click do nothing; calling an empty std::function would throw.
  button->signal_clicked().connect([action] {
    if (action) {
      action();
    }
  });
  return button;
}

// The plus and minus buttons of a stepper. Unlike the square buttons they get no size or frame
// class of their own, since the box around them carries the stepper style.
Gtk::Button* cartStepButton(const std::string& name, const std::string& iconName,
                            const std::string& tooltip, const std::function<void()>& action) {
  auto* button = editorIconButton(iconName, tooltip, 14);
  button->set_name(name);
  button->signal_clicked().connect([action] {
    if (action) {
      action();
    }
  });
  return button;
}

// The rounded frame of a card.
void cartCardFrame(Gtk::Box& card, const char* name) {
  card.set_name(name);
  card.get_style_context()->add_class("pdv-cart-card");
}

// "<icon> title [novo]": the header row of a group card.
Gtk::Box* cartGroupHeader(const std::string& iconName, const std::string& title, bool isNew) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name(iconName, Gtk::ICON_SIZE_BUTTON);
  icon->set_pixel_size(16);
  icon->get_style_context()->add_class("pdv-cart-accent");
  row->pack_start(*icon, Gtk::PACK_SHRINK);
  row->pack_start(*editorLabel(title, {"body-small", "semibold", "pdv-cart-accent"}),
                  Gtk::PACK_SHRINK);
  if (isNew) {
    row->pack_start(*Gtk::make_managed<NewItemBadge>(), Gtk::PACK_SHRINK);
  }
  return row;
}

// A slot of a group card, after a dashed rule unless it is the card's first.
void cartAppendSlot(Gtk::Box& card, bool& first, const OrderItem& line,
                    const DividerSlotContentOptions& options, int indent) {
  // `first` belongs to the caller and is shared by all slots of one card, so three slots get two
  // rules: none before the first, one before the second and one before the third.
  if (!first) {
    card.pack_start(*Gtk::make_managed<DashedLine>(), Gtk::PACK_SHRINK);
  }
  first = false;
  auto* slot = Gtk::make_managed<DividerSlotContent>(line, options);
  slot->set_margin_start(indent);
  card.pack_start(*slot, Gtk::PACK_SHRINK);
}

// The quantity, discount, edit and total row that ends a group card.
void cartAppendGroupControls(Gtk::Box& card, const std::vector<OrderItem>& lines,
                             const CartGroupActions& actions, const std::string& editName) {
  // The figures are computed from the same lines that fill the slots, so the total always covers
  // what the card lists.
  auto* controls = Gtk::make_managed<GroupedCartItemControls>(
      GroupedCartItemControls::figuresOf(lines), actions, editName);
  controls->set_margin_top(8);
  card.pack_start(*controls, Gtk::PACK_SHRINK);
  // Shows the whole card, not just the controls. The group cards do not call show_all themselves,
  // so this has to stay the last step of building them.
  card.show_all();
}

}  // namespace

DashedLine::DashedLine() {
  set_name("dashed-line");
  get_style_context()->add_class("pdv-dashed-line");
  // Asks for one pixel of height and no width of its own (-1); the width is whatever the card
  // allots, and the number of dashes follows from it when drawing.
  set_size_request(-1, 1);
  set_margin_top(8);
  set_margin_bottom(8);
  set_hexpand(true);
}

bool DashedLine::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // The colour comes from the style class, so it follows the theme. Its own alpha is ignored and
  // replaced by the fixed 0.4 below.
  const Gdk::RGBA colour = get_style_context()->get_color(get_state_flags());
  cr->set_source_rgba(colour.get_red(), colour.get_green(), colour.get_blue(), 0.4);
  cr->set_line_width(0.6);
  // The dashes are gathered as separate segments of one path and painted together by the single
  // stroke after the loop. A dash starting at x = 8 runs to x = 10.
  for (const double x : dashStarts(get_allocated_width())) {
    cr->move_to(x, 0);
    cr->line_to(x + 2, 0);
  }
  cr->stroke();
  // Marks the drawing as handled, so no further draw handler runs for this widget.
  return true;
}

CartLinePicture::CartLinePicture(ProviderContainer& container, const OrderItem& line) {
  set_size_request(kCartPictureSize, kCartPictureSize);
  // Keeps the picture at the top of the row when a name of two lines or a variation makes the text
  // column taller.
  set_valign(Gtk::ALIGN_START);
  std::optional<std::string> url;
  // The picture address is looked up in the product repository by the line's product id. A product
  // that is not found and one without a primary picture both leave `url` empty and end in the
  // placeholder.
  if (auto product = container.read(productRepositoryProvider)->getById(line.product.id)) {
    url = ProductCardUtils::primaryImageUrl(*product);
  }
  // Records only that an address was found. It stays true when the picture behind it fails to load
  // and the placeholder is shown.
  hasAddress_ = url.has_value();
  if (url) {
    // The placeholder is passed as a function, not as a widget, so the image can build one if it
    // needs it.
    auto* image = Gtk::make_managed<CachedProductImage>(container, *url, kCartPictureSize,
                                                        kCartPictureSize, cartPicturePlaceholder);
    image->get_style_context()->add_class("pdv-cart-picture");
    pack_start(*image, Gtk::PACK_SHRINK);
  } else {
    pack_start(*cartPicturePlaceholder(), Gtk::PACK_SHRINK);
  }
}

EmptyCart::EmptyCart() : EmptyState("emblem-shared-symbolic", "Carrinho vazio", std::nullopt, 48) {
  set_name("empty-cart");
}

CatalogEmptyCart::CatalogEmptyCart()
    : EmptyState("view-list-bullet-symbolic", "Adicione itens ao pedido", std::nullopt, 64) {
  set_name("catalog-empty-cart");
}

// The line itself is not kept. Label, unit and quantity are copied because tapQuantity needs them
// long after the constructor, and the rows built in the body already read `label_` and `actions_`,
// so these must be initialised first.
CartItemCard::CartItemCard(ProviderContainer& container, const OrderItem& line,
                           CartLineActions actions)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      container_(container),
      label_(line.product.displayName()),
      unit_(line.unit()),
      quantity_(line.quantity),
      actions_(std::move(actions)) {
  ensureEditorStyle(container);
  cartCardFrame(*this, "cart-item-card");
  get_style_context()->add_class("pdv-cart-line-card");
  pack_start(*header(line), Gtk::PACK_SHRINK);
  // A null result means there is nothing to show. Packing an empty box instead would still cost
  // the card's 8 px spacing; the price row below follows the same rule.
  if (Gtk::Widget* shown = details(line)) {
    pack_start(*shown, Gtk::PACK_SHRINK);
  }
  if (Gtk::Widget* prices = breakdown(line)) {
    pack_start(*prices, Gtk::PACK_SHRINK);
  }
  pack_start(*actionsRow(line), Gtk::PACK_SHRINK);
  show_all();
}

Gtk::Widget* CartItemCard::header(const OrderItem& line) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->pack_start(*Gtk::make_managed<CartLinePicture>(container_, line), Gtk::PACK_SHRINK);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* nameRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* name = editorLabel(label_, {"body-medium", "bold"});
  name->set_name("cart-line-name");
  // The three settings work together: GTK honours the line limit only on a label that both wraps
  // and ellipsizes. A long name therefore takes two lines and ends in an ellipsis.
  name->set_lines(2);
  name->set_line_wrap(true);
  name->set_ellipsize(Pango::ELLIPSIZE_END);
  nameRow->pack_start(*name, Gtk::PACK_SHRINK);
  if (isNewLine(line)) {
    nameRow->pack_start(*Gtk::make_managed<NewItemBadge>(), Gtk::PACK_SHRINK);
  }
  column->pack_start(*nameRow, Gtk::PACK_SHRINK);
  // The variation is optional and may also be present but blank; both cases leave out the second
  // row.
  if (line.product.gridVariationName && !line.product.gridVariationName->empty()) {
    column->pack_start(
        *editorLabel(*line.product.gridVariationName, {"body-small", "pdv-cart-accent"}),
        Gtk::PACK_SHRINK);
  }
  // The text column takes all the width the picture leaves over.
  row->pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
  return row;
}

Gtk::Widget* CartItemCard::details(const OrderItem& line) {
  // The details are worked out by the cart helper in display order; this method only turns each
  // into a label.
  const std::vector<CartDetail> shown = cartLineDetails(line, false);
  if (shown.empty()) {
    return nullptr;
  }
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  for (const CartDetail& detail : shown) {
    column->pack_start(*cartDetailLabel(detail), Gtk::PACK_SHRINK);
  }
  return column;
}

Gtk::Widget* CartItemCard::breakdown(const OrderItem& line) {
  const CartPriceBreakdown texts = cartPriceBreakdown(line);
  // A breakdown equal to a default one has no text at all, so the card gets no price row.
  if (texts == CartPriceBreakdown{}) {
    return nullptr;
  }
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  row->set_name("cart-line-breakdown");
  row->set_halign(Gtk::ALIGN_END);
  if (!texts.serviceCharge.empty()) {
    row->pack_start(*editorLabel(texts.serviceCharge, {"body-small", "semibold", "pdv-cart-fee"}),
                    Gtk::PACK_SHRINK);
  }
  // The struck list price appears only together with the chip. Without a campaign neither is
  // shown, even when the other texts of the row are.
  if (!texts.campaignChip.empty()) {
    row->pack_start(*cartCampaignChip(texts.campaignChip), Gtk::PACK_SHRINK);
    row->pack_start(*cartStruckLabel(texts.listPrice, {"body-small", "pdv-muted"}),
                    Gtk::PACK_SHRINK);
  }
  if (!texts.quantityTimesPrice.empty()) {
    row->pack_start(*editorLabel(texts.quantityTimesPrice, {"body-small", "pdv-muted"}),
                    Gtk::PACK_SHRINK);
  }
  return row;
}

Gtk::Widget* CartItemCard::actionsRow(const OrderItem& line) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  // Formatted by unit, since the stored number alone does not tell how it should read. Both the
  // live and the read-only form show this same text.
  const std::string quantityText = QuantityUtils::format(line.quantity, line.unit());
  // Among the same buttons of every other line, each says whose it is.
  const auto forLine = [this](Gtk::Widget& control, const std::string& what) {
    setAccessibleName(control, what + ": " + label_);
    return &control;
  };
  // Without an increment action the whole set of controls gives way to a plain text, even if other
  // actions are set.
  if (interactive()) {
    auto* stepper = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    stepper->get_style_context()->add_class("pdv-cart-stepper");
    // Only lines counted in units get minus and plus. For any other unit the quantity button
    // between them stands alone, and the amount is changed through the dialog it opens.
    const bool units = line.unit() == UnitType::un;
    if (units) {
      stepper->pack_start(
          *forLine(*cartStepButton("cart-minus", "list-remove-symbolic", "Menos", actions_.decrement),
                   "Menos"),
          Gtk::PACK_SHRINK);
    }
    auto* quantity = Gtk::make_managed<Gtk::Button>(quantityText);
    // The visible text is just a number, so the accessible name adds the product and repeats the
    // quantity: "Quantidade de Pizza: 2" for a product called Pizza with the text "2".
    setAccessibleName(*quantity, "Quantidade de " + label_ + ": " + quantityText);
    quantity->set_name("cart-qty");
    quantity->set_relief(Gtk::RELIEF_NONE);
    quantity->set_size_request(32, 28);
    quantity->get_style_context()->add_class("pdv-cart-qty");
    quantity->signal_clicked().connect([this] { tapQuantity(); });
    stepper->pack_start(*quantity, Gtk::PACK_SHRINK);
    if (units) {
      stepper->pack_start(
          *forLine(*cartStepButton("cart-plus", "list-add-symbolic", "Mais", actions_.increment),
                   "Mais"),
          Gtk::PACK_SHRINK);
    }
    row->pack_start(*stepper, Gtk::PACK_SHRINK);
    // Splitting needs both a wired action and a line that allows it. As the action is tested here,
    // the click handler can call it without a check.
    if (actions_.split && line.canSplit()) {
      auto* split = Gtk::make_managed<Gtk::Button>("separar 1");
      split->set_name("cart-split");
      split->get_style_context()->add_class("pdv-cart-split");
      split->signal_clicked().connect([this] { actions_.split(); });
      row->pack_start(*split, Gtk::PACK_SHRINK);
    }
    // Highlighted while the line carries a campaign, so an existing discount can be seen on the
    // button that edits it.
    row->pack_start(*forLine(*cartSquareButton("cart-discount", "view-sort-descending-symbolic",
                                               "Desconto no item", line.campaign.has_value(),
                                               actions_.discount),
                             "Desconto no item"),
                    Gtk::PACK_SHRINK);
    row->pack_start(
        *forLine(*cartSquareButton("cart-edit", "document-edit-symbolic", "Editar", false,
                                   actions_.edit),
                 "Editar"),
        Gtk::PACK_SHRINK);
  } else {
    auto* quantity = editorLabel("Qtd: " + quantityText, {"body-small", "pdv-muted"});
    quantity->set_name("cart-qty-text");
    row->pack_start(*quantity, Gtk::PACK_SHRINK);
  }
  // The total is in the success colour when a campaign applies and in the accent colour otherwise.
  auto* total =
      editorLabel(CurrencyUtils::format(line.totalPriceCents),
                  {"body-medium", "bold", line.campaign ? "pdv-cart-success" : "pdv-cart-accent"});
  total->set_name("cart-line-total");
  row->pack_end(*total, Gtk::PACK_SHRINK);
  return row;
}

// Opens the dialog with the quantity the card was built with, and does nothing when no
// set-quantity action was given.
void CartItemCard::tapQuantity() {
  if (!actions_.setQuantity) {
    return;
  }
  Task<std::optional<std::int64_t>> asked =
      QuantityEditDialog::show(*this, container_, label_, unit_, quantity_);
  // The card may be rebuilt while the dialog is open; the action it was
  // built with checks its line itself.
  std::move(asked).onComplete(
      [set = actions_.setQuantity](TaskResult<std::optional<std::int64_t>> quantity) {
        // Two layers are tested: the outer one is empty when the task failed, the inner one when
        // the dialog was closed without an answer. Only a confirmed quantity reaches the action.
        if (quantity && *quantity) {
          set(**quantity);
        }
      });
}

// Sums the money but not the quantity: the lines are slots of one item, so the first line's
// quantity stands for all. Two lines of quantity 2 with totals of 1500 and 1700 cents give
// quantity 2 and 3200 cents, not quantity 4.
GroupedCartItemControls::Figures GroupedCartItemControls::figuresOf(
    const std::vector<OrderItem>& lines) {
  Figures figures;
  // No lines give all zeros and no campaign; this also guards front(), which is undefined on an
  // empty vector.
  if (lines.empty()) {
    return figures;
  }
  figures.quantity = lines.front().quantity;
  for (const OrderItem& line : lines) {
    figures.totalPriceCents = cents::add(figures.totalPriceCents, line.totalPriceCents);
    figures.totalSubTotalCents = cents::add(figures.totalSubTotalCents, line.subTotalCents);
  }
  // The discount, its rate and the campaign flag are worked out over all lines together, so one
  // discounted slot can affect the figures of the whole group.
  figures.totalDiscountCents = CampaignDiscount::totalDiscountCents(lines);
  figures.campaignPercentBps = CampaignDiscount::percentBps(lines);
  figures.hasCampaign = CampaignDiscount::hasAny(lines);
  return figures;
}

// Neither the figures nor the actions are kept: labels take the formatted texts and buttons copy
// their callbacks, so both arguments may be temporaries.
GroupedCartItemControls::GroupedCartItemControls(const Figures& figures,
                                                 const CartGroupActions& actions,
                                                 const std::string& editName)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4) {
  set_name("grouped-cart-controls");
  // The campaign row stands above the controls: the rate, the subtotal struck through and the
  // amount taken off. The rate is in basis points, so 1000 stands for 10 percent.
  if (figures.hasCampaign) {
    auto* campaign = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    campaign->set_halign(Gtk::ALIGN_END);
    campaign->pack_start(
        *cartCampaignChip("-" + CurrencyUtils::formatPercentBps(figures.campaignPercentBps)),
        Gtk::PACK_SHRINK);
    campaign->pack_start(*cartStruckLabel(CurrencyUtils::format(figures.totalSubTotalCents),
                                          {"body-small", "pdv-muted"}),
                         Gtk::PACK_SHRINK);
    campaign->pack_start(*editorLabel("-" + CurrencyUtils::format(figures.totalDiscountCents),
                                      {"body-small", "semibold", "pdv-cart-success"}),
                         Gtk::PACK_SHRINK);
    pack_start(*campaign, Gtk::PACK_SHRINK);
  }
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  // Printed as a plain whole number with no unit, unlike the quantity of a plain line.
  const std::string quantity = std::to_string(figures.quantity);
  // Only `increment` is tested. If another action is missing, its button is still shown and a
  // click on it does nothing.
  if (actions.increment) {
    auto* stepper = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    stepper->get_style_context()->add_class("pdv-cart-stepper");
    stepper->pack_start(
        *cartStepButton("cart-group-minus", "list-remove-symbolic", "Menos", actions.decrement),
        Gtk::PACK_SHRINK);
    auto* count = editorLabel(quantity, {"body-medium", "bold"});
    count->set_name("cart-group-qty");
    count->set_xalign(0.5);
    // A minimum width with centred text keeps the plus button from shifting when the count goes
    // from 9 to 10.
    count->set_size_request(24, -1);
    stepper->pack_start(*count, Gtk::PACK_SHRINK);
    stepper->pack_start(
        *cartStepButton("cart-group-plus", "list-add-symbolic", "Mais", actions.increment),
        Gtk::PACK_SHRINK);
    row->pack_start(*stepper, Gtk::PACK_SHRINK);
    row->pack_start(*cartSquareButton("cart-group-discount", "view-sort-descending-symbolic",
                                      "Desconto", figures.hasCampaign, actions.discount),
                    Gtk::PACK_SHRINK);
    // The button name comes from the caller and carries the group's code, so that the edit buttons
    // of two groups in one cart can be told apart.
    row->pack_start(
        *cartSquareButton(editName, "document-edit-symbolic", "Editar", false, actions.edit),
        Gtk::PACK_SHRINK);
  } else {
    auto* count = editorLabel("Qtd: " + quantity, {"body-small", "pdv-muted"});
    count->set_name("cart-group-qty-text");
    row->pack_start(*count, Gtk::PACK_SHRINK);
  }
  auto* total = editorLabel(CurrencyUtils::format(figures.totalPriceCents),
                            {"body-medium", "bold", "pdv-cart-accent"});
  total->set_name("cart-group-total");
  // Packed from the end, so the total sits at the right edge whichever controls come before it.
  row->pack_end(*total, Gtk::PACK_SHRINK);
  pack_start(*row, Gtk::PACK_SHRINK);
}

ComboCartItemCard::ComboCartItemCard(ProviderContainer& container,
                                     const std::vector<OrderItem>& lines,
                                     const CartGroupActions& actions)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4) {
  ensureEditorStyle(container);
  cartCardFrame(*this, "combo-cart-card");
  if (lines.empty()) {
    return;  // a group always has a line; nothing to show otherwise
  }
  // One new line is enough to mark the whole combo as new.
  pack_start(*cartGroupHeader("emblem-system-symbolic", comboCardName(lines), anyLineNew(lines)),
             Gtk::PACK_SHRINK);
  DividerSlotContentOptions options;
  options.container = &container;
  options.showPicture = true;
  // Declared outside the loop over the groups, so a rule also separates slots of different groups.
  // In a later group it falls between the heading and that group's first slot.
  bool first = true;
  for (const ComboSlotGroup& group : comboSlotGroups(lines)) {
    // A group without a heading just adds its slots after the previous ones.
    if (group.heading) {
      pack_start(*editorLabel(*group.heading, {"body-small", "semibold"}), Gtk::PACK_SHRINK);
    }
    for (const OrderItem& line : group.lines) {
      cartAppendSlot(*this, first, line, options, 4);
    }
  }
  // The code is read from the first line, which is why the empty case returns early. A line
  // without a combo leaves the button name ending in the dash.
  cartAppendGroupControls(
      *this, lines, actions,
      "cart-edit-combo-" + (lines.front().combo ? lines.front().combo->code : std::string()));
}

DividerCartItemCard::DividerCartItemCard(ProviderContainer& container,
                                         const std::vector<OrderItem>& lines,
                                         const CartGroupActions& actions)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4) {
  ensureEditorStyle(container);
  cartCardFrame(*this, "divider-cart-card");
  if (lines.empty()) {
    return;  // a group always has a line; nothing to show otherwise
  }
  // The count serves both the title and the share label, so they always agree: 2 gives "Dividido
  // em 2 sabores" and "1/2" on every slot.
  const std::int64_t flavors = dividerFlavorCount(lines);
  const std::string flavorsText = flavors == 1 ? " sabor" : " sabores";
  pack_start(
      *cartGroupHeader("view-grid-symbolic", "Dividido em " + std::to_string(flavors) + flavorsText,
                       anyLineNew(lines)),
      Gtk::PACK_SHRINK);
  if (std::optional<std::string> each = groupEachLabel(lines)) {
    pack_start(*editorLabel(*each, {"body-small", "bold", "pdv-cart-accent"}), Gtk::PACK_SHRINK);
  }
  DividerSlotContentOptions options;
  options.container = &container;
  options.showPicture = true;
  options.leadingLabel = "1/" + std::to_string(flavors);
  // Complements common to the slots are left out of each slot and listed once under
  // "Compartilhados" below. Both lists are derived from the same lines; changing only one would
  // show a complement twice or drop it.
  options.leftOut = sharedComplementIds(lines);
  bool first = true;
  // Slots follow the order of the lines, without the headings or the indent a combo uses.
  for (const OrderItem& line : lines) {
    cartAppendSlot(*this, first, line, options, 0);
  }
  const std::vector<OrderComplement> complements = sharedComplements(lines);
  if (!complements.empty()) {
    pack_start(*editorLabel("Compartilhados", {"body-small", "semibold"}), Gtk::PACK_SHRINK);
    for (const OrderComplement& complement : complements) {
      auto* text = editorLabel(sharedComplementText(complement), {"body-small"});
      text->set_margin_start(8);
      pack_start(*text, Gtk::PACK_SHRINK);
    }
  }
  cartAppendGroupControls(
      *this, lines, actions,
      "cart-edit-divider-" + (lines.front().divider ? lines.front().divider->code : std::string()));
}

}  // namespace pdv
