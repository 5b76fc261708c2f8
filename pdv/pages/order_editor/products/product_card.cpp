/*
 * Builds the catalog's product and combo cards and adds what is tapped to the draft order. The
 * shared base handles the pointer, the hover growth and the rounded drawing, and sends a tap to
 * the derived card. Each card makes its widgets in build(), which ends by calling refresh() for
 * the tag, price and accessible name; the watched providers call refresh() again, while update()
 * rebuilds only for a changed record. A tap either adds the product at once or opens a configuring
 * screen, whose lines a detached coroutine adds when it completes. That coroutine can outlive the
 * card, so it checks a guard before touching it.
 */
#include "pdv/pages/order_editor/products/product_card.h"

#include <cmath>
#include <functional>
#include <set>

#include "core/logging/logger.h"
#include "core/providers/core_providers.h"
#include "core/utils/currency_utils.h"
#include "core/utils/product_restriction.h"
#include "pdv/compose/combo_option.h"
#include "pdv/editor/catalog_providers.h"
#include "pdv/editor/modality.h"
#include "pdv/editor/product_card_utils.h"
#include "pdv/order/open_orders_notifier.h"
#include "pdv/pages/order_editor/combo/combo_screen.h"
#include "pdv/pages/order_editor/product_detail/product_detail_screen.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/pages/order_editor/widgets/modality_tag_chip.h"
#include "pdv/widgets/images/cached_product_image.h"
#include "ui/motion/reduced_motion.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/drawn_area.h"
#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/tap_area.h"
#include "ui/widgets/widget_disposal.h"

