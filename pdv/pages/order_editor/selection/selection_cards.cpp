/*
 * Builds the widgets with which the order editor shows and picks a customer, freight or courier.
 * The summary cards share one base that lays out icon, caption and value and handles the tap; the
 * subclass then fills the details box and adds a remove button or a chevron. The list rows work
 * alike on top of a button: the base sets selection and tap, the subclass packs its content into
 * the row. Contents are set while constructing, so a card or row shows the data it was built from,
 * and taps leave through the callbacks passed in.
 */
#include "pdv/pages/order_editor/selection/selection_cards.h"

#include "core/utils/currency_utils.h"
#include "pdv/editor/customer_selection_rules.h"
#include "pdv/input/phone_display.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/accessible_state.h"
#include "ui/widgets/tap_area.h"
#include "ui/widgets/widget_walk.h"

namespace pdv {

namespace {

Gtk::Image* selectionIcon(const std::string& name, int size) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  // The pixel size set next overrides this icon size, so `size` alone decides how large the icon
  // is drawn.
  image->set_from_icon_name(name, Gtk::ICON_SIZE_BUTTON);
  image->set_pixel_size(size);
  return image;
}

Gtk::Label* selectionLabel(const std::string& text, std::initializer_list<const char*> classes,
                           bool ellipsize = true) {
  Gtk::Label* label = editorLabel(text, classes);
  if (ellipsize) {
    // An ellipsized label may shrink below the width of its text, so a long name or address is cut
    // with dots instead of widening the panel.
    label->set_ellipsize(Pango::ELLIPSIZE_END);
    label->set_lines(1);
  }
  return label;
}

// A small icon and a text in one line.
Gtk::Box* selectionIconLine(const std::string& iconName, Gtk::Label& label,
                   std::initializer_list<const char*> classes) {
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  Gtk::Image* icon = selectionIcon(iconName, 12);
  // The classes go to the icon alone; the label arrives already styled by its caller.
  for (const char* cssClass : classes) {
    icon->get_style_context()->add_class(cssClass);
  }
  line->pack_start(*icon, Gtk::PACK_SHRINK);
  line->pack_start(label, Gtk::PACK_EXPAND_WIDGET);
  return line;
}

// Absent and empty text count the same, so a stored "" doesn't produce a blank line or a lone
// icon.
bool selectionNonEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

// --- Summary cards ---------------------------------------------------------------

SummaryCard::SummaryCard(const std::string& caption, const std::string& iconName, bool filledTile,
                         const std::string& value, bool prompt, std::function<void()> onTap)
    : onTap_(std::move(onTap)) {
  get_style_context()->add_class("pdv-summary-card");
  tile_.get_style_context()->add_class("pdv-summary-tile");
  // The tile carries one of the two classes: "filled" once something is chosen, "light" while the
  // card still prompts for a choice.
  tile_.get_style_context()->add_class(filledTile ? "filled" : "light");
  Gtk::Image* icon = selectionIcon(iconName, 20);
  icon->set_size_request(40, 40);
  tile_.pack_start(*icon, Gtk::PACK_SHRINK);
  tile_.set_valign(Gtk::ALIGN_CENTER);
  row_.pack_start(tile_, Gtk::PACK_SHRINK);

  caption_.set_text(caption);
  caption_.set_xalign(0);
  caption_.get_style_context()->add_class("pdv-summary-caption");
  value_.set_text(value);
  value_.set_xalign(0);
  value_.set_ellipsize(Pango::ELLIPSIZE_END);
  value_.set_lines(1);
  value_.get_style_context()->add_class("pdv-summary-value");
  if (prompt) {
    value_.get_style_context()->add_class("prompt");
  }
  text_.pack_start(caption_, Gtk::PACK_SHRINK);
  text_.pack_start(value_, Gtk::PACK_SHRINK);
  // Packed while still empty: the subclass constructor runs after this one and adds its lines
  // here, below the value.
  text_.pack_start(details_, Gtk::PACK_SHRINK);
  text_.set_valign(Gtk::ALIGN_CENTER);
  row_.pack_start(text_, Gtk::PACK_EXPAND_WIDGET);
  add(row_);
  set_hexpand(true);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
  signal_button_release_event().connect([this](GdkEventButton* event) {
    // Other mouse buttons are passed on unhandled. A left release is consumed even when the card
    // has no tap callback, since tap() then does nothing.
    if (event->button != 1) {
      return false;
    }
    tap();
    return true;
  });
  if (onTap_) {
    // The keyboard stops on the card, then on its buttons; read as what it
    // shows once the subclass has filled in its lines.
    makeTapFocusable(*this, [this] { tap(); }, 12);
    // The name is computed when the card is mapped and not here, because at this point the details
    // box has no lines yet and only caption and value would be read.
    signal_map().connect([this] { setAccessibleName(*this, reading()); });
  }
  show_all();
}

std::string SummaryCard::reading() const {
  // Joins the caption and value with the visible, non-empty labels of the details box. A customer
  // "Ana" without phone or address, on an order that requires one, reads "Cliente: Ana, Selecione
  // um endereço".
  std::string text = caption_.get_text() + ": " + value_.get_text();
  walkWidgets(const_cast<Gtk::Box&>(details_), [&text](Gtk::Widget& widget) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) {
      if (label->get_visible() && !label->get_text().empty()) {
        text += ", " + label->get_text();
      }
      return WidgetWalk::skipBelow;
    }
    // Only boxes are entered, so icons and the route button add nothing to the reading. The
    // const_cast is there for the walker's signature; the walk itself changes no widget.
    return dynamic_cast<Gtk::Box*>(&widget) != nullptr ? WidgetWalk::descend
                                                       : WidgetWalk::skipBelow;
  });
  return text;
}

