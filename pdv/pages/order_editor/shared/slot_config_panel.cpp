/*
 * Opens a side panel over the order editor, and supplies the widgets shown in it: headers, a
 * scaffold, slot tiles and a product picker dialog. openSlotConfigPanel finds the overlay host,
 * lets the caller's builder fill a sliding panel, shows it as a layer, and returns a task that
 * yields the closing value. A picture of the host is taken before the layer goes in, blurred in
 * the background and painted behind the panel once ready. closeSlotConfigPanel ends the panel from
 * a widget inside it, and the host hands the value on after the slide out. The picker follows the
 * same pattern as a dialog, with its result unpacked by a coroutine.
 */
#include "pdv/pages/order_editor/shared/slot_config_panel.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/async/background.h"
#include "core/logging/logger.h"
#include "pdv/editor/backdrop_blur.h"
#include "pdv/editor/cart_rules.h"
#include "pdv/editor/catalog_listing.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/pages/order_editor/widgets/cart_cards.h"
#include "pdv/shell/drawer_slide.h"
#include "ui/theme/theme_mode.h"
#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/status_badge.h"
#include "ui/widgets/widget_disposal.h"

namespace pdv {

namespace {

// The blurred picture of what lay behind a panel when it opened, painted
// under the barrier's own dimming. It belongs to the barrier's draw handler
// and dies with it; the blur finishing later finds nothing to paint into.
struct BackdropPicture {
  // Null until the blur has finished; the draw handler tests it and paints nothing before then, so
  // the barrier first shows with its dimming alone.
  Cairo::RefPtr<Cairo::ImageSurface> image;
  // The blur task is started with a guard taken from this token, so the token sits in the same
  // object that the draw handler keeps alive.
  AliveToken alive;
};

// Runs as the background task's body. It takes the pixels by value, so the work is done on a
// buffer of its own, in place, and that buffer is handed back with its size and row layout
// unchanged.
std::vector<std::uint8_t> blurred(std::vector<std::uint8_t> pixels, int width, int height,
                                  int stride) {
  blurPixels(pixels, width, height, stride, kSlotPanelBlurSigma);
  return pixels;
}

// What the host shows, taken before the panel's layer is added (drawing
// the host afterwards would draw a layer that has no allocation yet).
struct BackdropSnapshot {
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;
  int stride = 0;
};

// Draws the host into an off-screen surface and copies the bytes out. Returns nothing when the
// host is unrealized or has no real size, and the panel then opens without a blurred backdrop.
std::optional<BackdropSnapshot> snapshotHost(OverlayHost& host) {
  if (!host.get_realized()) {
    return std::nullopt;
  }
  // The panel opens from an event handler, before the frame's layout: a
  // change since the last frame (a label retexted by the press, a list
  // refreshed under the pointer) leaves widgets awaiting their size, which
  // the toolkit refuses to draw. Lay the window out first, as the frame
  // clock does before it paints.
  if (GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(host.gobj()));
      gtk_widget_is_toplevel(top) && GTK_IS_CONTAINER(top)) {
    // Reached only when the host sits in a real toplevel: gtk_widget_get_toplevel returns the
    // topmost ancestor even if that is not a window, hence the test above.
    gtk_container_check_resize(GTK_CONTAINER(top));
  }
  const int width = host.get_allocated_width();
  const int height = host.get_allocated_height();
  // GTK reports a 1 by 1 allocation for a widget that has not been laid out, so such a size means
  // there is nothing to draw yet.
  if (width <= 1 || height <= 1) {
    return std::nullopt;
  }
  auto snapshot = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, width, height);
  {
    // The inner scope ends the drawing context before the surface is flushed and its bytes are
    // read.
    auto cr = Cairo::Context::create(snapshot);
    gtk_widget_draw(GTK_WIDGET(host.gobj()), cr->cobj());
  }
  snapshot->flush();
  const int stride = snapshot->get_stride();
  const unsigned char* data = snapshot->get_data();
  // The copy covers whole rows, padding included. An ARGB32 surface of 800 by 600 has a stride of
  // 3200 bytes, so 3200 * 600 = 1,920,000 bytes are copied. The vector no longer depends on the
  // surface, which ends with this function.
  return BackdropSnapshot{
      std::vector<std::uint8_t>(data, data + static_cast<std::ptrdiff_t>(stride) * height), width,
      height, stride};
}