namespace pdv {

namespace {

constexpr double kHoverScale = 1.02;
constexpr gint64 kHoverUs = 150'000;
constexpr double kCardRadius = 12;

Gtk::Widget* placeholder(int height) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  box->get_style_context()->add_class("pdv-card-placeholder");
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("emoji-food-symbolic", Gtk::ICON_SIZE_DIALOG);
  // Heights above 100 get the larger icon; 100 itself still gets 32.
  icon->set_pixel_size(height > 100 ? 40 : 32);
  icon->set_valign(Gtk::ALIGN_CENTER);
  // Centred by the packing: an expand flag would spread to the card's
  // column and push the picture down from the card's top.
  box->pack_start(*icon, Gtk::PACK_EXPAND_WIDGET);
  box->show_all();
  return box;
}

std::string storeIdOf(ProviderSubscriptionSet& watches) {
  // A failed lookup becomes an empty id, so the card is still built and refreshed when no store
  // can be read.
  try {
    return watches.watch(authenticatedStoreIdProvider);
  } catch (const std::exception&) {
    return {};  // no store chosen: prices of no store
  }
}

std::optional<std::string> orderTypeOf(ProviderSubscriptionSet& watches) {
  // No order type means no tag: both refresh() methods pass nullopt on to the picture in that
  // case.
  try {
    return watches.watch(draftOrderTypeProvider);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The card's name and description rows, and the room that pushes the price
// to the bottom.
Gtk::Box* infoColumn(const std::string& name, const std::optional<std::string>& description,
                     Gtk::Label*& nameLabel) {
  auto* info = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  info->set_border_width(8);
  info->set_vexpand(true);
  nameLabel = editorLabel(name, {"body-medium", "bold"});
  nameLabel->set_line_wrap(true);
  nameLabel->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  // The line limit takes effect only on a label that both wraps and ellipsizes, so the three
  // settings belong together: a long name ends in an ellipsis on its second line.
  nameLabel->set_lines(2);
  nameLabel->set_ellipsize(Pango::ELLIPSIZE_END);
  nameLabel->set_max_width_chars(1);  // wrap at the card's width
  info->pack_start(*nameLabel, Gtk::PACK_SHRINK);
  if (description && !description->empty()) {
    auto* text = editorLabel(*description, {"body-small", "pdv-muted"});
    text->set_ellipsize(Pango::ELLIPSIZE_END);
    // Keeps the natural width tiny, so a long description is cut with an ellipsis instead of
    // asking for a wider card.
    text->set_max_width_chars(1);
    info->pack_start(*text, Gtk::PACK_SHRINK);
  }
  return info;
}

// What a screen reader reads for a card: what the operator reads on it, the
// name and the price first.
std::string cardReading(const std::string& name, const std::string& price,
                        const std::optional<std::string>& before,
                        const std::optional<std::string>& discount,
                        const std::optional<ModalityTag>& tag) {
  // Builds one sentence. "Suco" at "9,00" with "10,00" before and "-10%" off reads "Suco, 9,00 (de
  // 10,00, -10%)", and a tag's label follows after another comma. The bracket needs both the old
  // price and the discount.
  std::string text = name + ", " + price;
  if (before && discount) {
    text += " (de " + *before + ", " + *discount + ")";
  }
  if (tag) {
    text += ", " + std::string(tag->label());
  }
  return text;
}

// The lines a configurator gave go to the tab active when it completes.
// The keyboard goes on from the card (or its edit button) that opened it.
Task<void> addConfigured(ProviderContainer* container, AliveToken::Guard alive,
                         std::function<Gtk::Widget*()> opener,
                         Task<std::optional<std::vector<OrderItem>>> configuring) {
  // The card may be destroyed during this wait, so everything used afterwards was passed by value
  // into the coroutine.
  std::optional<std::vector<OrderItem>> lines = co_await configuring;
  // The opener captures the card, so it may be called only while the guard holds. The lines below
  // are added either way, since they need just the container.
  if (alive) {
    regainFocusSoon(*opener());
  }
  // No result and an empty list are treated alike: the order is not touched.
  if (!lines || lines->empty()) {
    co_return;
  }
  try {
    DraftOrderNotifier& draft = activeOrderNotifier(*container);
    for (OrderItem& line : *lines) {
      draft.addCustomizedItem(std::move(line));
    }
  } catch (const std::exception& e) {
    // The callers detach this task, so a failure ends here as a warning. Lines added before the
    // throw stay in the order and the rest are dropped.
    createLogger("ProductsPage")->warn("Configured lines not added: {}", e.what());
  }
}

}  // namespace

ProductCardImage::ProductCardImage(ProviderContainer& container, std::optional<std::string> url,
                                   int width, int height)
    : hasPicture_(url.has_value()) {
  set_size_request(width, height);
  if (url) {
    // The builder captures the height by value, so it does not depend on this constructor still
    // running when the image asks for a placeholder.
    add(*Gtk::make_managed<CachedProductImage>(container, *url, width, height,
                                               [height] { return placeholder(height); }));
  } else {
    add(*placeholder(height));
  }
}

// Called on each refresh, so an unchanged tag returns early and keeps its chip. Checking the chip
// as well makes sure the widget agrees with the stored tag. A changed tag replaces the chip
// instead of altering it.
void ProductCardImage::setTag(std::optional<ModalityTag> tag) {
  if (tag == tag_ && (chip_ != nullptr) == tag.has_value()) {
    return;
  }
  tag_ = tag;
  if (chip_ != nullptr) {
    discardWidget(chip_);
    chip_ = nullptr;
  }
  if (tag) {
    auto* chip = Gtk::make_managed<ModalityTagChip>(*tag);
    chip->set_halign(Gtk::ALIGN_START);
    chip->set_valign(Gtk::ALIGN_END);
    chip->set_margin_start(4);
    chip->set_margin_end(4);
    chip->set_margin_bottom(4);
    // The tag informs; a click on it is a click on the card.
    addDecoration(*this, *chip);
    chip->show();
    chip_ = chip;
  }
}

HoverScale::HoverScale(bool grows) : grows_(grows) {
  // An input-only window: the card paints on its parent's window, so the grown drawing can pass
  // the card's edge, where a visible window would cut it off.
  set_visible_window(false);
  // The card's input window lies above its content: the picture has windows
  // of its own, and a click there would otherwise go past the card to
  // whatever lies beneath it.
  set_above_child(true);
  set_app_paintable(true);
  set_size_request(ProductCard::kWidth, ProductCard::kHeight);
  // Without these in the event mask the enter and leave handlers below would not be sure to get
  // their events.
  add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK);
  // A click on the edit button comes up through the card after the button
  // took it: that click is the button's alone. The keyboard stops on the
  // card and then on its edit button.
  connectTapControl(*this, "", [this] { tap(); }, kCardRadius);
}

void HoverScale::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::EventBox::on_size_allocate(allocation);
  // Room to draw the grown card over the gap around it.
  Gtk::Allocation clip = allocation;
  // Half the growth on each side, rounded up to whole pixels. A width of 160 grows by 3.2, so 1.6
  // becomes 2 a side and the clip is 164 wide. The allocation itself does not change, so
  // neighbours do not move.
  const int dx = static_cast<int>(std::ceil(allocation.get_width() * (kHoverScale - 1) / 2));
  const int dy = static_cast<int>(std::ceil(allocation.get_height() * (kHoverScale - 1) / 2));
  clip.set_x(allocation.get_x() - dx);
  clip.set_y(allocation.get_y() - dy);
  clip.set_width(allocation.get_width() + 2 * dx);
  clip.set_height(allocation.get_height() + 2 * dy);
  set_clip(clip);
}