void SummaryCard::tap() {
  if (onTap_) {
    onTap_();
  }
}

void SummaryCard::setRemove(const std::string& tooltip, std::function<void()> onRemove) {
  // Meant to be called once per card: each call packs a further button and `remove_` keeps the
  // last one.
  remove_ = editorIconButton("window-close-symbolic", tooltip, 16);
  remove_->set_valign(Gtk::ALIGN_CENTER);
  remove_->signal_clicked().connect([fn = std::move(onRemove)] {
    if (fn) {
      fn();
    }
  });
  row_.pack_end(*remove_, Gtk::PACK_SHRINK);
  // The base constructor has already run its show_all(), so a button added afterwards must be
  // shown here; CourierCard relies on this, as it doesn't call show_all() again.
  remove_->show_all();
}

void SummaryCard::setChevron() {
  Gtk::Image* chevron = selectionIcon("go-next-symbolic", 16);
  chevron->set_valign(Gtk::ALIGN_CENTER);
  row_.pack_end(*chevron, Gtk::PACK_SHRINK);
  // Shown by itself, because the cards that use a chevron return from their constructor right
  // after adding it.
  chevron->show();
}

CustomerCard::CustomerCard(CustomerCardOptions options)
    : SummaryCard("Cliente", selectionNonEmpty(options.name) ? "avatar-default-symbolic"
                                                    : "contact-new-symbolic",
                  selectionNonEmpty(options.name),
                  selectionNonEmpty(options.name)
                      ? *options.name
                      : std::string(options.required ? "Selecionar cliente *" : "Selecionar cliente"),
                  !selectionNonEmpty(options.name), options.onTap),
      filled_(selectionNonEmpty(options.name)) {
  // The base was given copies out of `options`, nothing was moved, so the body can still read each
  // field. A name that is absent or empty makes the card a prompt: with name "" and `required` set
  // it shows "Selecionar cliente *".
  set_name("customer-card");
  // An unfilled card ends here, so a phone, address or remove callback passed along without a name
  // has no effect.
  if (!filled_) {
    setChevron();
    return;
  }
  if (selectionNonEmpty(options.phone)) {
    auto* phone = selectionLabel(displayPhone(*options.phone), {"pdv-summary-small"});
    details_.pack_start(*selectionIconLine("call-start-symbolic", *phone, {"pdv-summary-small"}),
                        Gtk::PACK_SHRINK);
  }
  if (options.address) {
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    address_ = selectionLabel(options.address->formatted(), {"pdv-summary-small", "primary"});
    line->pack_start(*selectionIconLine("mark-location-symbolic", *address_, {"pdv-summary-small"}),
                     Gtk::PACK_EXPAND_WIDGET);
    if (options.openRoute) {
      route_ = editorIconButton("find-location-symbolic", "Abrir rota no mapa", 14);
      // The route address is worked out once, while building. Without one the button stays visible
      // but insensitive, and the click handler checks again before opening. Both the opener and
      // the address are captured by value, as `options` ends with the constructor.
      const std::optional<std::string> uri = customerRouteUri(options.mapBase, *options.address);
      RouteOpener open = options.openRoute;
      route_->set_sensitive(uri.has_value());
      route_->signal_clicked().connect([open, uri] {
        if (uri) {
          open(*uri);
        }
      });
      line->pack_start(*route_, Gtk::PACK_SHRINK);
    }
    details_.pack_start(*line, Gtk::PACK_SHRINK);
    if (selectionNonEmpty(options.address->reference)) {
      reference_ = selectionLabel("Ref.: " + *options.address->reference, {"pdv-summary-small"});
      details_.pack_start(*reference_, Gtk::PACK_SHRINK);
    }
  } else if (options.requiresAddress) {
    // Reached only when there is no address at all, so the warning and the address line never
    // appear together.
    warning_ = selectionLabel("Selecione um endereço", {"pdv-summary-small", "error"});
    details_.pack_start(*selectionIconLine("dialog-warning-symbolic", *warning_, {"pdv-pick-error"}),
                        Gtk::PACK_SHRINK);
  }
  if (options.onRemove) {
    setRemove("Remover cliente", options.onRemove);
  }
  // Shows the lines added to the details box since the base constructor's own show_all().
  show_all();
}