// Connects the painting first and starts the blur second. The handler holds the shared pointer and
// the completion callback a weak one, so a pending blur does not prolong the picture's life after
// the barrier has gone.
void installBackdropBlur(BackdropSnapshot snapshot, Gtk::Widget& barrier) {
  const int width = snapshot.width;
  const int height = snapshot.height;
  const int stride = snapshot.stride;
  std::vector<std::uint8_t> pixels = std::move(snapshot.pixels);

  auto picture = std::make_shared<BackdropPicture>();
  // The trailing false connects this ahead of the barrier's default draw handler, and returning
  // false lets the emission go on to it. Together they put the picture below the dimming;
  // returning true would suppress the barrier's own drawing.
  barrier.signal_draw().connect(
      [picture](const Cairo::RefPtr<Cairo::Context>& cr) {
        if (picture->image) {
          cr->set_source(picture->image, 0, 0);
          cr->paint();
        }
        return false;  // the barrier's dimming goes on top
      },
      false);
  std::weak_ptr<BackdropPicture> weak = picture;
  Gtk::Widget* target = &barrier;
  runInBackground(picture->alive.guard(), &blurred, std::move(pixels), width, height, stride)
      .onComplete(
          [weak, target, width, height, stride](TaskResult<std::vector<std::uint8_t>> result) {
            // The lock also covers the raw `target` pointer: the picture is held by a handler on
            // that barrier, so `target` is used only after the lock succeeds. A failed blur
            // returns here too and leaves the plain dimming.
            auto picture = weak.lock();
            if (!picture || !result) {
              return;
            }
            auto image = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, width, height);
            // Cairo requires a flush before its pixels are written directly and mark_dirty
            // afterwards, otherwise it may go on using what it had cached.
            image->flush();
            // Rows are copied one at a time because source and target each advance by their own
            // stride; the shorter of the two bounds the copy, so neither row is overrun.
            const int rowBytes = std::min(stride, image->get_stride());
            for (int y = 0; y < height; ++y) {
              std::copy_n(result->data() + static_cast<std::ptrdiff_t>(y) * stride, rowBytes,
                          image->get_data() + static_cast<std::ptrdiff_t>(y) * image->get_stride());
            }
            image->mark_dirty();
            picture->image = image;
            target->queue_draw();
          });
}

}  // namespace