void HoverScale::on_map() {
  Gtk::EventBox::on_map();
  // Comes after the base call, when the card and its shown children are mapped and their windows
  // can be put in order.
  restack();
}

// Names the one inner control that takes its own clicks, or none for null. Whoever discards that
// control must call this with null first, since restack() uses the stored pointer.
void HoverScale::keepClickable(Gtk::Widget* control) {
  clickableEnter_.disconnect();
  clickableLeave_.disconnect();
  clickable_ = control;
  // The old control is disconnected and will report no leave, so its state is reset here;
  // otherwise the card could stay grown.
  overClickable_ = false;
  if (control != nullptr) {
    clickableEnter_ = control->signal_enter_notify_event().connect(
        [this](GdkEventCrossing*) {
          overClickable_ = true;
          followPointer();
          // False lets the control's own enter handling go on, so it keeps its normal hover look.
          return false;
        },
        false);
    clickableLeave_ = control->signal_leave_notify_event().connect(
        [this](GdkEventCrossing*) {
          overClickable_ = false;
          followPointer();
          return false;
        },
        false);
  }
  followPointer();
}

void HoverScale::restack() {
  // Before realization there are no windows to order; on_map() calls again once there are.
  if (!get_realized()) {
    return;
  }
  // Raising the input window again puts it over content made since it was
  // shown; the control that takes its own clicks goes over both.
  set_above_child(false);
  // Switched off and on again, because setting the value it already has changes nothing.
  set_above_child(true);
  if (clickable_ != nullptr && clickable_->get_realized()) {
    Glib::RefPtr<Gdk::Window> window = clickable_->get_parent_window();
    // Only a window inside the card is raised. If the control sits directly on the window the card
    // paints on, that one is left alone, as it is not the card's to move.
    if (window && window != get_window()) {
      window->raise();
    }
  }
}

bool HoverScale::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double w = get_allocated_width();
  const double h = get_allocated_height();
  cr->save();
  // Scales around the centre instead of the top left corner. At 1.02 and a width of 160, the left
  // edge goes to -1.6 and the right one to 161.6. Only the drawing grows, not the area that takes
  // clicks.
  if (scale_ != 1.0) {
    cr->translate(w / 2, h / 2);
    cr->scale(scale_, scale_);
    cr->translate(-w / 2, -h / 2);
  }
  // The card's rounded corners clip its picture too.
  const double r = kCardRadius;
  // The path is made after the scaling, so the rounded corners grow with the content, and the clip
  // is set before the base draws the children.
  cr->begin_new_sub_path();
  cr->arc(w - r, r, r, -M_PI / 2, 0);
  cr->arc(w - r, h - r, r, 0, M_PI / 2);
  cr->arc(r, h - r, r, M_PI / 2, M_PI);
  cr->arc(r, r, r, M_PI, 3 * M_PI / 2);
  cr->close_path();
  cr->clip();
  const bool handled = Gtk::EventBox::on_draw(cr);
  cr->restore();
  return handled;
}

bool HoverScale::on_enter_notify_event(GdkEventCrossing* event) {
  // The inferior detail means the pointer crossed between the card's window and one inside it, so
  // it is still on the card and nothing changes.
  if (event->detail != GDK_NOTIFY_INFERIOR) {
    overCard_ = true;
    followPointer();
  }
  return false;
}

bool HoverScale::on_leave_notify_event(GdkEventCrossing* event) {
  if (event->detail != GDK_NOTIFY_INFERIOR) {
    overCard_ = false;
    followPointer();
  }
  return false;
}

void HoverScale::followPointer() {
  // Onto the edit button the card's window reports a leave and the button's
  // an enter, both before the next frame: the card keeps its size.
  const bool over = overCard_ || overClickable_;
  // Acts only on a change, so repeated crossings in the same state do not restart the animation.
  if (over != hovered_) {
    animateTo(over);
  }
}