FreightCard::FreightCard(std::optional<std::string> name, std::int64_t priceCents,
                         std::function<void()> onTap, std::function<void()> onRemove)
    : SummaryCard("Frete", "package-x-generic-symbolic", name.has_value(),
                  name ? *name : std::string("Selecionar frete *"), !name.has_value(),
                  std::move(onTap)),
      filled_(name.has_value()) {
  set_name("freight-card");
  // The freight counts as chosen when a name is present, whatever its text. Without a name the
  // price and the remove callback are ignored.
  if (!filled_) {
    setChevron();
    return;
  }
  // The price is shown whatever its amount, so a freight of 0 cents gets its pill too.
  price_ = Gtk::make_managed<Gtk::Label>(CurrencyUtils::format(priceCents));
  price_->get_style_context()->add_class("pdv-price-pill");
  // Aligned to the start so that the pill is as wide as its text; by default it would stretch over
  // the width of the column.
  price_->set_halign(Gtk::ALIGN_START);
  details_.pack_start(*price_, Gtk::PACK_SHRINK);
  if (onRemove) {
    setRemove("Remover frete", std::move(onRemove));
  }
  show_all();
}

CourierCard::CourierCard(std::optional<std::string> courierName, std::function<void()> onTap,
                         std::function<void()> onRemove)
    : SummaryCard("Entregador", "system-users-symbolic", courierName.has_value(),
                  courierName ? *courierName : std::string("Selecionar entregador"),
                  !courierName.has_value(), std::move(onTap)),
      filled_(courierName.has_value()) {
  set_name("courier-card");
  // The prompt has no asterisk here, unlike the freight's. An empty card gets a chevron and no
  // remove button, even when a remove callback was passed.
  if (!filled_) {
    setChevron();
    return;
  }
  if (onRemove) {
    setRemove("Remover entregador", std::move(onRemove));
  }
}

