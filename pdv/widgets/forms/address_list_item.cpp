/*
 * Builds one address card from a CustomerAddress and two callbacks. The constructor does the whole
 * job: it copies the texts into labels, fills a popover menu with the two buttons and wires each
 * to its callback. The address is not kept, so a changed address needs a new card.
 */
#include "pdv/widgets/forms/address_list_item.h"

#include "ui/widgets/accessible_name.h"

namespace pdv {

namespace {

Gtk::Label* mutedLine(const std::string& text) {
  auto* label = Gtk::manage(new Gtk::Label(text));
  label->set_xalign(0);
  label->set_line_wrap(true);
  label->get_style_context()->add_class("body-small");
  label->get_style_context()->add_class("pdv-muted");
  return label;
}

void fillMenuButton(Gtk::Button& button, const std::string& icon, const std::string& text) {
  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  auto* image = Gtk::manage(new Gtk::Image());
  image->set_from_icon_name(icon, Gtk::ICON_SIZE_MENU);
  row->pack_start(*image, false, false);
  row->pack_start(*Gtk::manage(new Gtk::Label(text)), false, false);
  button.add(*row);
  button.set_relief(Gtk::RELIEF_NONE);
}

}  // namespace

AddressListItem::AddressListItem(const CustomerAddress& address, std::function<void()> onEdit,
                                 std::function<void()> onDelete)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8) {
  set_name("address-list-item");
  get_style_context()->add_class("pdv-card");
  set_margin_bottom(8);
  text_.set_margin_start(12);
  text_.set_margin_top(10);
  text_.set_margin_bottom(10);
  title_.set_text(address.formatted());
  title_.set_xalign(0);
  title_.set_line_wrap(true);
  title_.get_style_context()->add_class("body-medium");
  text_.pack_start(title_, false, false);
  // An absent complement and an empty one are treated alike: no label is made and complement_
  // stays null, so callers of complementLabel() must check it. The reference below follows the
  // same rule.
  if (address.complement && !address.complement->empty()) {
    complement_ = mutedLine(*address.complement);
    text_.pack_start(*complement_, false, false);
  }
  if (address.reference && !address.reference->empty()) {
    reference_ = mutedLine("Ref.: " + *address.reference);
    text_.pack_start(*reference_, false, false);
  }
  pack_start(text_, true, true);

  fillMenuButton(edit_, "document-edit-symbolic", "Editar");
  fillMenuButton(delete_, "edit-delete-symbolic", "Excluir");
  edit_.set_name("address-edit");
  delete_.set_name("address-delete");
  // The popover closes before the callback runs, and no member is touched afterwards, so the
  // callback may lead to this card being removed. An empty callback leaves a button that only
  // closes the menu.
  edit_.signal_clicked().connect([this, onEdit = std::move(onEdit)] {
    popover_.popdown();
    if (onEdit) {
      onEdit();
    }
  });
  delete_.signal_clicked().connect([this, onDelete = std::move(onDelete)] {
    popover_.popdown();
    if (onDelete) {
      onDelete();
    }
  });
  menuItems_.set_margin_top(4);
  menuItems_.set_margin_bottom(4);
  menuItems_.pack_start(edit_, false, false);
  menuItems_.pack_start(delete_, false, false);
  // A popover is not a container child of its menu button, so the show_all() at the end does not
  // reach these items; they are shown here.
  menuItems_.show_all();
  popover_.add(menuItems_);
  menu_.set_popover(popover_);
  menu_.set_image_from_icon_name("view-more-symbolic", Gtk::ICON_SIZE_BUTTON);
  setAccessibleName(menu_, "Mais opções");
  menu_.set_relief(Gtk::RELIEF_NONE);
  menu_.set_valign(Gtk::ALIGN_CENTER);
  menu_.set_margin_end(4);
  pack_end(menu_, false, false);
  show_all();
}

}  // namespace pdv