// The order of steps matters: build the content, take the snapshot, add the layer, attach the blur
// to the new barrier, then slide in. With no overlay host or an empty builder it logs a warning
// and returns a finished task holding an empty result, so a caller awaiting it is not left
// hanging.
Task<OverlayHost::Result> openSlotConfigPanel(Gtk::Widget& context, ProviderContainer& container,
                                              SlotPanelBuilder builder) {
  OverlayHost* host = OverlayHost::of(context);
  if (host == nullptr || !builder) {
    createLogger("SlotConfigPanel")->warn("No overlay host to open a side panel in");
    return ready(OverlayHost::Result{});
  }
  ensureEditorStyle(container);
  bool lowEnd = false;
  try {
    lowEnd = container.read(lowEndModeProvider);
  } catch (const std::exception&) {
    lowEnd = false;  // no preference store: the default look
  }

  auto* slide = Gtk::make_managed<DrawerSlide>(std::chrono::milliseconds(kSlotPanelTransitionMs));
  slide->set_halign(Gtk::ALIGN_END);
  slide->set_valign(Gtk::ALIGN_FILL);
  slide->set_vexpand(true);
  auto* panel = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  panel->set_name("slot-config-panel");
  const int hostWidth = host->get_allocated_width();
  // A host wider than 1 caps the panel at its own width, so a window narrower than
  // kSlotPanelMaxWidth gets a panel that still fits. A host not laid out yet gives no useful
  // width, and the maximum is used. The -1 leaves the height to the content.
  panel->set_size_request(
      hostWidth > 1 ? std::min(kSlotPanelMaxWidth, hostWidth) : kSlotPanelMaxWidth, -1);
  slide->add(*panel);
  // The builder runs while the panel is still outside the host, so it can't rely on finding the
  // host through the panel's ancestors. It may return null, and the panel then opens without
  // content packed here.
  if (Gtk::Widget* content = builder(*panel)) {
    content->set_vexpand(true);
    panel->pack_start(*content, Gtk::PACK_EXPAND_WIDGET);
  }

  DialogOptions options;
  // A press on the barrier leaves the panel open, while Escape closes it.
  options.barrierDismissible = false;
  options.escapeDismissible = true;
  // However it is closed, the panel slides out before it is removed and
  // the opener gets the value after that.
  options.beforeRemove = [slide](Gtk::Widget&, std::function<void()> removed) {
    // `removed` is passed on to the slide and not called here, since the layer has to stay in
    // place until the animation is over.
    slide->slideOut(std::move(removed));
  };
  // The snapshot is taken before the panel's layer exists.
  std::optional<BackdropSnapshot> backdrop;
  // Low-end mode skips both the drawing of the host and the background blur, leaving `backdrop`
  // empty for the check below.
  if (!lowEnd) {
    backdrop = snapshotHost(*host);
  }
  Task<OverlayHost::Result> result = host->showSidePanel(slide, std::move(options));
  if (Gtk::Widget* barrier = host->barrierOf(*slide)) {
    barrier->set_name("slot-panel-barrier");
    if (auto accessible = barrier->get_accessible()) {
      accessible->set_name("Fechar");
    }
    if (backdrop) {
      installBackdropBlur(std::move(*backdrop), *barrier);
    }
  }
  // The children have to be visible before the slide starts, as GTK 3 widgets are hidden until
  // shown.
  slide->show_all();
  slide->slideIn();
  return result;
}

// Finds the host from a widget inside the panel and lets it work out which layer to close. Outside
// a host this does nothing and `value` is dropped.
void closeSlotConfigPanel(Gtk::Widget& inside, OverlayHost::Result value) {
  if (OverlayHost* host = OverlayHost::of(inside)) {
    host->close(inside, std::move(value));
  }
}

// Keeps references to both parts for on_focus, so header and body have to live as long as the
// scaffold is in use. The header keeps its natural height and the body takes the rest.
SlotConfigScaffold::SlotConfigScaffold(Gtk::Widget& header, Gtk::Widget& body)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), header_(header), body_(body) {
  get_style_context()->add_class("pdv-slot-scaffold");
  set_hexpand(true);
  set_vexpand(true);
  pack_start(header, Gtk::PACK_SHRINK);
  body.set_vexpand(true);
  pack_start(body, Gtk::PACK_EXPAND_WIDGET);
}

// Tab and Shift+Tab go through the parts with the body listed before the header, the reverse of
// how they are packed, so the close button does not come ahead of the content. Arrow keys keep the
// box's default handling.
bool SlotConfigScaffold::on_focus(Gtk::DirectionType direction) {
  if (direction != Gtk::DIR_TAB_BACKWARD && direction != Gtk::DIR_TAB_FORWARD) {
    return Gtk::Box::on_focus(direction);
  }
  return focusThroughParts(*this, {&body_, &header_}, direction);
}

SelectionPanelHeader::SelectionPanelHeader(const std::string& title)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8) {
  get_style_context()->add_class("pdv-panel-header");
  title_ = editorLabel(title, {"title-large", "bold"});
  title_->set_ellipsize(Pango::ELLIPSIZE_END);
  title_->set_hexpand(true);
  pack_start(*title_, Gtk::PACK_EXPAND_WIDGET);
  close_ = editorIconButton("window-close-symbolic", "Fechar");
  // This header closes the panel it sits in by itself, passing no value, so it has to be placed
  // inside an overlay host to have an effect.
  close_->signal_clicked().connect([this] { closeSlotConfigPanel(*this); });
  pack_end(*close_, Gtk::PACK_SHRINK);
}

