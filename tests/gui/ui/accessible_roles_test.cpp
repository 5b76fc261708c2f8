// What assistive technology is told beyond what the toolkit derives: toasts
// and announcements as notifications that show as they appear, choices
// with their state, fields named by their label, images as decoration
// unless named for what they mean.
#include "ui/widgets/accessible_roles.h"

#include <atk/atk.h>

#include "pdv/app/pdv_app.h"
#include "tests/gui/support/widget_fixture.h"
#include "ui/overlay/overlay_host.h"
#include "ui/toast/toast_notifier.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/announcement.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/primary_segmented_button.h"
#include "ui/widgets/toggle_chip.h"

namespace pdv {
namespace accessible_roles_test {
namespace {

std::string read(const char* text) {
  return text != nullptr ? text : "";
}

std::string nameOf(Gtk::Widget& widget) {
  return read(atk_object_get_name(gtk_widget_get_accessible(widget.gobj())));
}

bool hasState(Gtk::Widget& widget, AtkStateType state) {
  AtkStateSet* states = atk_object_ref_state_set(gtk_widget_get_accessible(widget.gobj()));
  const bool has = atk_state_set_contains_state(states, state);
  g_object_unref(states);
  return has;
}

// The events the desktop's bridge passes on to a screen reader: what
// started showing, and what was checked or unchecked, with the object's
// role and name as the reader reads them when it hears the event.
class HeardEvents {
 public:
  struct Event {
    std::string state;
    bool on;
    AtkRole role;
    std::string name;
  };

  HeardEvents() {
    listener_ = atk_add_global_event_listener(&HeardEvents::heard, "Gtk:AtkObject:state-change");
    current() = this;
  }
  ~HeardEvents() {
    atk_remove_global_event_listener(listener_);
    current() = nullptr;
  }

  // The names of the notifications that started showing, in order.
  std::vector<std::string> notificationsShown() const {
    std::vector<std::string> names;
    for (const Event& event : events_) {
      if (event.state == "showing" && event.on && event.role == ATK_ROLE_NOTIFICATION) {
        names.push_back(event.name);
      }
    }
    return names;
  }
  std::vector<std::string> checkedChanges() const {
    std::vector<std::string> changes;
    for (const Event& event : events_) {
      if (event.state == "checked") {
        changes.push_back(event.name + (event.on ? " on" : " off"));
      }
    }
    return changes;
  }

 private:
  static HeardEvents*& current() {
    static HeardEvents* self = nullptr;
    return self;
  }
  static gboolean heard(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    if (current() == nullptr || count < 3) {
      return TRUE;
    }
    auto* object = ATK_OBJECT(g_value_get_object(&values[0]));
    current()->events_.push_back({read(g_value_get_string(&values[1])),
                                  g_value_get_boolean(&values[2]) != FALSE,
                                  atk_object_get_role(object), read(atk_object_get_name(object))});
    return TRUE;
  }

  guint listener_ = 0;
  std::vector<Event> events_;
};

class AccessibleRolesTest : public test::WidgetFixture {
 protected:
  void showHost() {
    host_ = std::make_unique<OverlayHost>(container_, time_);
    page_.set_label("Finalizar");
    host_->setPages(page_);
    showInWindow(*host_);
  }

  ToastNotifier& toasts() { return container_.read(toastProvider.notifier()); }

