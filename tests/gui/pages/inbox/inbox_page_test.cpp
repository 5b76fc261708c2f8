// The inbox page under Xvfb against the stand-in server's inbox: the sync
// engine connects over 127.0.0.1, the list loads, the operator filters,
// searches, opens a conversation, sends and receives; the layouts by width
// and the WhatsApp connection gate. Screenshots go to build/artifacts.
#include "pdv/pages/inbox/inbox_page.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/app/asset_directory.h"
#include "pdv/inbox/inbox_drafts.h"
#include "pdv/inbox/inbox_thread.h"
#include "pdv/pages/inbox/thread_pane.h"
#include "pdv/widgets/inbox/conversation_list.h"
#include "pdv/widgets/inbox/inbox_avatar.h"
#include "pdv/widgets/inbox/inbox_composer.h"
#include "tests/gui/pages/inbox/inbox_page_fixture.h"
#include "tests/gui/support/screen_fit.h"
#include "tests/support/build_paths.h"
#include "tests/support/gtk_settle.h"
#include "tests/support/xtest_pointer.h"
#include "ui/theme/theme_controller.h"

namespace pdv {
namespace inbox_page_test {
namespace {

// The first `W` inside `root` (itself included), depth first, that `wanted`
// accepts.
template <typename W>
W* firstInside(Gtk::Widget& root, const std::function<bool(W&)>& wanted) {
  // The widget itself is tested before its children, so `root` can be the answer. `wanted` runs
  // only on widgets that really are a `W`; a widget of another type is just searched further down.
  if (auto* widget = dynamic_cast<W*>(&root); widget && wanted(*widget)) {
    return widget;
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    // get_children() leaves out children that a GTK container keeps internal, so those parts of a
    // composite widget are not reached by this search.
    for (Gtk::Widget* child : container->get_children()) {
      if (W* found = firstInside(*child, wanted)) {
        return found;
      }
    }
  }
  return nullptr;
}

// The first image inside `root` that shows a picture.
Gtk::Image* shownPicture(Gtk::Widget& root) {
  // An image that is empty or was set from an icon name reports another storage type, so this
  // finds one holding a pixbuf and not merely the first Gtk::Image.
  return firstInside<Gtk::Image>(
      root, [](Gtk::Image& image) { return image.get_storage_type() == Gtk::IMAGE_PIXBUF; });
}

// The first label inside `root`.
Gtk::Label* firstLabel(Gtk::Widget& root) {
  return firstInside<Gtk::Label>(root, [](Gtk::Label&) { return true; });
}

// The first scrolled window inside `root`.
Gtk::ScrolledWindow* firstScroller(Gtk::Widget& root) {
  return firstInside<Gtk::ScrolledWindow>(root, [](Gtk::ScrolledWindow&) { return true; });
}

// Builds a button event by hand and hands it straight to `widget`, past the X server and the
// pointer's real position. The coordinates stay zero, and the widget must already be realized
// because its GdkWindow is read here. Use test::clickAt or pointerTo where it matters which widget
// the pointer really hits.
void sendButtonEvent(Gtk::Widget& widget, GdkEventType type) {
  GdkEvent* event = gdk_event_new(type);
  // gdk_event_free() drops a reference on the event's window. Without the extra reference taken
  // here, that would release one the widget still counts on.
  event->button.window = GDK_WINDOW(g_object_ref(widget.get_window()->gobj()));
  event->button.button = 1;
  event->button.send_event = TRUE;
  // gdk_event_new() leaves the device unset, while GTK's gestures look up the device of the events
  // they handle.
  gdk_event_set_device(
      event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_widget_event(widget.gobj(), event);
  gdk_event_free(event);
}

// The keyboard twin of sendButtonEvent: it returns whether a handler consumed the key. Press and
// release are separate calls and neither runs the main loop, so a test can look at the state right
// after the press. Only the key value and modifiers are filled in, not a hardware key code.
bool sendKey(Gtk::Widget& widget, guint keyval, GdkEventType type,
             GdkModifierType state = GdkModifierType(0)) {
  GdkEvent* event = gdk_event_new(type);
  event->key.window = GDK_WINDOW(g_object_ref(widget.get_window()->gobj()));
  event->key.keyval = keyval;
  event->key.state = state;
  event->key.send_event = TRUE;
  gdk_event_set_device(
      event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  const bool handled = gtk_widget_event(widget.gobj(), event) != FALSE;
  gdk_event_free(event);
  return handled;
}

// A photo for one address, nothing for the others; no network.
std::shared_ptr<GdkPixbuf> inboxPagePhoto(int size) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, size, size);
  gdk_pixbuf_fill(pixbuf, 0x2E7D32FF);
  // A subpixbuf shares its parent's pixels, so filling the band paints the lower half of the photo
  // itself. For size 40 the band starts at row 20 and is 20 high. Releasing the band afterwards
  // drops the view and leaves the painted pixels.
  GdkPixbuf* band = gdk_pixbuf_new_subpixbuf(pixbuf, 0, size / 2, size, size / 2);
  gdk_pixbuf_fill(band, 0xFDE68AFF);
  g_object_unref(band);
  return std::shared_ptr<GdkPixbuf>(pixbuf, g_object_unref);
}

class InboxPageTest : public test::InboxPageFixture {
 protected:
  // With anyInWindow, named() also returns widgets that are in the tree but not shown. A null
  // result therefore means the widget is gone from the window, and a test about visibility has to
  // ask get_mapped() or get_visible() as well.
  InboxPageTest() : InboxPageFixture(Lookup::anyInWindow) {
    // A second number of the store, with its own conversation.
    inbox_->addInstance(json(R"({"instance":"loja-2","name":"Delivery","store_ids":["s1"],
                               "store_address":"5511977776666","connected":true})"));
    const auto now = time_.nowUtc();
    // Floored to whole seconds because %T would otherwise print the clock's fractional digits too.
    auto iso = [](std::chrono::system_clock::time_point t) {
      return date::format("%FT%TZ", std::chrono::floor<std::chrono::seconds>(t));
    };
    using std::chrono::hours;
    using std::chrono::minutes;
    // Conversation c1 is waiting on loja-1, with its last message 20 minutes ago. Its avatar
    // address is the one that startPage's image loader answers with a photo.
    inbox_->addConversation(json(R"({"id":"c1","instance_name":"loja-1","state":"waiting",
        "state_reason":"atraso","store_id":"s1","display_name":"Maria Oliveira",
        "customer_phone":"5511988887777","unread_count":2,
        "customer_avatar_url":"https://img.test/maria.png",
        "state_changed_at":")" + iso(now - minutes(30)) +
                                 R"(",
        "last_message_at":")" + iso(now - minutes(20)) +
                                 R"(",
        "last_message_preview":"*Cadê* meu pedido?"})"));
    // The "bot" state keeps c2 out of the tab shown at first. The tests rely on that: a search for
    // its name finds nothing there, and a route to it has to switch the tab.
    inbox_->addConversation(json(R"({"id":"c2","instance_name":"loja-1","state":"bot",
        "store_id":"s1","display_name":"João Pedro","customer_phone":"5511955554444",
        "last_message_at":")" + iso(now - hours(26)) +
                                 R"(","last_message_preview":"Obrigado"})"));
    // No name, no messages and the other number: c3 is the conversation found by phone digits,
    // dropped by the filter on loja-1, and used as the empty thread.
    inbox_->addConversation(json(R"({"id":"c3","instance_name":"loja-2","state":"waiting",
        "state_reason":"explicit","store_id":"s1","customer_phone":"5511933332222",
        "last_message_at":")" + iso(now - minutes(5)) +
                                 R"(","last_message_preview":"Oi"})"));
    // Messages 25 hours old next to ones about 20 minutes old make c1's thread span more than one
    // day.
    inbox_->addMessage(json(R"({"conversation_id":"c1","direction":"in","author":"customer",
        "kind":"text","text":"Bom dia! Fiz um pedido ontem","status":"received",
        "created_at":")" + iso(now - hours(25)) +
                            R"("})"));
    inbox_->addMessage(json(R"({"conversation_id":"c1","direction":"out","author":"bot",
        "kind":"text","text":"Olá! Veja o status em https://loja.test/pedido/42.","status":"sent",
        "created_at":")" + iso(now - hours(25) + minutes(1)) +
                            R"("})"));
    inbox_->addMessage(json(R"({"conversation_id":"c1","direction":"in","author":"customer",
        "kind":"text","text":"*Cadê* meu pedido?","status":"received",
        "created_at":")" + iso(now - minutes(20)) +
                            R"("})"));
    // The fixed id gives the bubble its widget name, inbox-message-m-long. The text has to stay
    // long enough to reach the bubble's width limit, or the lower bound in checkBubbleWidth fails.
    inbox_->addMessage(
        json(R"({"id":"m-long","conversation_id":"c2","direction":"in","author":"customer",
        "kind":"text","text":"Queria saber se vocês entregam no bairro Jardim das Acácias, perto da praça central, porque da última vez o motoboy não achou o endereço e a comida chegou fria","status":"received",
        "created_at":")" +
             iso(now - hours(27)) + R"("})"));
    // The fourth message of c1; the first test waits for at least four entries in the thread.
    inbox_->addMessage(json(R"({"conversation_id":"c1","direction":"in","author":"customer",
        "kind":"location","media":{"name":"Casa","address":"Rua das Flores, 10",
        "latitude":-23.55,"longitude":-46.63},"status":"received",
        "created_at":")" + iso(now - minutes(19)) +
                            R"("})"));
  }