// --- Panel pieces -----------------------------------------------------------------

Gtk::Widget* pickAvatar(const std::string& letter, const std::string& iconName, bool selected) {
  auto* avatar = Gtk::make_managed<Gtk::Box>();
  avatar->get_style_context()->add_class("pdv-pick-avatar");
  if (selected) {
    avatar->get_style_context()->add_class("selected");
  }
  avatar->set_valign(Gtk::ALIGN_CENTER);
  // An icon name wins over the letter. Either child asks for the same 40 by 40 pixels, so the
  // names beside the avatars line up in a list that mixes both.
  if (!iconName.empty()) {
    Gtk::Image* icon = selectionIcon(iconName, 18);
    icon->set_size_request(40, 40);
    avatar->pack_start(*icon, Gtk::PACK_SHRINK);
  } else {
    auto* label = Gtk::make_managed<Gtk::Label>(letter);
    label->set_size_request(40, 40);
    avatar->pack_start(*label, Gtk::PACK_SHRINK);
  }
  return avatar;
}

PickRow::PickRow(bool selected, std::function<void()> onTap) : selected_(selected) {
  get_style_context()->add_class("pdv-pick-row");
  if (selected) {
    get_style_context()->add_class("selected");
  }
  set_relief(Gtk::RELIEF_NONE);
  // The "selected" class is only visible; this gives the same state to assistive technology.
  setAccessibleSelected(*this, selected);
  // The row goes in empty. Subclasses pack their content into it and end with show_all(), since
  // nothing is shown here.
  add(row_);
  signal_clicked().connect([fn = std::move(onTap)] {
    // Calling an empty std::function throws, so a row built without a callback must simply ignore
    // the click.
    if (fn) {
      fn();
    }
  });
}

CustomerListTile::CustomerListTile(const CustomerModel& customer, bool selected,
                                   std::function<void()> onTap)
    : PickRow(selected, std::move(onTap)), id_(customer.id), letter_(avatarLetter(customer.name)) {
  // The width is left to the list and the height is at least 64 pixels, so customers with and
  // without a phone get rows of the same minimum height.
  set_size_request(-1, 64);
  row_.pack_start(*pickAvatar(letter_, "", selected), Gtk::PACK_SHRINK);
  // Read by the customer, not by the avatar's letter.
  std::string reading = customer.name;
  if (selectionNonEmpty(customer.phone)) {
    reading += ", " + displayPhone(*customer.phone);
  }
  setAccessibleName(*this, reading);
  auto* text = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  text->set_valign(Gtk::ALIGN_CENTER);
  text->pack_start(*selectionLabel(customer.name, {"pdv-pick-name"}), Gtk::PACK_SHRINK);
  if (selectionNonEmpty(customer.phone)) {
    text->pack_start(*selectionLabel(displayPhone(*customer.phone), {"pdv-pick-sub"}), Gtk::PACK_SHRINK);
  }
  row_.pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  // The pill appears from the second address on: with one address `count_` stays unset and no pill
  // is packed, with three it holds "3".
  if (customer.addresses.size() > 1) {
    count_ = std::to_string(customer.addresses.size());
    auto* pill = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 2);
    pill->get_style_context()->add_class("pdv-count-pill");
    pill->set_valign(Gtk::ALIGN_CENTER);
    pill->pack_start(*selectionIcon("mark-location-symbolic", 12), Gtk::PACK_SHRINK);
    pill->pack_start(*Gtk::make_managed<Gtk::Label>(*count_), Gtk::PACK_SHRINK);
    row_.pack_end(*pill, Gtk::PACK_SHRINK);
  }
  show_all();
}