  Gtk::Button page_;
  std::unique_ptr<OverlayHost> host_;
};

TEST_F(AccessibleRolesTest, ToastsAreNotificationsPresentedAsTheyAppear) {
  showHost();
  HeardEvents heard;
  toasts().success("Pedido #15 criado com sucesso!");
  settle();
  toasts().warning("Impressora não configurada");
  settle();
  EXPECT_EQ(heard.notificationsShown(), (std::vector<std::string>{"Pedido #15 criado com sucesso!",
                                                                  "Impressora não configurada"}));
  auto cards = host_->toasts().cards();
  ASSERT_EQ(cards.size(), 2u);
  AtkObject* card = gtk_widget_get_accessible(GTK_WIDGET(cards[0]->gobj()));
  EXPECT_EQ(atk_object_get_role(card), ATK_ROLE_NOTIFICATION);
  EXPECT_TRUE(hasState(*cards[0], ATK_STATE_SHOWING));
}

TEST_F(AccessibleRolesTest, AnnounceSaysEachTextOnceWithoutMovingTheFocus) {
  showHost();
  page_.grab_focus();
  HeardEvents heard;
  announce(page_, "Troco: R$ 31,30");
  settle();
  // The same text again is a new result, said again; from inside a dialog
  // it is the window's voice that says it.
  announce(page_, "Troco: R$ 31,30");
  auto* field = Gtk::make_managed<Gtk::Entry>();
  auto* panel = Gtk::make_managed<Gtk::Box>();
  panel->pack_start(*field);
  auto shown = host_->showSidePanel(panel);
  settle();
  announce(*field, "Pagamento completo");
  settle();
  EXPECT_EQ(heard.notificationsShown(),
            (std::vector<std::string>{"Troco: R$ 31,30", "Troco: R$ 31,30", "Pagamento completo"}));
  EXPECT_EQ(window_->get_focus(), field) << "the focus stays where it was";
  host_->closeTop();
  test::runToCompletion(std::move(shown));
  settle();
  EXPECT_EQ(window_->get_focus(), &page_);

  // Only the last few stay to be read; an empty text says nothing.
  for (const char* text : {"1", "2", "3", "4"}) {
    announce(page_, text);
  }
  announce(page_, "");
  EXPECT_EQ(host_->announcer()->kept(), (std::vector<Glib::ustring>{"2", "3", "4"}));

  // A window without the overlay host has no voice, and nothing breaks.
  Gtk::Window bare;
  Gtk::Label lone("sozinho");
  bare.add(lone);
  announce(lone, "ninguém ouve");
}

TEST_F(AccessibleRolesTest, ChoicesReadTheirStateAndFollowTheSelection) {
  using Segments = std::array<PrimarySegment<int>, 2>;
  PrimarySegmentedButton<int> theme(Segments{{{0, "weather-clear-symbolic", "Claro"},
                                              {1, "weather-clear-night-symbolic", "Escuro"}}},
                                    0, [](int) {});
  ToggleChip on("Delivery", true, [](bool) {});
  ToggleChip off("Balcão", false, [](bool) {});
  Gtk::Box row;
  row.pack_start(theme);
  row.pack_start(on);
  row.pack_start(off);
  showInWindow(row);

  Gtk::Button& light = theme.segmentButton(0);
  Gtk::Button& dark = theme.segmentButton(1);
  EXPECT_EQ(atk_object_get_role(gtk_widget_get_accessible(GTK_WIDGET(light.gobj()))),
            ATK_ROLE_RADIO_BUTTON);
  EXPECT_EQ(nameOf(light), "Claro");
  EXPECT_EQ(nameOf(dark), "Escuro");
  EXPECT_EQ(light.get_tooltip_text(), "Claro");
  EXPECT_TRUE(hasState(light, ATK_STATE_CHECKED));
  EXPECT_FALSE(hasState(dark, ATK_STATE_CHECKED));

  HeardEvents heard;
  theme.setSelected(1);
  EXPECT_FALSE(hasState(light, ATK_STATE_CHECKED));
  EXPECT_TRUE(hasState(dark, ATK_STATE_CHECKED));
  EXPECT_EQ(heard.checkedChanges(), (std::vector<std::string>{"Claro off", "Escuro on"}));
  // A value matching neither segment (the mode that follows the desktop)
  // is neither choice.
  theme.setSelected(-1);
  EXPECT_FALSE(hasState(light, ATK_STATE_CHECKED));
  EXPECT_FALSE(hasState(dark, ATK_STATE_CHECKED));

  EXPECT_EQ(atk_object_get_role(gtk_widget_get_accessible(GTK_WIDGET(on.gobj()))),
            ATK_ROLE_TOGGLE_BUTTON);
  EXPECT_TRUE(hasState(on, ATK_STATE_CHECKED));
  EXPECT_TRUE(hasState(off, ATK_STATE_CHECKABLE));
  EXPECT_FALSE(hasState(off, ATK_STATE_CHECKED));
  EXPECT_EQ(nameOf(on), "Delivery") << "the check mark adds nothing to the name";
}

TEST_F(AccessibleRolesTest, AFieldReadsAsItsLabel) {
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL);
  Gtk::Label caption("Valor de Abertura");
  Gtk::Entry amount;
  column.pack_start(caption);
  column.pack_start(amount);
  labelField(caption, amount);
  showInWindow(column);
  AtkObject* field = gtk_widget_get_accessible(GTK_WIDGET(amount.gobj()));
  EXPECT_EQ(nameOf(amount), "Valor de Abertura");
  AtkRelationSet* relations = atk_object_ref_relation_set(field);
  AtkRelation* labelled =
      atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABELLED_BY);
  ASSERT_NE(labelled, nullptr);
  EXPECT_EQ(g_ptr_array_index(atk_relation_get_target(labelled), 0),
            gtk_widget_get_accessible(GTK_WIDGET(caption.gobj())));
  g_object_unref(relations);
  caption.set_text("Valor");
  EXPECT_EQ(nameOf(amount), "Valor");
}

// The toolkit names an image after its icon: an id, or a stock label that
// means something else here. Images are decoration unless named for what
// they mean; an icon-only control reads its meaning.
TEST_F(AccessibleRolesTest, ImagesAreDecorationUnlessNamedForWhatTheyMean) {
  Gtk::Box row;
  std::vector<std::unique_ptr<Gtk::Image>> images;
  for (const char* icon : {"go-home-symbolic", "view-sort-descending-symbolic", "drive-harddisk",
                           "document-properties-symbolic", "media-playback-start-symbolic",
                           "mail-unread-symbolic", "avatar-default-symbolic"}) {
    images.push_back(std::make_unique<Gtk::Image>());
    images.back()->set_from_icon_name(icon, Gtk::ICON_SIZE_BUTTON);
    row.pack_start(*images.back());
  }
  Gtk::Image named;
  named.set_from_icon_name("go-home-symbolic", Gtk::ICON_SIZE_BUTTON);
  setAccessibleName(named, "Retirada");
  Gtk::Image hinted;
  hinted.set_from_icon_name("dialog-warning-symbolic", Gtk::ICON_SIZE_BUTTON);
  hinted.set_tooltip_text("Sem conexão");
  Gtk::Entry search;
  search.set_icon_from_icon_name("system-search-symbolic", Gtk::ENTRY_ICON_PRIMARY);
  Gtk::Entry phone;
  phone.set_icon_from_icon_name("call-start-symbolic", Gtk::ENTRY_ICON_PRIMARY);
  phone.set_icon_tooltip_text("Ligar", Gtk::ENTRY_ICON_PRIMARY);
  Gtk::Button close;
  close.set_image_from_icon_name("window-close-symbolic");
  Gtk::Button remove;
  remove.set_image_from_icon_name("user-trash-symbolic");
  setIconTooltip(remove, "Remover item");
  for (Gtk::Widget* widget :
       std::initializer_list<Gtk::Widget*>{&named, &hinted, &search, &phone, &close, &remove}) {
    row.pack_start(*widget);
  }
  showInWindow(row);

  for (const auto& image : images) {
    EXPECT_EQ(nameOf(*image), "") << image->get_icon_name();
  }
  EXPECT_EQ(nameOf(named), "Retirada");
  EXPECT_EQ(nameOf(hinted), "Sem conexão");
  auto iconName = [](Gtk::Entry& entry) {
    AtkObject* icon =
        atk_object_ref_accessible_child(gtk_widget_get_accessible(GTK_WIDGET(entry.gobj())), 0);
    EXPECT_NE(icon, nullptr);
    const std::string name = icon != nullptr ? read(atk_object_get_name(icon)) : "?";
    if (icon != nullptr) {
      g_object_unref(icon);
    }
    return name;
  };
  EXPECT_EQ(iconName(search), "") << "not the icon's id";
  EXPECT_EQ(iconName(phone), "Ligar");
  EXPECT_EQ(nameOf(close), "Fechar");
  EXPECT_EQ(nameOf(remove), "Remover item");
}

// A whole screen as it is built: the sign-in screen, with its field icons
// and its logo, exposes no icon id and no stock label for an image; the one
// icon read is the password's, named for what it does.
TEST_F(AccessibleRolesTest, TheSignInScreenReadsNoIconIds) {
  PdvApp app(container_, time_);
  showInWindow(app);
  std::vector<std::string> read;
  std::function<void(AtkObject*)> walk = [&](AtkObject* object) {
    const AtkRole role = atk_object_get_role(object);
    const std::string name = pdv::accessible_roles_test::read(atk_object_get_name(object));
    if ((role == ATK_ROLE_ICON || role == ATK_ROLE_IMAGE) && !name.empty()) {
      read.push_back(name);
    }
    if (name.find("-symbolic") != std::string::npos) {
      read.push_back(name);
    }
    const int children = atk_object_get_n_accessible_children(object);
    for (int i = 0; i < children; ++i) {
      if (AtkObject* child = atk_object_ref_accessible_child(object, i)) {
        walk(child);
        g_object_unref(child);
      }
    }
  };
  walk(gtk_widget_get_accessible(GTK_WIDGET(window_->gobj())));
  EXPECT_EQ(read, std::vector<std::string>{"Mostrar senha"});
}

}  // namespace
}  // namespace accessible_roles_test
}  // namespace pdv