  // Overrides go in first, then the container starts, then the theme, and the page is built last
  // because it reads from the running container. The window owns the managed page, so `page_` is
  // valid only as long as `window_` lives.
  void startPage(int width, std::optional<std::string> requested = std::nullopt,
                 bool connect = true) {
    std::vector<Override> extra = pageOverrides();
    // The assets of the build itself, so the gate's illustration comes from the delivered files.
    extra.push_back(
        overrideWithValue(assetDirectoryProvider, pdv::test::binaryDir() / "bin" / "assets"));
    // Answers at once, at the size asked for, with a null picture for other addresses. That lets a
    // test tell an avatar with a photo from one without.
    extra.push_back(overrideWithValue(
        inboxAvatarImageProvider, InboxAvatarImageLoader([](std::string url, int size) {
          return ready(url == "https://img.test/maria.png" ? inboxPagePhoto(size)
                                                           : std::shared_ptr<GdkPixbuf>());
        })));
    // Records the link and reports success instead of opening a browser, so tests can check the
    // address in `opened_`.
    extra.push_back(
        overrideWithValue(inboxExternalLinkProvider, InboxExternalLink([this](std::string uri) {
                            opened_.push_back(uri);
                            return ready(true);
                          })));
    start(std::move(extra), connect);
    theme_ = std::make_unique<ThemeController>(*container_);
    page_ = Gtk::manage(new InboxPage(*container_, std::move(requested)));
    showInWindow(*page_, width);
  }