// Unlike SelectionPanelHeader, this one doesn't close anything by itself: the button only calls
// `onClose`, and with an empty callback a click does nothing.
SlotConfigHeader::SlotConfigHeader(const std::string& title, const std::string& subtitle,
                                   std::function<void()> onClose)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8) {
  get_style_context()->add_class("pdv-panel-header");
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  title_ = editorLabel(title, {"headline-small", "bold"});
  title_->set_ellipsize(Pango::ELLIPSIZE_END);
  subtitle_ = editorLabel(subtitle, {"body-medium", "pdv-muted"});
  subtitle_->set_line_wrap(true);
  // GTK applies the line limit only to a label that both wraps and ellipsizes, so the calls around
  // this one are needed for the cut after two lines.
  subtitle_->set_lines(2);
  subtitle_->set_ellipsize(Pango::ELLIPSIZE_END);
  texts->pack_start(*title_, Gtk::PACK_SHRINK);
  texts->pack_start(*subtitle_, Gtk::PACK_SHRINK);
  texts->set_hexpand(true);
  pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  close_ = editorIconButton("window-close-symbolic", "Fechar");
  close_->signal_clicked().connect([onClose = std::move(onClose)] {
    if (onClose) {
      onClose();
    }
  });
  close_->set_valign(Gtk::ALIGN_START);
  pack_end(*close_, Gtk::PACK_SHRINK);
}

// Picks the style from the detail's kind; items and complements are indented by 8 pixels to sit
// under their heading. A kind added to CartDetailKind needs a case here, because `label` starts as
// null and is used right after the switch.
Gtk::Label* cartDetailLabel(const CartDetail& detail) {
  Gtk::Label* label = nullptr;
  switch (detail.kind) {
    case CartDetailKind::each:
      label = editorLabel(detail.text, {"body-small", "bold", "pdv-cart-accent"});
      break;
    case CartDetailKind::groupName:
    case CartDetailKind::heading:
      label = editorLabel(detail.text, {"body-small", "semibold"});
      break;
    case CartDetailKind::groupItem:
    case CartDetailKind::complement:
      label = editorLabel(detail.text, {"body-small"});
      label->set_margin_start(8);
      break;
    case CartDetailKind::removed:
      label = editorLabel(detail.text, {"body-small", "italic", "fg-error"});
      break;
    case CartDetailKind::note:
      label = editorLabel(detail.text, {"body-small", "italic", "pdv-muted"});
      break;
    case CartDetailKind::question:
      label = editorLabel(detail.text, {"body-small"});
      break;
  }
  label->set_line_wrap(true);
  return label;
}

DividerSlotContent::DividerSlotContent(const OrderItem& item,
                                       const DividerSlotContentOptions& options)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8) {
  // The picture needs a container to be built with, so showPicture has no effect unless
  // `container` is set as well.
  if (options.showPicture && options.container != nullptr) {
    pack_start(*Gtk::make_managed<CartLinePicture>(*options.container, item), Gtk::PACK_SHRINK);
  }
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* title = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  if (options.leadingLabel) {
    auto* leading = editorLabel(*options.leadingLabel, {"body-small", "bold", "pdv-cart-accent"});
    leading->set_valign(Gtk::ALIGN_START);
    title->pack_start(*leading, Gtk::PACK_SHRINK);
  }
  auto* name = editorLabel(item.product.displayName(), {"title-small", "bold"});
  name->set_name("slot-name");
  name->set_lines(2);
  name->set_line_wrap(true);
  name->set_ellipsize(Pango::ELLIPSIZE_END);
  title->pack_start(*name, Gtk::PACK_SHRINK);
  column->pack_start(*title, Gtk::PACK_SHRINK);
  if (item.product.gridVariationName && !item.product.gridVariationName->empty()) {
    column->pack_start(
        *editorLabel(*item.product.gridVariationName, {"body-small", "pdv-cart-accent"}),
        Gtk::PACK_SHRINK);
  }
  // A divided item's own shares are listed once, apart from the slots.
  std::set<std::string> leftOut = options.leftOut;
  for (const OrderComplement& complement :
       item.complements.value_or(std::vector<OrderComplement>{})) {
    if (complement.isDividerShare) {
      leftOut.insert(complement.id);
    }
  }
  for (const CartDetail& detail : cartLineDetails(item, true, leftOut)) {
    column->pack_start(*cartDetailLabel(detail), Gtk::PACK_SHRINK);
  }
  pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
}