CustomerInfoHeader::CustomerInfoHeader(const CustomerModel& customer, std::function<void()> onEdit,
                                       std::function<void()> onClear)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12) {
  get_style_context()->add_class("pdv-pick-header");
  pack_start(*pickAvatar("", "avatar-default-symbolic", true), Gtk::PACK_SHRINK);
  auto* text = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  text->set_valign(Gtk::ALIGN_CENTER);
  text->pack_start(*selectionLabel(customer.name, {"pdv-pick-name", "title-small"}),
                   Gtk::PACK_SHRINK);
  // Phone and email each get a line only when there is text, so the header is one to three lines
  // high.
  if (selectionNonEmpty(customer.phone)) {
    text->pack_start(*selectionIconLine("call-start-symbolic",
                               *selectionLabel(displayPhone(*customer.phone), {"pdv-pick-sub"}), {}),
                     Gtk::PACK_SHRINK);
  }
  if (selectionNonEmpty(customer.email)) {
    text->pack_start(*selectionIconLine("mail-unread-symbolic",
                               *selectionLabel(*customer.email, {"pdv-pick-sub"}), {}),
                     Gtk::PACK_SHRINK);
  }
  // The text column takes the spare width, which pushes the edit and clear buttons packed after it
  // to the far end.
  pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  edit_ = editorIconButton("document-edit-symbolic", "Editar", 16);
  edit_->set_valign(Gtk::ALIGN_CENTER);
  edit_->signal_clicked().connect([fn = std::move(onEdit)] {
    if (fn) {
      fn();
    }
  });
  clear_ = editorIconButton("window-close-symbolic", "Limpar selecao", 16);
  clear_->set_valign(Gtk::ALIGN_CENTER);
  clear_->signal_clicked().connect([fn = std::move(onClear)] {
    if (fn) {
      fn();
    }
  });
  pack_start(*edit_, Gtk::PACK_SHRINK);
  pack_start(*clear_, Gtk::PACK_SHRINK);
  show_all();
}

SelectableAddressCard::SelectableAddressCard(const CustomerAddress& address, bool selected,
                                             std::function<void()> onSelect,
                                             std::function<void()> onEdit)
    : id_(address.id), selected_(selected), onSelect_(std::move(onSelect)) {
  get_style_context()->add_class("pdv-pick-row");
  get_style_context()->add_class("pdv-pick-address");
  if (selected) {
    get_style_context()->add_class("selected");
  }
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  // `onSelect` was moved into the member, so from here on only `onSelect_` may be tested. Without
  // a callback the card just displays the address: no marker, no keyboard focus and no radio role,
  // though the edit button remains.
  if (onSelect_) {
    auto* marker = Gtk::make_managed<Gtk::Box>();
    marker->get_style_context()->add_class("pdv-pick-marker");
    marker->set_valign(Gtk::ALIGN_CENTER);
    // The marker box is packed for unselected cards too and merely stays empty, leaving the ring
    // to the style sheet; the check mark is added for the chosen address.
    if (selected) {
      marker->get_style_context()->add_class("selected");
      Gtk::Image* check = selectionIcon("object-select-symbolic", 14);
      check->set_size_request(22, 22);
      marker->pack_start(*check, Gtk::PACK_SHRINK);
    }
    row->pack_start(*marker, Gtk::PACK_SHRINK);
  }
  Gtk::Image* pin = selectionIcon("mark-location-symbolic", 18);
  pin->get_style_context()->add_class("pdv-summary-small");
  pin->get_style_context()->add_class("primary");
  pin->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*pin, Gtk::PACK_SHRINK);
  auto* text = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  Gtk::Label* line = editorLabel(address.formatted(), {"pdv-pick-name"});
  // The address wraps instead of being cut, so that two addresses differing only near the end can
  // still be told apart. Complement and reference below stay on one line.
  line->set_line_wrap(true);
  text->pack_start(*line, Gtk::PACK_SHRINK);
  if (selectionNonEmpty(address.complement)) {
    text->pack_start(*selectionLabel(*address.complement, {"pdv-pick-sub"}), Gtk::PACK_SHRINK);
  }
  if (selectionNonEmpty(address.reference)) {
    text->pack_start(*selectionLabel("Ref.: " + *address.reference, {"pdv-pick-sub"}),
                     Gtk::PACK_SHRINK);
  }
  row->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  edit_ = editorIconButton("document-edit-symbolic", "Editar endereço", 16);
  edit_->set_valign(Gtk::ALIGN_CENTER);
  // Editing has its own callback and doesn't select the address; the button is there on every
  // card, selected or not.
  edit_->signal_clicked().connect([fn = std::move(onEdit)] {
    if (fn) {
      fn();
    }
  });
  row->pack_start(*edit_, Gtk::PACK_SHRINK);
  add(*row);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
  signal_button_release_event().connect([this](GdkEventButton* event) {
    if (event->button != 1) {
      return false;
    }
    tap();
    return true;
  });
  if (onSelect_) {
    // One address of the customer is the order's: read as the options of
    // one choice.
    makeTapFocusable(*this, [this] { tap(); }, 8);
    setAccessibleRole(*this, ATK_ROLE_RADIO_BUTTON);
    // The state is set once, from the value the card was built with. A tap only reports the
    // choice, so showing another selection takes newly built cards.
    setAccessibleChecked(*this, selected_);
    setAccessibleName(*this, address.formatted());
  }
  show_all();
}