void HoverScale::animateTo(bool hovered) {
  // Stored even for a card that does not grow, because followPointer() compares against it.
  hovered_ = hovered;
  if (!grows_) {
    return;
  }
  const double target = hovered ? kHoverScale : 1.0;
  // With animations off, or the card not on screen, the scale jumps to its end value.
  if (animationsDisabled() || !get_mapped()) {
    scale_ = target;
    queue_draw();
    return;
  }
  // Starts from the scale reached so far, so turning back halfway does not jump: a card at 1.01
  // shrinks from 1.01. A leave and an enter in one frame on a fully grown card give 1.02 as both
  // start and target, so its size holds.
  from_ = scale_;
  // Zero asks the next frame to supply the start time. A tick already running is reused, so there
  // is one callback at most.
  startUs_ = 0;
  if (tickId_ == 0) {
    tickId_ = add_tick_callback(sigc::mem_fun(*this, &HoverScale::onTick));
  }
}

bool HoverScale::onTick(const Glib::RefPtr<Gdk::FrameClock>& clock) {
  const gint64 now = clock->get_frame_time();
  if (startUs_ == 0) {
    startUs_ = now;
  }
  const double t = std::min(1.0, static_cast<double>(now - startUs_) / kHoverUs);
  // Fast at first, then slowing. Halfway, at 75 ms, t is 0.5 and eased is 1 - 0.125 = 0.875, so a
  // card growing from 1.0 is already at 1.0175. The cap on t keeps a late frame from overshooting.
  const double eased = 1 - std::pow(1 - t, 3);
  const double target = hovered_ ? kHoverScale : 1.0;
  scale_ = from_ + (target - from_) * eased;
  queue_draw();
  if (t >= 1.0) {
    // Set exactly, free of rounding, since on_draw() compares with 1.0 to skip the transform. The
    // id is cleared because returning false removes the callback, and the next animateTo() must
    // register a new one.
    scale_ = target;
    tickId_ = 0;
    return false;
  }
  return true;
}

ProductCard::ProductCard(ProviderContainer& container, ProductModel product)
    : HoverScale(true),
      container_(container),
      product_(std::move(product)),
      watches_(container, [this] { refresh(); }) {
  set_name("product-card " + product_.id);
  // The frame is added once and stays; build() only replaces what is inside it.
  add(frame_);
  build();
}

void ProductCard::update(ProductModel product) {
  // Only the id and updatedAt are compared, so a record with both unchanged is taken as the same
  // and the new copy is dropped.
  if (product.updatedAt == product_.updatedAt && product.id == product_.id) {
    return;  // the same record: nothing to redraw
  }
  product_ = std::move(product);
  build();
}

void ProductCard::build() {
  // Must come before the children are discarded: the base still points at the old edit button and
  // listens to it.
  keepClickable(nullptr);
  discardChildren(frame_);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->get_style_context()->add_class("pdv-product-card");
  image_ = Gtk::make_managed<ProductCardImage>(
      container_, ProductCardUtils::primaryImageUrl(product_), kImageWidth, kImageHeight);
  column->pack_start(*image_, Gtk::PACK_SHRINK);
  Gtk::Box* info = infoColumn(product_.name, product_.description, name_);
  // Left empty here; refresh() fills it, and does so again on each change without rebuilding the
  // rest of the card.
  priceArea_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  priceArea_->set_valign(Gtk::ALIGN_END);
  priceArea_->set_vexpand(true);
  info->pack_end(*priceArea_, Gtk::PACK_SHRINK);
  column->pack_start(*info, Gtk::PACK_EXPAND_WIDGET);
  frame_.add(*column);
  // The old button went with the frame's children, so the pointer is cleared even when no new
  // button follows.
  detail_ = nullptr;
  // A product that needs customizing opens the detail screen on any tap, so it gets no separate
  // button.
  if (!ProductCardUtils::needsCustomization(product_)) {
    detail_ = Gtk::make_managed<Gtk::Button>();
    detail_->set_name("detail-button");
    detail_->get_style_context()->add_class("pdv-detail-button");
    auto* pencil = Gtk::make_managed<Gtk::Image>();
    pencil->set_from_icon_name("document-edit-symbolic", Gtk::ICON_SIZE_BUTTON);
    pencil->set_pixel_size(18);
    detail_->set_image(*pencil);
    setIconTooltip(*detail_, "Personalizar");
    // Read among the other cards' buttons, it says which product it opens.
    setAccessibleName(*detail_, "Personalizar " + product_.name);
    detail_->set_halign(Gtk::ALIGN_END);
    detail_->set_valign(Gtk::ALIGN_END);
    detail_->set_margin_end(8);
    detail_->set_margin_bottom(8);
    detail_->set_size_request(32, 32);
    detail_->signal_clicked().connect([this] { openDetail(); });
    frame_.add_overlay(*detail_);
    keepClickable(detail_);
  }
  frame_.show_all();
  // The new content may have brought windows of its own above the card's input window. Then
  // refresh() comes last, as it writes into the picture and price area made above.
  restack();
  refresh();
}