// Builds one of two layouts, fixed at construction: an empty slot gets a prompt and an add icon, a
// filled one its content and buttons. Nothing here switches between them later, so a slot whose
// item changes needs a new tile. `statusLabel` is shown on filled slots only.
OrderSlotTile::OrderSlotTile(int index, const std::optional<OrderItem>& item,
                             OrderSlotTileActions actions, std::optional<std::string> statusLabel)
    : filled_(item.has_value()), actions_(std::move(actions)) {
  auto* card = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  card->get_style_context()->add_class("pdv-slot-tile");
  // `index` counts from zero and the badge from one: index 0 shows "1".
  auto* badge = editorLabel(std::to_string(index + 1), {"pdv-slot-badge"});
  badge->set_xalign(0.5);
  badge->set_valign(filled_ ? Gtk::ALIGN_START : Gtk::ALIGN_CENTER);
  card->pack_start(*badge, Gtk::PACK_SHRINK);
  if (!filled_) {
    auto* text = editorLabel("Selecionar produto", {"title-small", "bold"});
    text->set_ellipsize(Pango::ELLIPSIZE_END);
    text->set_hexpand(true);
    text->set_valign(Gtk::ALIGN_CENTER);
    card->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
    auto* add = Gtk::make_managed<Gtk::Image>();
    add->set_from_icon_name("list-add-symbolic", Gtk::ICON_SIZE_BUTTON);
    add->get_style_context()->add_class("pdv-slot-pick");
    card->pack_end(*add, Gtk::PACK_SHRINK);
  } else {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    column->set_hexpand(true);
    column->pack_start(*Gtk::make_managed<DividerSlotContent>(*item), Gtk::PACK_SHRINK);
    if (statusLabel) {
      auto* status = Gtk::make_managed<StatusBadge>(*statusLabel, StatusBadgeVariant::warning);
      status->set_halign(Gtk::ALIGN_START);
      column->pack_start(*status, Gtk::PACK_SHRINK);
    }
    card->pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
    auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    buttons->set_valign(Gtk::ALIGN_START);
    // The edit button exists only when an edit action was given, so `edit_` is not assigned for
    // empty slots or without that action. The remove button is made for each filled slot and
    // checks its action at the click.
    if (actions_.edit) {
      edit_ = editorIconButton("document-edit-symbolic", "Editar");
      edit_->signal_clicked().connect([this] { actions_.edit(); });
      buttons->pack_start(*edit_, Gtk::PACK_SHRINK);
    }
    remove_ = editorIconButton("user-trash-symbolic", "Remover");
    remove_->signal_clicked().connect([this] {
      if (actions_.remove) {
        actions_.remove();
      }
    });
    buttons->pack_start(*remove_, Gtk::PACK_SHRINK);
    card->pack_end(*buttons, Gtk::PACK_SHRINK);
  }
  add(*card);
  // The tile has to ask for release events itself to receive them. Only the primary button counts
  // as a tap; for others the handler returns false and the event travels on.
  add_events(Gdk::BUTTON_RELEASE_MASK);
  signal_button_release_event().connect([this](GdkEventButton* event) {
    if (event->button != 1) {
      return false;
    }
    tap();
    return true;
  });
}

// An empty slot asks for a product and a filled one opens for editing. If the matching action is
// missing, the tap has no effect.
void OrderSlotTile::tap() {
  if (!filled_) {
    if (actions_.pick) {
      actions_.pick();
    }
  } else if (actions_.edit) {
    actions_.edit();
  }
}