void SelectableAddressCard::tap() {
  if (onSelect_) {
    onSelect_();
  }
}

FreightListTile::FreightListTile(const FreightModel& freight, bool selected,
                                 std::function<void()> onTap)
    : PickRow(selected, std::move(onTap)), id_(freight.id) {
  Gtk::Image* icon = selectionIcon("package-x-generic-symbolic", 22);
  icon->get_style_context()->add_class("pdv-summary-small");
  // The "primary" class is left off a selected row, where the row's own "selected" style applies.
  if (!selected) {
    icon->get_style_context()->add_class("primary");
  }
  row_.pack_start(*icon, Gtk::PACK_SHRINK);
  auto* text = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  text->set_valign(Gtk::ALIGN_CENTER);
  text->pack_start(*selectionLabel(freight.name, {"pdv-pick-name"}), Gtk::PACK_SHRINK);
  setAccessibleName(*this, freight.name);
  if (const std::optional<std::string> subtitle = freightListSubtitle(freight)) {
    // Replaces the plain name set above when the freight has a subtitle, so that both visible
    // lines are read out.
    setAccessibleName(*this, freight.name + ", " + *subtitle);
    Gtk::Label* sub = selectionLabel(*subtitle, {"pdv-pick-sub"});
    if (selected) {
      sub->get_style_context()->add_class("selected");
    }
    text->pack_start(*sub, Gtk::PACK_SHRINK);
  }
  row_.pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  // The check mark is packed from the end and stays at the right edge, however long the name is.
  if (selected) {
    row_.pack_end(*selectionIcon("emblem-ok-symbolic", 18), Gtk::PACK_SHRINK);
  }
  show_all();
}

FreightInfoHeader::FreightInfoHeader(const FreightModel& freight, std::function<void()> onClear)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12) {
  get_style_context()->add_class("pdv-pick-header");
  auto* tile = Gtk::make_managed<Gtk::Box>();
  tile->get_style_context()->add_class("pdv-summary-tile");
  // This header stands for a freight already picked, so its tile is always the filled one, as on a
  // summary card with a value.
  tile->get_style_context()->add_class("filled");
  Gtk::Image* icon = selectionIcon("package-x-generic-symbolic", 20);
  icon->set_size_request(40, 40);
  tile->pack_start(*icon, Gtk::PACK_SHRINK);
  tile->set_valign(Gtk::ALIGN_CENTER);
  pack_start(*tile, Gtk::PACK_SHRINK);
  Gtk::Label* name = selectionLabel(freight.name, {"pdv-pick-name", "title-small"});
  name->set_valign(Gtk::ALIGN_CENTER);
  // The name expands over the free width and is cut with dots, so the clear button keeps its place
  // beside a long name.
  pack_start(*name, Gtk::PACK_EXPAND_WIDGET);
  clear_ = editorIconButton("window-close-symbolic", "Limpar selecao", 16);
  clear_->set_valign(Gtk::ALIGN_CENTER);
  clear_->signal_clicked().connect([fn = std::move(onClear)] {
    if (fn) {
      fn();
    }
  });
  pack_start(*clear_, Gtk::PACK_SHRINK);
  show_all();
}