// Runs at the end of build() and whenever a watched value changes. It reads everything again and
// makes the price labels anew, so a discount that goes away leaves nothing behind.
void ProductCard::refresh() {
  const std::string storeId = storeIdOf(watches_);
  const std::optional<std::string> orderType = orderTypeOf(watches_);
  std::optional<std::int64_t> discount;
  // A discount that cannot be read counts as none, and the card shows its plain price.
  try {
    discount = watches_.watch(productCardDiscountProvider(product_.id));
  } catch (const std::exception&) {
    discount.reset();
  }
  image_->setTag(orderType ? ProductRestriction::tagFor(product_, *orderType, storeId)
                           : std::nullopt);

  discardChildren(*priceArea_);
  // Their labels have just been discarded. Null also means "no discount" to the text getters used
  // for the accessible name below.
  strike_ = nullptr;
  badge_ = nullptr;
  const bool from = ProductCardUtils::startsAtPrice(product_, storeId);
  std::string priceClass = "pdv-price";
  std::string priceText = ProductCardUtils::formattedPrice(product_, storeId);
  if (discount) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    badge_ = editorLabel("-" + CurrencyUtils::formatPercentBps(*discount), {"pdv-discount-badge"});
    row->pack_start(*badge_, Gtk::PACK_SHRINK);
    strike_ = editorLabel("", {"body-small", "pdv-muted"});
    // The price goes in as markup for the strike, so it is escaped first. At this point priceText
    // still holds the full price; the discounted one replaces it only after this row is made.
    strike_->set_markup("<s>" + Glib::Markup::escape_text(priceText) + "</s>");
    strike_->set_ellipsize(Pango::ELLIPSIZE_END);
    row->pack_start(*strike_, Gtk::PACK_SHRINK);
    priceArea_->pack_start(*row, Gtk::PACK_SHRINK);
    priceClass = "pdv-price-discounted";
    priceText = ProductCardUtils::formattedDiscountedPrice(product_, storeId, *discount);
  }
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  if (from) {
    line->pack_start(*editorLabel("A partir de ", {"body-small", "pdv-muted"}), Gtk::PACK_SHRINK);
  }
  price_ = editorLabel(priceText, {priceClass.c_str()});
  price_->set_ellipsize(Pango::ELLIPSIZE_END);
  line->pack_start(*price_, Gtk::PACK_SHRINK);
  priceArea_->pack_start(*line, Gtk::PACK_SHRINK);
  priceArea_->show_all();
  // Comes after the labels are made, because the old price and the discount are read back from
  // them. The spoken price repeats the "A partir de " shown on the card.
  setTapName(*this, cardReading(product_.name, (from ? "A partir de " : "") + priceText,
                                strikePriceText(), discountBadgeText(), tag()));
  if (product_.description) {
    atk_object_set_description(gtk_widget_get_accessible(GTK_WIDGET(gobj())), product_.description->c_str());
  }
}

void ProductCard::tap() {
  if (ProductCardUtils::needsCustomization(product_)) {
    openDetail();
    return;
  }
  // Added at once; nothing is shown, whatever happens.
  try {
    DraftOrderNotifier& draft = activeOrderNotifier(container_);
    // The completion handler takes a copy of the name and not the card, since the card may be gone
    // or hold another product by then.
    const std::string name = product_.name;
    draft.addItem(product_).onComplete([name](TaskResult<void> result) {
      if (!result) {
        try {
          // Rethrown only to reach the message of the stored exception. This covers an add that
          // fails later, while the outer catch covers a throw before the task is under way.
          std::rethrow_exception(result.error());
        } catch (const std::exception& e) {
          createLogger("ProductsPage")->warn("Quick add of {} failed: {}", name, e.what());
        }
      }
    });
  } catch (const std::exception& e) {
    createLogger("ProductsPage")->warn("Quick add failed: {}", e.what());
  }
}