// Resolves to the chosen product, or to nullopt when there is no host, when the dialog is closed
// without a value, or when the value is not a ProductModel. `context` and `container` are
// references and are used only ahead of the co_await.
Task<std::optional<ProductModel>> OrderProductPickerDialog::show(Gtk::Widget& context,
                                                                 ProviderContainer& container,
                                                                 std::vector<ProductModel> products,
                                                                 std::string emptyText) {
  OverlayHost* host = OverlayHost::of(context);
  if (host == nullptr) {
    co_return std::nullopt;
  }
  auto* dialog = Gtk::make_managed<OrderProductPickerDialog>(container, std::move(products),
                                                             std::move(emptyText));
  // The divider configurator opens it from its side panel.
  DialogOptions options;
  options.abovePanels = true;
  Task<OverlayHost::Result> shown = host->showDialog(dialog, options);
  // Focus can be taken only once the dialog has been added to the host's window, so this follows
  // showDialog.
  dialog->searchEntry().grab_focus();
  OverlayHost::Result value = co_await shown;
  if (!value || !value->has_value()) {
    co_return std::nullopt;
  }
  // The pointer form of any_cast gives null for another type instead of throwing. The type has to
  // match exactly what choose() stores.
  if (const ProductModel* chosen = std::any_cast<ProductModel>(&*value)) {
    co_return *chosen;
  }
  co_return std::nullopt;
}

OrderProductPickerDialog::OrderProductPickerDialog(ProviderContainer& container,
                                                   std::vector<ProductModel> products,
                                                   std::string emptyText)
    : DialogRoot(container), products_(std::move(products)), emptyText_(std::move(emptyText)) {
  ensureEditorStyle(container);
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  content->set_border_width(16);
  search_.set_placeholder_text("Buscar");
  search_.set_icon_from_icon_name("system-search-symbolic", Gtk::ENTRY_ICON_PRIMARY);
  search_.get_style_context()->add_class("pdv-search-field");
  search_.signal_changed().connect([this] { refresh(); });
  search_.signal_activate().connect([this] { submitSearch(); });
  content->pack_start(search_, Gtk::PACK_SHRINK);
  list_.set_selection_mode(Gtk::SELECTION_NONE);
  list_.set_activate_on_single_click(true);
  // A row's position doubles as the index into `listed_`. An index of -1 would become a huge
  // size_t here and be turned away by the range check in choose().
  list_.signal_row_activated().connect(
      [this](Gtk::ListBoxRow* row) { choose(static_cast<std::size_t>(row->get_index())); });
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(list_);
  scroller->set_min_content_height(360);
  empty_.set_text(emptyText_);
  empty_.get_style_context()->add_class("pdv-muted");
  body_.add(*scroller, "list");
  body_.add(empty_, "empty");
  content->pack_start(body_, Gtk::PACK_EXPAND_WIDGET);
  AppDialogOptions options;
  options.title = "Selecionar produto";
  options.content = content;
  options.maxWidth = 480;
  options.maxHeight = 560;
  setFrame(Gtk::make_managed<AppDialog>(options));
  // Fills the list for the empty search text; later calls come from the search field's changed
  // signal.
  refresh();
}

// Rebuilds the rows from the current search text. Rows are appended in the order of `listed_`, and
// choose() depends on the two staying in step. `listed_` holds pointers for entries of
// `products_`, so `products_` must not be changed while they are in use.
void OrderProductPickerDialog::refresh() {
  listed_ = filterPickerProducts(products_, search_.get_text().raw());
  discardChildren(list_);
  for (const ProductModel* product : listed_) {
    auto* label = editorLabel(product->name, {"body-large"});
    label->set_margin_top(10);
    label->set_margin_bottom(10);
    label->set_margin_start(8);
    label->set_ellipsize(Pango::ELLIPSIZE_END);
    list_.append(*label);
  }
  list_.show_all();
  body_.set_visible_child(listed_.empty() ? "empty" : "list");
}

std::vector<std::string> OrderProductPickerDialog::listedNames() const {
  std::vector<std::string> names;
  for (const ProductModel* product : listed_) {
    names.push_back(product->name);
  }
  return names;
}

void OrderProductPickerDialog::submitSearch() {
  // One match is the choice; among several the keyboard goes on in the
  // list, where Enter chooses the row it stands on.
  if (listed_.size() == 1) {
    choose(0);
    return;
  }
  if (Gtk::ListBoxRow* first = list_.get_row_at_index(0)) {
    first->grab_focus();
  }
}

void OrderProductPickerDialog::choose(std::size_t row) {
  if (row >= listed_.size()) {
    return;
  }
  // Stores a copy of the product, not the pointer, so the result stays valid after the dialog and
  // its `products_` are gone.
  closeWith(std::any(*listed_[row]));
}

}  // namespace pdv