  // A resize goes through the X server and takes effect later, so this waits until both the window
  // and the page have the new width. An ASSERT failing here ends this helper, not the test that
  // called it.
  void resize(int width) {
    window_->resize(width, 800);
    ASSERT_TRUE(waitFor([&] {
      return window_->get_width() == width && page_->get_allocated_width() == width;
    })) << "window "
        << window_->get_width() << ", page " << page_->get_allocated_width();
    settle();
  }

  std::filesystem::path screenshot(const std::string& name) {
    settle();
    auto dir = pdv::test::binaryDir() / "artifacts";
    std::filesystem::create_directories(dir);
    auto image = Gdk::Pixbuf::create(window_->get_window(), 0, 0, window_->get_width(),
                                     window_->get_height());
    const auto file = dir / (name + ".png");
    // gtest's ASSERT macros need a void function, so the failure is recorded by hand and the path
    // is returned even though no file was written.
    if (!image) {
      ADD_FAILURE() << "no image of the window for " << name;
      return file;
    }
    image->save(file.string(), "png");
    return file;
  }

  // Only labels on screen count, unlike named(). Each label ends with a newline, so a search for a
  // phrase finds it only within a single label.
  std::string texts() {
    std::string out;
    test::inboxLabelTexts(*window_, out);
    return out;
  }

  // The X server's pointer across `widget`, at `y` (its middle when
  // negative), the move handled.
  void pointerTo(Gtk::Widget& widget, int y = -1) {
    // `y` is relative to the widget, and 0 means its top edge; only a negative value selects the
    // middle.
    test::xdotool(test::mouseMoveTo(test::screenPointOf(
        widget, widget.get_allocated_width() / 2, y < 0 ? widget.get_allocated_height() / 2 : y)));
    test::settleGtk(GTK_WIDGET(window_->gobj()));
  }