FreightPricePanel::FreightPricePanel(const FreightPriceCalculation& calculation)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12) {
  set_name("freight-price-panel");
  get_style_context()->add_class("pdv-price-panel");
  // These starting values are the look of `unavailable`, whose case changes nothing. Fallback
  // replaces only the class and keeps the information icon, while the two address problems share
  // the "problem" class and the warning icon.
  const char* kind = "unavailable";
  const char* iconName = "dialog-information-symbolic";
  // There is no default branch, so a compiler that warns about unhandled enumerators points here
  // when a status is added.
  switch (calculation.status) {
    case FreightPriceStatus::available:
      kind = "available";
      iconName = "emblem-ok-symbolic";
      break;
    case FreightPriceStatus::usedStandardFallback:
      kind = "fallback";
      break;
    case FreightPriceStatus::noPlaceMatch:
    case FreightPriceStatus::needsAddress:
      kind = "problem";
      iconName = "dialog-warning-symbolic";
      break;
    case FreightPriceStatus::unavailable:
      break;
  }
  get_style_context()->add_class(kind);
  Gtk::Image* icon = selectionIcon(iconName, 24);
  icon->set_valign(Gtk::ALIGN_START);
  pack_start(*icon, Gtk::PACK_SHRINK);
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  // Wording is decided outside the widget, which only lays it out. `texts_` gathers the same
  // strings in display order: the price first when there is one, then the lines. With a price and
  // two lines it holds three entries, without a price just the two.
  const FreightPricePanelText text = freightPricePanelText(calculation);
  if (text.price) {
    content->pack_start(*editorLabel(*text.price, {"pdv-price-amount"}), Gtk::PACK_SHRINK);
    texts_.push_back(*text.price);
  }
  for (const std::string& line : text.lines) {
    Gtk::Label* label = editorLabel(line, {"pdv-price-note"});
    // Notes may be whole sentences, so they wrap in the narrow panel and the box grows downwards.
    label->set_line_wrap(true);
    content->pack_start(*label, Gtk::PACK_SHRINK);
    texts_.push_back(line);
  }
  pack_start(*content, Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

CourierPickRow::CourierPickRow(const std::string& name, bool selected, std::function<void()> onTap,
                               std::optional<std::string> iconName)
    : PickRow(selected, std::move(onTap)), name_(name), letter_(avatarLetter(name)) {
  set_size_request(-1, 64);
  // Without an icon name the empty string makes pickAvatar fall back to the first-built letter, so
  // `iconName` suits a row that shouldn't show one.
  row_.pack_start(*pickAvatar(letter_, iconName.value_or(""), selected), Gtk::PACK_SHRINK);
  Gtk::Label* label = selectionLabel(name, {"pdv-pick-name"});
  label->set_valign(Gtk::ALIGN_CENTER);
  row_.pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
  // The check mark joins the "selected" style that the base has already applied, so the choice
  // doesn't hang on colour alone.
  if (selected) {
    Gtk::Image* check = selectionIcon("emblem-ok-symbolic", 20);
    check->get_style_context()->add_class("pdv-summary-small");
    check->get_style_context()->add_class("primary");
    row_.pack_end(*check, Gtk::PACK_SHRINK);
  }
  show_all();
}

}  // namespace pdv