void ProductCard::openDetail() {
  std::set<std::string> allowed;
  for (const ProductVariation* variation : ProductRestriction::variationsFor(product_, "menu")) {
    allowed.insert(variation->id);
  }
  // Noted before the screen opens and takes the focus, so that the keyboard can return to the
  // button or to the card, whichever had it.
  const bool fromButton = detail_ != nullptr && holdsFocus(*detail_);
  auto opener = [this, fromButton]() -> Gtk::Widget* {
    // detail_ is looked up when the opener runs, not when it is made: a rebuild in the meantime
    // may have replaced the button or left the card without one.
    return fromButton && detail_ != nullptr ? static_cast<Gtk::Widget*>(detail_) : this;
  };
  addConfigured(&container_, alive_.guard(), opener,
                ProductDetailScreen::show(*this, container_, product_,
                                          {.allowedVariationIds = std::move(allowed)}))
      .detach();
}

std::string ProductCard::nameText() const {
  return name_ != nullptr ? std::string(name_->get_text()) : std::string();
}

std::string ProductCard::priceText() const {
  return price_ != nullptr ? std::string(price_->get_text()) : std::string();
}

std::optional<std::string> ProductCard::strikePriceText() const {
  // The label's text comes without the strike markup, so it fits a screen reader as it is.
  return strike_ != nullptr ? std::optional<std::string>(strike_->get_text()) : std::nullopt;
}

std::optional<std::string> ProductCard::discountBadgeText() const {
  return badge_ != nullptr ? std::optional<std::string>(badge_->get_text()) : std::nullopt;
}

ComboCard::ComboCard(ProviderContainer& container, ComboModel combo)
    : HoverScale(false),
      container_(container),
      combo_(std::move(combo)),
      watches_(container, [this] { refresh(); }) {
  set_name("combo-card " + combo_.id);
  build();
}

void ComboCard::update(ComboModel combo) {
  if (combo.updatedAt == combo_.updatedAt && combo.id == combo_.id) {
    return;
  }
  combo_ = std::move(combo);
  build();
}

void ComboCard::build() {
  // An event box holds a single child, so the old column has to leave before the new one is added.
  if (get_child() != nullptr) {
    remove();
  }
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->get_style_context()->add_class("pdv-product-card");
  image_ =
      Gtk::make_managed<ProductCardImage>(container_, ProductCardUtils::primaryImageUrl(combo_),
                                          ProductCard::kImageWidth, ProductCard::kImageHeight);
  column->pack_start(*image_, Gtk::PACK_SHRINK);
  // Needed only as infoColumn's output; nothing reads a combo's name back from its label.
  Gtk::Label* name = nullptr;
  Gtk::Box* info = infoColumn(combo_.name, combo_.description, name);
  price_ = editorLabel("", {"pdv-price"});
  price_->set_valign(Gtk::ALIGN_END);
  price_->set_vexpand(true);
  info->pack_end(*price_, Gtk::PACK_SHRINK);
  column->pack_start(*info, Gtk::PACK_EXPAND_WIDGET);
  add(*column);
  column->show_all();
  restack();
  refresh();
}

void ComboCard::refresh() {
  const std::string storeId = storeIdOf(watches_);
  const std::optional<std::string> orderType = orderTypeOf(watches_);
  image_->setTag(orderType ? ProductRestriction::comboTagFor(combo_, *orderType) : std::nullopt);
  // The label is kept and only its text changes, unlike a product's price area. A combo with no
  // price for the store shows a formatted zero.
  price_->set_text(CurrencyUtils::format(comboPriceFor(combo_, storeId).value_or(0)));
  // Follows set_text, because the spoken price is read back from the label.
  setTapName(*this, cardReading(combo_.name, price_->get_text(), std::nullopt, std::nullopt, tag()));
  if (combo_.description) {
    atk_object_set_description(gtk_widget_get_accessible(GTK_WIDGET(gobj())), combo_.description->c_str());
  }
}

void ComboCard::tap() {
  // A combo has no quick add: each tap opens its screen. With no edit button either, the focus
  // returns to the card itself, provided the guard still holds.
  addConfigured(&container_, alive_.guard(), [this]() -> Gtk::Widget* { return this; },
                ComboScreen::show(*this, container_, combo_))
      .detach();
}

std::string ComboCard::priceText() const {
  return price_ != nullptr ? std::string(price_->get_text()) : std::string();
}

}  // namespace pdv