  std::vector<std::string> opened_;
};

// One operator session in which the steps build on each other: filter and search are undone before
// the next step, and the opened thread is then used for sending and receiving.
TEST_F(InboxPageTest, OperatorFiltersSearchesOpensSendsAndReceives) {
  startPage(1280);
  // The loaded state and the tile widget are waited for together, since the data can be there
  // before the list has built its rows.
  ASSERT_TRUE(waitFor([&] { return list().loaded && named("inbox-tile-c1") != nullptr; }));
  ConversationList& conversations = *page_->conversationList();
  // c2 is missing because of its "bot" state. c3 was last written to 5 minutes ago and c1 20
  // minutes ago, and c3 comes first.
  EXPECT_EQ(conversations.shownIds(), (std::vector<std::string>{"c3", "c1"}));
  EXPECT_NE(named("inbox-three-columns"), nullptr);
  EXPECT_NE(texts().find("Selecione uma conversa"), std::string::npos);
  EXPECT_NE(texts().find("Pedido atrasado"), std::string::npos);

  // Filter by the first number (entry 0 is every number).
  ASSERT_TRUE(waitFor([&] { return conversations.numberFilter().get_parent() != nullptr; }));
  // The number's place in the list is looked up rather than assumed. If loja-1 were option 0, the
  // entry to select would be 1.
  const auto& options = container_->read(inboxViewProvider).numberOptions;
  const auto first = std::find_if(options.begin(), options.end(), [](const InboxNumberOption& o) {
    return o.instances.contains("loja-1");
  });
  ASSERT_NE(first, options.end());
  conversations.numberFilter().set_active(static_cast<int>(first - options.begin()) + 1);
  ASSERT_TRUE(waitFor([&] { return conversations.shownIds() == std::vector<std::string>{"c1"}; }));
  // Back to every number, or the search below for c3, which belongs to loja-2, would find nothing.
  conversations.numberFilter().set_active(0);
  ASSERT_TRUE(waitFor([&] { return conversations.shownIds().size() == 2; }));

  // Search by phone digits, then by a name that is in no tab shown.
  conversations.searchField().set_text("(11) 93333");
  // The punctuation is ignored: 1193333 occurs in c3's 5511933332222 and not in c1's
  // 5511988887777.
  ASSERT_TRUE(waitFor([&] { return conversations.shownIds() == std::vector<std::string>{"c3"}; }));
  conversations.searchField().set_text("joão");
  ASSERT_TRUE(waitFor([&] { return texts().find("Nenhum resultado") != std::string::npos; }));
  conversations.searchField().set_text("");
  ASSERT_TRUE(waitFor([&] { return conversations.shownIds().size() == 2; }));

  // Open Maria's conversation with a tap on her tile.
  Gtk::Widget* tile = named("inbox-tile-c1");
  ASSERT_NE(tile, nullptr);
  // The release alone opens the conversation, and the selection is checked without waiting, so it
  // has to change inside the event handler.
  sendButtonEvent(*tile, GDK_BUTTON_RELEASE);
  EXPECT_EQ(page_->selectedId(), std::optional<std::string>("c1"));
  ASSERT_TRUE(waitFor([&] {
    return page_->threadPane() != nullptr && page_->threadPane()->entries().size() >= 4;
  }));
  ThreadPane& thread = *page_->threadPane();
  EXPECT_NE(named("inbox-card-side"), nullptr);
  ASSERT_TRUE(
      waitFor([&] { return texts().find("Aguardando · Pedido atrasado") != std::string::npos; }));
  EXPECT_NE(texts().find("Ontem"), std::string::npos);
  EXPECT_NE(texts().find("Vexi"), std::string::npos);
  EXPECT_NE(texts().find("Abrir no mapa"), std::string::npos);
  auto* avatar = dynamic_cast<InboxAvatar*>(named("inbox-avatar-c1"));
  ASSERT_NE(avatar, nullptr);
  // True only once the loader's picture has reached the avatar; the other conversations get a null
  // one.
  EXPECT_TRUE(avatar->showsPhoto());
  screenshot("inbox-three-columns");

  // Send: Enter sends the trimmed text, which shows as pending at once and
  // as sent once the server confirmed it.
  InboxComposer& composer = thread.composer();
  composer.field().get_buffer()->set_text("  Já estamos verificando!  ");
  // The draft keeps the text exactly as typed, spaces included. Trimming happens on sending, as
  // the message compared below shows.
  EXPECT_EQ(container_->read(inboxDraftProvider("c1")), "  Já estamos verificando!  ");
  composer.field().grab_focus();
  ASSERT_TRUE(composer.canSend());
  EXPECT_TRUE(sendKey(composer.field(), GDK_KEY_Return, GDK_KEY_PRESS));
  // Nothing may pump the main loop between the key press and the checks down to the pending
  // status. The field, the draft and the pending message all change within the key handler, and a
  // settle() here could let the server confirm the message first.
  EXPECT_EQ(composer.text(), "");
  EXPECT_EQ(container_->read(inboxDraftProvider("c1")), "");
  const ThreadState& sending = container_->read(inboxThreadProvider("c1"));
  ASSERT_FALSE(sending.messages.empty());
  EXPECT_EQ(sending.messages.back().status, InboxMessageStatus::pending);
  EXPECT_EQ(sending.messages.back().text, "Já estamos verificando!");
  sendKey(composer.field(), GDK_KEY_Return, GDK_KEY_RELEASE);
  // Both conditions are needed: the sent mark has to appear and the pending one has to go.
  ASSERT_TRUE(waitFor([&] {
    return named("inbox-status-sent") != nullptr && named("inbox-status-pending") == nullptr;
  }));
  // Compared with what the server recorded, so the test doesn't rest on the page's own view of the
  // message.
  ASSERT_FALSE(inbox_->messages("c1").empty());
  EXPECT_EQ(inbox_->messages("c1").back().at("text").as_string(), "Já estamos verificando!");

  // Shift+Enter breaks the line and sends nothing.
  composer.field().get_buffer()->set_text("linha 1");
  // With the cursor after the text, the line break lands behind "linha 1" and the starts_with
  // check below holds.
  composer.field().get_buffer()->place_cursor(composer.field().get_buffer()->end());
  sendKey(composer.field(), GDK_KEY_Return, GDK_KEY_PRESS, GDK_SHIFT_MASK);
  // Gives a message sent by mistake the time to reach the server; without it the comparison below
  // could pass too early.
  settle();
  sendKey(composer.field(), GDK_KEY_Return, GDK_KEY_RELEASE, GDK_SHIFT_MASK);
  EXPECT_EQ(inbox_->messages("c1").back().at("text").as_string(), "Já estamos verificando!");
  EXPECT_TRUE(composer.text().starts_with("linha 1"));
  composer.field().get_buffer()->set_text("");

  // A pushed customer message shows up on the wall.
  inbox_->receive("c1", "Ok, obrigada!");
  // The message comes in over the sync connection, so it is waited for and not expected at once.
  ASSERT_TRUE(waitFor([&] { return texts().find("Ok, obrigada!") != std::string::npos; }));
  screenshot("inbox-three-columns-sent");
}

// A conversation's row opens it wherever the pointer presses it: on the
// customer's round picture as on the name beside it.
TEST_F(InboxPageTest, AConversationOpensFromEveryPartOfItsRow) {
  startPage(1280);
  ASSERT_TRUE(waitFor([&] { return list().loaded && named("inbox-tile-c1") != nullptr; }));
  // The two conversations alternate, so a press that does nothing leaves the wrong one selected
  // and fails. Between them the four presses cover picture and name on both rows.
  const struct {
    const char* conversation;
    bool onAvatar;
  } presses[] = {{"c1", true}, {"c3", false}, {"c1", false}, {"c3", true}};
  // Each press moves the selection to the other conversation.
  for (const auto& press : presses) {
    const std::string id = press.conversation;
    SCOPED_TRACE(id + (press.onAvatar ? " avatar" : " name"));
    Gtk::Widget* target = press.onAvatar ? named("inbox-avatar-" + id)
                                         : firstLabel(*named("inbox-tile-" + id));
    ASSERT_NE(target, nullptr);
    // A real click through the X server, unlike sendButtonEvent: whatever lies under the pointer
    // gets it, so a picture that swallowed the press would show up here.
    test::clickAt(*target, target->get_allocated_width() / 2, target->get_allocated_height() / 2);
    EXPECT_TRUE(waitFor([&] { return page_->selectedId() == std::optional<std::string>(id); }))
        << "selected: " << page_->selectedId().value_or("none");
  }
}

// One page is taken through 1280, 1000, 1100 and 800 wide. The state carries over from step to
// step, above all the selected conversation and whether the card is open.
TEST_F(InboxPageTest, LayoutsFollowTheWidthAndTheRouteSelection) {
  startPage(1280);
  ASSERT_TRUE(waitFor([&] { return list().loaded; }));
  EXPECT_EQ(page_->layout(), InboxLayout::threeColumns);
  settle();
  EXPECT_EQ(page_->conversationList()->get_allocated_width(), 340) << "also with nothing selected";
  // The route names a conversation in progress: the list switches to its tab.
  page_->setRequestedConversationId("c2");
  // The pane exists as soon as the call returns; its messages and the tab switch come later and
  // are waited for.
  ASSERT_NE(page_->threadPane(), nullptr);
  ASSERT_TRUE(
      waitFor([&] { return container_->read(inboxListTabProvider) == InboxListTab::progress; }));
  // The list keeps its layout's width, and a long message wraps within 70 %
  // of the wall.
  EXPECT_EQ(page_->conversationList()->get_allocated_width(), 340);
  ASSERT_TRUE(waitFor([&] { return !page_->threadPane()->entries().empty(); }));
  settle();
  // Run at 1280 and again at 1000, so the limit is shown to follow the wall's width. An ASSERT
  // failing inside ends the lambda only.
  auto checkBubbleWidth = [&] {
    auto* bubble = dynamic_cast<MessageBubble*>(named("inbox-message-m-long"));
    Gtk::Widget* wall = named("inbox-thread-list");
    ASSERT_NE(bubble, nullptr);
    ASSERT_NE(wall, nullptr);
    const int width = bubble->surface().get_allocated_width();
    // The bubble widget takes the whole row and surface() is the part that holds the text. In a
    // row 600 wide the surface may be at most 421 and must be at least 360.
    EXPECT_LE(width, bubble->get_allocated_width() * 0.7 + 1);
    EXPECT_GE(width, bubble->get_allocated_width() * 0.6) << "the long text fills its 70 %";
    // The row itself has to fill the wall to within 40 pixels; otherwise 70 % of a shrunken row
    // would prove nothing.
    EXPECT_GT(bubble->get_allocated_width(), wall->get_allocated_width() - 40);
  };
  checkBubbleWidth();
  // An empty conversation has nothing earlier to load.
  page_->setRequestedConversationId("c3");
  // Waits for the loaded flag because c3 has no messages, so waiting for entries would not end.
  ASSERT_TRUE(waitFor([&] { return container_->read(inboxThreadProvider("c3")).loaded; }));
  settle();
  Gtk::Widget* older = named("inbox-load-older");
  ASSERT_NE(older, nullptr);
  // The button stays in the tree and is merely hidden, hence the check on visibility and not on
  // null.
  EXPECT_FALSE(older->get_visible());
  // Back to c2, whose long message the next width check needs.
  page_->setRequestedConversationId("c2");
  ASSERT_TRUE(waitFor([&] { return !page_->threadPane()->entries().empty(); }));

  resize(1000);
  EXPECT_EQ(page_->layout(), InboxLayout::twoColumns);
  ASSERT_NE(named("inbox-two-columns"), nullptr);
  EXPECT_EQ(page_->conversationList()->get_allocated_width(), 360);
  checkBubbleWidth();
  EXPECT_FALSE(page_->cardOpen());
  EXPECT_EQ(named("inbox-card-overlay"), nullptr);
  page_->toggleCard();
  settle();
  // 1000 leaves 639 for the thread: the card floats over it.
  EXPECT_NE(named("inbox-card-overlay"), nullptr);
  screenshot("inbox-two-columns-card-overlay");

  resize(1100);
  // The card is still open from the step at 1000. Closing and reopening it leaves it open, now
  // placed for 1100.
  page_->toggleCard();
  page_->toggleCard();
  settle();
  EXPECT_NE(named("inbox-card-side"), nullptr);
  screenshot("inbox-two-columns");
  // Closed before the page narrows, so that the stacked layout shows the thread and not the card
  // in its place.
  page_->toggleCard();

  resize(800);
  EXPECT_EQ(page_->layout(), InboxLayout::stacked);
  ASSERT_NE(named("inbox-stacked"), nullptr);
  EXPECT_NE(named("inbox-thread-pane"), nullptr);
  // Null means the list is out of the window's tree, not just hidden, since named() would find a
  // hidden one.
  EXPECT_EQ(named("inbox-conversation-list"), nullptr);
  screenshot("inbox-stacked-thread");
  // Back shows the list alone.
  auto* back = dynamic_cast<Gtk::Button*>(named("inbox-back"));
  ASSERT_NE(back, nullptr);
  back->clicked();
  settle();
  EXPECT_EQ(page_->selectedId(), std::nullopt);
  EXPECT_NE(named("inbox-conversation-list"), nullptr);
  screenshot("inbox-stacked");

  // A route naming a conversation selects it; the plain route keeps it.
  page_->setRequestedConversationId("c1");
  EXPECT_EQ(page_->selectedId(), std::optional<std::string>("c1"));
  page_->setRequestedConversationId(std::nullopt);
  EXPECT_EQ(page_->selectedId(), std::optional<std::string>("c1"));
}

// Installing the inbox calls anew replaces the numbers and conversations from the constructor,
// among them the connected loja-2. It has to happen before startPage, whose first load decides
// whether the gate shows.
TEST_F(InboxPageTest, DisconnectedNumbersShowTheGateUntilTheRecheckFindsOne) {
  // Every number of the store is down.
  inbox_ = standin::InboxCalls::install(*server_);
  // The space in the chatbot's id is deliberate: in the opened link it must appear
  // percent-encoded, "bot 7" as "bot%207".
  inbox_->addInstance(json(R"({"instance":"loja-1","store_ids":["s1"],"connected":false,
                             "chatbot_id":"bot 7"})"));
  startPage(1280);
  ASSERT_TRUE(waitFor([&] { return named("inbox-connect-whatsapp") != nullptr; }));
  EXPECT_NE(texts().find("WhatsApp desconectado"), std::string::npos);
  // The illustration delivered with the program, 280 wide, not the empty
  // space that stands in for a missing one.
  Gtk::Image* picture = shownPicture(*named("inbox-connect-whatsapp-body"));
  ASSERT_NE(picture, nullptr) << "no illustration on the gate";
  EXPECT_EQ(picture->get_pixbuf()->get_width(), 280);
  EXPECT_TRUE(picture->get_mapped());
  auto* open = dynamic_cast<Gtk::Button*>(named("inbox-connect-whatsapp-button"));
  ASSERT_NE(open, nullptr);
  open->clicked();
  settle();
  ASSERT_EQ(opened_.size(), 1u);
  // Only the end of the address is compared, so the check holds whatever base address the link is
  // built on.
  EXPECT_TRUE(opened_[0].ends_with("/integrations/chatbot/bot%207")) << opened_[0];
  screenshot("inbox-connect-whatsapp");

  // loja-1 stays down: one connected number is enough to lift the gate. The change is made on the
  // server alone, and the recheck button makes the page ask again.
  inbox_->addInstance(json(R"({"instance":"loja-2","store_ids":["s1"],"connected":true})"));
  auto* recheck = dynamic_cast<Gtk::Button*>(named("inbox-connect-whatsapp-recheck"));
  ASSERT_NE(recheck, nullptr);
  recheck->clicked();
  ASSERT_TRUE(waitFor([&] { return named("inbox-connect-whatsapp") == nullptr; }));
  EXPECT_NE(named("inbox-three-columns"), nullptr);
}

// The gate's column is as wide as what it holds, at most 440: its text
// wraps at that width, and the column narrows with the room it gets.
TEST_F(InboxPageTest, TheGateColumnIsAtMost440Wide) {
  // No number is added after this, so the gate also has to appear for a store that has none.
  inbox_ = standin::InboxCalls::install(*server_);
  startPage(1280);
  ASSERT_TRUE(waitFor([&] { return named("inbox-connect-whatsapp-body") != nullptr; }));
  const test::FitSize sizes[] = {test::kFitSizes[0], test::kFitSizes[2]};
  test::expectFitsEverySize(
      *window_, [&] { test::settleGtk(GTK_WIDGET(window_->gobj())); },
      [&](const test::FitSize& size) {
        Gtk::Widget* column = named("inbox-connect-whatsapp-body");
        ASSERT_NE(column, nullptr);
        EXPECT_LE(column->get_allocated_width(), 440);
        int minimum = 0;
        int natural = 0;
        column->get_preferred_width(minimum, natural);
        // The allocated width alone would not reveal a column fixed at 440: it would pass the
        // check above, but its minimum would be 440 and fail here.
        EXPECT_LT(minimum, 440) << "the column is kept at least 440 wide";
        // The text has to wrap between words, neither cut off with an ellipsis nor broken inside a
        // word.
        EXPECT_EQ(test::ellipsizedLabels(*column), std::vector<std::string>{});
        EXPECT_EQ(test::wordsBrokenInside(*column), std::vector<std::string>{});
        screenshot(std::string("inbox-connect-whatsapp-") + size.name);
      },
      sizes);
}

// The operator scrolls up a long conversation, opens its customer card and
// closes it again, each with the pointer: the thread stays the same pane,
// scrolled where it was, whether the card floats over it, stands beside it
// or takes its place.
TEST_F(InboxPageTest, TheCustomerCardComesAndGoesWithoutMovingTheThread) {
  const auto now = time_.nowUtc();
  // Forty messages a minute apart, from 26 hours ago to 25 hours 21 minutes ago, make the wall
  // long enough to scroll. They all come after the long message, which is 27 hours old.
  for (int i = 0; i < 40; ++i) {
    inbox_->addMessage(json(R"({"conversation_id":"c2","direction":"in","author":"customer",
        "kind":"text","text":"Mensagem )" + std::to_string(i) + R"(","status":"received",
        "created_at":")" + date::format("%FT%TZ", std::chrono::floor<std::chrono::seconds>(
                                                      now - std::chrono::hours(26) +
                                                      std::chrono::minutes(i))) +
                            R"("})"));
  }
  startPage(1000, std::string("c2"));
  ASSERT_TRUE(waitFor([&] {
    return container_->read(inboxThreadProvider("c2")).loaded && page_->threadPane() != nullptr &&
           page_->threadPane()->entries().size() > 20;
  }));
  GtkWidget* window = GTK_WIDGET(window_->gobj());
  test::settleGtk(window);
  struct Arrangement {
    int width;
    const char* card;  // where the card shows
  };
  // The three widths cover the three places of the card: over the thread, beside it and instead of
  // it. Each round closes the card at its end, so the next one starts with it closed.
  for (const Arrangement& arrangement : {Arrangement{1000, "inbox-card-overlay"},
                                         Arrangement{1100, "inbox-card-side"},
                                         Arrangement{800, "inbox-customer-card"}}) {
    SCOPED_TRACE(arrangement.card);
    resize(arrangement.width);
    test::settleGtk(window);
    // Taken after the resize, so the comparisons below test what the card does to the pane and not
    // what a change of layout does.
    ThreadPane* pane = page_->threadPane();
    ASSERT_NE(pane, nullptr);
    Gtk::Widget* wall = named("inbox-thread-wall");
    ASSERT_NE(wall, nullptr);
    Gtk::ScrolledWindow* scroller = firstScroller(*wall);
    ASSERT_NE(scroller, nullptr);
    // This reference keeps the adjustment alive and readable even if its pane were replaced. That
    // is why the pane is compared before the scroll position below: an abandoned adjustment would
    // still hold the old value.
    Glib::RefPtr<Gtk::Adjustment> thread = scroller->get_vadjustment();
    // Up from the newest message with the wheel.
    // Above the wall's middle, where its (empty) state overlay lies.
    pointerTo(*scroller, scroller->get_allocated_height() / 3);
    // Button 4 is the wheel turned up in X, here three notches.
    test::xdotool({"click", "--repeat", "3", "4"});
    test::settleGtk(window);
    const double scrolled = thread->get_value();
    // The lowest scroll position is upper minus page size. With 3000 and 600 that is 2400, so the
    // value must be below 2396 to count as scrolled up.
    ASSERT_LT(scrolled, thread->get_upper() - thread->get_page_size() - 4) << "not scrolled up";

    // Checks for mapped first because named() also finds hidden widgets, and a click at a hidden
    // one's place would hit something else.
    auto press = [&](const std::string& name) {
      Gtk::Widget* widget = named(name);
      ASSERT_NE(widget, nullptr) << name;
      ASSERT_TRUE(widget->get_mapped()) << name;
      pointerTo(*widget);
      test::xdotool({"click", "1"});
      test::settleGtk(window);
    };
    press("inbox-header-identity");
    ASSERT_TRUE(page_->cardOpen());
    Gtk::Widget* card = named(arrangement.card);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->get_mapped());
    ASSERT_EQ(page_->threadPane(), pane) << "the thread was made again";
    EXPECT_EQ(thread->get_value(), scrolled);
    screenshot(std::string("inbox-card-open-") + arrangement.card);

    press("inbox-card-close");
    ASSERT_FALSE(page_->cardOpen());
    EXPECT_EQ(named(arrangement.card), nullptr);
    ASSERT_EQ(page_->threadPane(), pane) << "the thread was made again";
    // Matters most at 800, where the card had taken the thread's place and the same pane has to
    // come back on screen.
    EXPECT_TRUE(pane->get_mapped());
    EXPECT_EQ(thread->get_value(), scrolled);
  }
}

TEST_F(InboxPageTest, OfflineShowsTheBannerAndKeepsTheDraft) {
  startPage(1280, "c1");
  ASSERT_TRUE(waitFor([&] { return page_->threadPane() != nullptr; }));
  EXPECT_EQ(page_->statusDot().link(), InboxConnectionLink::live);
  // The banner is in the tree while connected too, so its visible flag is what changes.
  EXPECT_EQ(named("inbox-connection-banner")->get_visible(), false);
  goOffline();
  ASSERT_TRUE(waitFor([&] { return page_->statusDot().link() != InboxConnectionLink::live; }));
  settle();
  EXPECT_TRUE(named("inbox-connection-banner")->get_visible());
  InboxComposer& composer = page_->threadPane()->composer();
  EXPECT_FALSE(composer.canSend());
  EXPECT_EQ(composer.hint(), "Sem conexão: a mensagem fica no rascunho");
  composer.field().get_buffer()->set_text("fica guardado");
  // The key counts as handled although nothing is sent. Were it passed on, the text view would
  // insert a line break and the comparison below would fail.
  EXPECT_TRUE(sendKey(composer.field(), GDK_KEY_Return, GDK_KEY_PRESS));
  EXPECT_EQ(composer.text(), "fica guardado");
  // Checked with text in the field, so the button is off because of the lost connection and not
  // because there is nothing to send.
  EXPECT_FALSE(composer.sendButton().get_sensitive());
  screenshot("inbox-offline");
  // Another conversation and back: the text is still there.
  page_->select(std::string("c2"));
  settle();
  page_->select(std::string("c1"));
  settle();
  // The composer is fetched again from the page, because the pane may have changed with the
  // selection and the reference above may no longer be the one shown.
  EXPECT_EQ(page_->threadPane()->composer().text(), "fica guardado");
}

// A conversation open beside the navigation rail fits the default, the
// narrowest wide and the smallest window.
TEST_F(InboxPageTest, AnOpenConversationFitsEveryWindowBesideTheRail) {
  startPage(1280, std::string("c1"));
  ASSERT_TRUE(waitFor([&] { return list().loaded && named("inbox-tile-c1") != nullptr; }));
  // No list of sizes is passed, unlike in the gate test, so the helper's default set applies.
  // settle() runs as its callback to let the page finish its layout before it is measured.
  test::expectFitsEverySize(
      *window_, [&] { settle(); },
      [&](const test::FitSize& size) { screenshot(std::string("fit_inbox_") + size.name); });
}

}  // namespace
}  // namespace inbox_page_test
}  // namespace pdv
