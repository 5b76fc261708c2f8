// The conversation's actions under Xvfb against the stand-in server's
// inbox: the thread header toggles the bot, marks the number and resolves;
// the ignored numbers page lists, adds and gives numbers back; the new
// conversation dialog starts a conversation with a local customer; the
// customer card and the order shortcuts open an order tab linked to the
// conversation, and the order tab's return chip leads back. Screenshots go
// to build/artifacts.
#include <gtest/gtest.h>

#include "pdv/inbox/inbox_action_rules.h"
#include "pdv/order/open_orders_notifier.h"
#include "pdv/pages/inbox/ignored_numbers_page.h"
#include "pdv/pages/inbox/new_conversation_dialog.h"
#include "pdv/pages/inbox/thread_header.h"
#include "pdv/pages/inbox/thread_pane.h"
#include "pdv/pages/order_editor/widgets/order_tab_banners.h"
#include "pdv/router/pdv_routes.h"
#include "pdv/widgets/kit/order_tab_scope.h"
#include "tests/gui/pages/inbox/inbox_page_fixture.h"
#include "ui/theme/theme_mode.h"

namespace pdv {
namespace inbox_actions_test {
namespace {

// Gives nullptr when no widget has the name, which the tests use to check that something is
// absent. Unlike named(), it takes the root to search, as needed for windows a test makes itself.
Gtk::Widget* actionsFind(Gtk::Widget& root, const std::string& name) {
  return test::inboxFindNamed(root, name);
}

// Appends to `out` without clearing it, so callers start with an empty string. Each label's text
// is followed by a line break, hence the "\n" in the expected values.
void actionsTexts(Gtk::Widget& root, std::string& out) {
  test::inboxLabelTexts(root, out);
}

// Flooring to whole seconds matters because %T prints a fraction for finer time points:
// 12:00:00.750 comes out as 12:00:00Z. The Z holds because system_clock time is formatted as UTC.
std::string actionsIso(std::chrono::system_clock::time_point t) {
  return date::format("%FT%TZ", std::chrono::floor<std::chrono::seconds>(t));
}

class InboxActionsTest : public test::InboxPageFixture {
 protected:
  InboxActionsTest() : InboxPageFixture(Lookup::anyInWindow) {
    using std::chrono::minutes;
    // All times are counted from the test clock, not the machine's, so the ages and the pause
    // below keep their distance from what time_.advance() does later.
    const auto now = time_.nowUtc();
    inbox_->addConversation(json(R"({"id":"m1","instance_name":"loja-1","state":"waiting",
        "state_reason":"atraso","store_id":"s1","display_name":"Maria Oliveira",
        "customer_phone":"5511988880001","unread_count":1,
        "last_message_at":")" + actionsIso(now - minutes(3)) +
                                 R"("})"));
    // The state_reason is what makes the header suggest marking this number, with the text "Parece
    // fornecedor".
    inbox_->addConversation(json(R"({"id":"f1","instance_name":"loja-1","state":"waiting",
        "state_reason":"nao_cliente_fornecedor","store_id":"s1","display_name":"Distribuidora Sol",
        "customer_phone":"5511977770000",
        "last_message_at":")" + actionsIso(now - minutes(4)) +
                                 R"("})"));
    // bot_muted_until lies 30 s ahead, so the conversation opens paused and can run out of its
    // pause within a test.
    inbox_->addConversation(json(R"({"id":"p1","instance_name":"loja-1","state":"human",
        "store_id":"s1","display_name":"Paulo","customer_phone":"5511966660000",
        "bot_muted_until":")" + actionsIso(now + std::chrono::seconds(30)) +
                                 R"(",
        "last_message_at":")" + actionsIso(now - minutes(5)) +
                                 R"("})"));
    // The fixture's customer João Souza (cust-1) writes from his phone.
    inbox_->addConversation(json(R"({"id":"j1","instance_name":"loja-1","state":"human",
        "store_id":"s1","display_name":"João","customer_phone":"5516999998888",
        "last_message_at":")" + actionsIso(now - minutes(2)) +
                                 R"("})"));
    // The message carries the same time as the conversation's last_message_at, which keeps the
    // list and the thread in agreement. The same goes for j1 below.
    inbox_->addMessage(json(R"({"conversation_id":"m1","direction":"in","author":"customer",
        "kind":"text","text":"Meu pedido está demorando","status":"received",
        "created_at":")" + actionsIso(now - minutes(3)) +
                            R"("})"));
    inbox_->addMessage(json(R"({"conversation_id":"j1","direction":"in","author":"customer",
        "kind":"text","text":"Quero pedir de novo","status":"received",
        "created_at":")" + actionsIso(now - minutes(2)) +
                            R"("})"));
    // Two recent orders with different reach: ord-4 can be opened on this terminal, while
    // ord-elsewhere is known only from this summary. The product counts of 3 and 1 bring out both
    // the plural and the singular wording.
    inbox_->setCustomerSummary("cust-1", json(R"({"orders_count":3,"canceled_count":1,
        "average_ticket_cents":4590,"first_order_at":"2024-01-10T15:00:00Z",
        "last_order_at":"2024-03-01T15:00:00Z",
        "top_products":[{"key":"p1","name":"Pizza Calabresa","orders":3},
                        {"key":"p2","name":"Refrigerante 2L","orders":1}],
        "recent_orders":[
          {"id":"ord-4","control":"88","kind":"delivery","saleschannel":"querana_food",
           "status":"pending","total_price_cents":5200,"created_at":"2024-03-01T15:00:00Z"},
          {"id":"ord-elsewhere","kind":"delivery","saleschannel":"ifood",
           "status":"cancellation_requested","total_price_cents":3100,
           "created_at":"2024-02-01T15:00:00Z"}]})"));
  }

  void resizeTo(int width) {
    window_->resize(width, 800);
    ASSERT_TRUE(waitFor([&] { return window_->get_width() == width; }))
        << "window " << window_->get_width();
    settle();
  }

  // Null when the name is missing or belongs to something other than a button, so a click needs
  // the widget to be there first; the waits on named() before many clicks see to that.
  Gtk::Button* button(const std::string& name) { return dynamic_cast<Gtk::Button*>(named(name)); }
  // Collects the whole main window anew at each call, so hasText() sees the present state. It
  // searches for a part of the text, not a whole label, and does not look into windows a test
  // opens itself.
  std::string texts() {
    std::string out;
    actionsTexts(*window_, out);
    return out;
  }
  bool hasText(const std::string& text) { return texts().find(text) != std::string::npos; }
  // Empty for an id the server does not hold; the tests use -> directly because they ask for ids
  // added in the constructor.
  std::optional<boost::json::object> server(const std::string& id) {
    return inbox_->conversation(id);
  }
};

TEST_F(InboxActionsTest, HeaderTogglesTheBotMarksTheNumberAndResolves) {
  startPage(1280, "m1");
  // The header's buttons appear only after the conversation has loaded, so the first lookup has to
  // wait.
  ASSERT_TRUE(waitFor([&] { return named("inbox-bot-toggle") != nullptr; }));
  ThreadHeader& header = page_->threadPane()->header();
  EXPECT_TRUE(header.wide());
  EXPECT_EQ(textOf("inbox-bot-status-label"), "Robô ativo\n");
  EXPECT_EQ(textOf("inbox-bot-toggle"), "Assumir conversa\n");
  EXPECT_EQ(textOf("inbox-header-phone"), "+55 (11) 98888-0001\n");
  EXPECT_NE(named("inbox-new-order-button"), nullptr);

  // Take the conversation over: the server pauses the bot.
  button("inbox-bot-toggle")->clicked();
  ASSERT_TRUE(waitFor([&] { return textOf("inbox-bot-toggle") == "Devolver ao robô\n"; }));
  EXPECT_TRUE(textOf("inbox-bot-status-label").starts_with("Robô pausado até "));
  // Read after the button has changed, so that the last recorded call is the one this click made.
  EXPECT_EQ(calls("inbox-bot").back().frame.at("bot_action").as_string(), "pause");
  // Give it back.
  button("inbox-bot-toggle")->clicked();
  ASSERT_TRUE(waitFor([&] { return textOf("inbox-bot-toggle") == "Assumir conversa\n"; }));
  EXPECT_EQ(calls("inbox-bot").back().frame.at("bot_action").as_string(), "resume");

  // Marking asks first; "Cancelar" sends nothing.
  const std::size_t before = calls("inbox-bot").size();
  button("inbox-ignore-number")->clicked();
  ASSERT_TRUE(waitFor([&] { return named("inbox-ignore-cancel") != nullptr; }));
  EXPECT_TRUE(hasText("O robô não vai mais responder a este número."));
  shot(*window_, "inbox-header-mark-confirm");
  button("inbox-ignore-cancel")->clicked();
  ASSERT_TRUE(waitFor([&] { return named("inbox-ignore-cancel") == nullptr; }));
  // Gives a request sent by mistake the time to arrive; without it the unchanged count would prove
  // little.
  settle();
  EXPECT_EQ(calls("inbox-bot").size(), before);
  button("inbox-ignore-number")->clicked();
  ASSERT_TRUE(waitFor([&] { return named("inbox-ignore-confirm") != nullptr; }));
  button("inbox-ignore-confirm")->clicked();
  ASSERT_TRUE(
      waitFor([&] { return textOf("inbox-bot-status-label") == "Robô não atende este número\n"; }));
  EXPECT_EQ(calls("inbox-bot").back().frame.at("bot_action").as_string(), "stop");
  // A marked number cannot be marked again, so the button goes, and the toggle becomes the way to
  // undo the marking.
  EXPECT_EQ(named("inbox-ignore-number"), nullptr);
  EXPECT_EQ(textOf("inbox-bot-toggle"), "Devolver ao robô\n");

  // A failed action shows the one error line; the next action clears it.
  server_->handleRpc("inbox-resolve", [](const standin::RpcCall&) {
    return std::optional<standin::RpcReply>(standin::RpcReply::error("internal", "falhou"));
  });
  // The handler set just above answers with an error, so this click ends in the failure line
  // instead of a closed conversation.
  button("inbox-resolve")->clicked();
  ASSERT_TRUE(waitFor([&] { return named("inbox-action-error") != nullptr; }));
  EXPECT_EQ(textOf("inbox-action-error"), "Não foi possível concluir a ação. Tente de novo.\n");
  shot(*window_, "inbox-header-wide");
  button("inbox-bot-toggle")->clicked();
  // This and the two checks after it follow the click directly, with no wait between: they
  // describe the time while the request is under way, and a settle() here could let the answer
  // arrive and end the busy state.
  EXPECT_EQ(named("inbox-action-error"), nullptr) << "cleared when the next action starts";
  EXPECT_TRUE(header.busy());
  EXPECT_FALSE(button("inbox-resolve")->get_sensitive()) << "every action waits while busy";
  ASSERT_TRUE(waitFor([&] { return !header.busy(); }));
  EXPECT_FALSE(header.actionError());

  // The server kept the marked number in its one list: the page shows it.
  auto* listMenu = dynamic_cast<Gtk::MenuButton*>(named("inbox-menu"));
  ASSERT_NE(listMenu, nullptr);
  ASSERT_NE(listMenu->get_popup(), nullptr);
  // A GTK menu lives in a window of its own, so its entries are reached through the button's popup
  // rather than by name from the main window. The entry has to be the first one in the menu.
  Gtk::Widget* menuEntry = listMenu->get_popup()->get_children().front();
  ASSERT_EQ(menuEntry->get_name(), "inbox-menu-ignored");
  dynamic_cast<Gtk::MenuItem*>(menuEntry)->activate();
  EXPECT_EQ(router_->location(), kIgnoredNumbersLocation);
}

TEST_F(InboxActionsTest, ResolveAndThePauseThatEndsWithoutAnyEvent) {
  startPage(1280, "p1");
  ASSERT_TRUE(waitFor([&] { return named("inbox-bot-status-label") != nullptr; }));
  EXPECT_TRUE(textOf("inbox-bot-status-label").starts_with("Robô pausado até "));
  EXPECT_EQ(textOf("inbox-bot-toggle"), "Devolver ao robô\n");
  // The pause ends 30 s from now; the header's 20 s redraws catch it.
  time_.advance(std::chrono::seconds(20));
  settle();
  // 20 s have passed and 10 of the pause remain, so a redraw now must not change the status.
  EXPECT_TRUE(textOf("inbox-bot-status-label").starts_with("Robô pausado até "));
  // This brings the clock to 40 s, 10 past the end. The server sends nothing about it, so the new
  // status has to come from the header comparing the time again.
  time_.advance(std::chrono::seconds(20));
  ASSERT_TRUE(waitFor([&] { return textOf("inbox-bot-status-label") == "Robô ativo\n"; }));
  EXPECT_EQ(textOf("inbox-bot-toggle"), "Assumir conversa\n");

  ASSERT_TRUE(waitFor([&] { return realtime() && button("inbox-resolve")->get_sensitive(); }));
  button("inbox-resolve")->clicked();
  ASSERT_TRUE(waitFor([&] {
    // The button is looked up anew and checked for null because the header may be rebuilt
    // meanwhile. Being insensitive is not enough by itself, as a busy header disables it too; only
    // together with !busy() does it mean that the conversation is closed.
    return server("p1")->at("state").as_string() == "closed" && button("inbox-resolve") &&
           !button("inbox-resolve")->get_sensitive() && !page_->threadPane()->header().busy();
  }));
  EXPECT_TRUE(button("inbox-bot-toggle")->get_sensitive()) << "only Resolver waits on a closed one";
}

TEST_F(InboxActionsTest, NarrowHeaderSuggestsTheMarkingAndSendsItAtOnce) {
  startPage(1280);
  // Waits until f1 is in the loaded list, so that the pane made below finds its conversation
  // there.
  ASSERT_TRUE(waitFor([&] { return list().loaded && list().conversations.contains("f1"); }));
  // A narrow pane of its own, as the single-column layout shows it.
  Gtk::Window narrow;
  narrow.set_default_size(520, 600);
  narrow.set_decorated(false);
  int toggled = 0;
  // The pane is managed, so the window it is added to owns it. The last callback only counts its
  // calls; the test ends by checking that none came.
  auto* pane = Gtk::manage(new ThreadPane(
      *container_, "f1", [] {}, [&] { ++toggled; }));
  narrow.add(*pane);
  narrow.show_all();
  ThreadHeader& header = pane->header();
  ASSERT_TRUE(waitFor(
      [&] { return !header.wide() && actionsFind(narrow, "inbox-thread-menu") != nullptr; }));
  // Confirms that the narrow form follows from the width GTK really gave the header, as the
  // window's default size is only a request.
  EXPECT_LT(header.get_allocated_width(), kThreadHeaderWideFrom);
  std::string reason;
  actionsTexts(*actionsFind(narrow, "inbox-suggest-reason"), reason);
  EXPECT_EQ(reason, "Parece fornecedor\n");
  EXPECT_EQ(actionsFind(narrow, "inbox-header-phone"), nullptr) << "no phone line when narrow";
  EXPECT_NE(actionsFind(narrow, "inbox-back"), nullptr);
  ASSERT_NE(header.menu(), nullptr);
  // The menu offers the card but no marking while one is suggested.
  std::vector<std::string> entries;
  for (Gtk::Widget* item : header.menu()->get_children()) {
    entries.push_back(item->get_name());
  }
  EXPECT_EQ(entries, std::vector<std::string>{"inbox-client-button"});
  // The actions share a wrapping row while they fit the width.
  Gtk::Widget* toggle = actionsFind(narrow, "inbox-bot-toggle");
  Gtk::Widget* resolve = actionsFind(narrow, "inbox-resolve");
  ASSERT_NE(toggle, nullptr);
  ASSERT_NE(resolve, nullptr);
  // Compares vertical centres instead of tops, so buttons of different heights still count as one
  // row: y 10 with height 34 and y 12 with height 31 both give 27. The tolerance of 1 covers the
  // halving of odd heights.
  auto middle = [](Gtk::Widget* w) {
    return w->get_allocation().get_y() + w->get_allocation().get_height() / 2;
  };
  EXPECT_NEAR(middle(toggle), middle(resolve), 1);
  EXPECT_LT(toggle->get_allocation().get_x(), resolve->get_allocation().get_x());
  shot(narrow, "inbox-header-narrow");
  dynamic_cast<Gtk::Button*>(actionsFind(narrow, "inbox-ignore-suggested"))->clicked();
  // Waits for the server's record first, which shows that one click was enough to send the
  // marking. The header follows in the next wait.
  ASSERT_TRUE(waitFor([&] { return server("f1")->at("bot_stopped").as_bool(); }));
  EXPECT_EQ(named("inbox-ignore-confirm"), nullptr) << "no question asked";
  ASSERT_TRUE(waitFor([&] { return actionsFind(narrow, "inbox-suggest-reason") == nullptr; }));
  std::string status;
  actionsTexts(*actionsFind(narrow, "inbox-bot-status-label"), status);
  EXPECT_EQ(status, "Robô não atende este número\n");
  EXPECT_EQ(toggled, 0);
}

// While a conversation has not loaded its wall shows a stand-in (the
// spinner, or the failure text), made anew each time the wall is drawn
// again (a change of theme here). The one replaced goes for good instead of
// living on, taken out, with the pane.
TEST_F(InboxActionsTest, TheWallsStandInGoesWhenItIsReplaced) {
  // The full page is started first so that the list is loaded; the pane under test then sits in a
  // window of its own with an id the server does not have.
  startPage(1280);
  ASSERT_TRUE(waitFor([&] { return list().loaded; }));
  Gtk::Window alone;
  alone.set_default_size(520, 600);
  alone.set_decorated(false);
  auto* pane = Gtk::manage(new ThreadPane(*container_, "no-such-conversation"));
  alone.add(*pane);
  alone.show_all();
  const auto standIn = [&]() -> Gtk::Widget* {
    Gtk::Widget* found = nullptr;
    std::function<void(Gtk::Widget&)> look = [&](Gtk::Widget& w) {
      auto* label = dynamic_cast<Gtk::Label*>(&w);
      // The mapped check passes over a spinner or label that exists but is not on screen.
      if (found == nullptr && w.get_mapped() &&
          (dynamic_cast<Gtk::Spinner*>(&w) != nullptr ||
           (label != nullptr && label->get_text() == "Não foi possível carregar a conversa"))) {
        found = &w;
      }
      if (auto* container = dynamic_cast<Gtk::Container*>(&w)) {
        for (Gtk::Widget* child : container->get_children()) {
          look(*child);
        }
      }
    };
    look(*pane);
    return found;
  };
  Gtk::Widget* first = nullptr;
  // The condition also stores the widget it finds, so `first` is set once the wait succeeds.
  ASSERT_TRUE(waitFor([&] { return (first = standIn()) != nullptr; }));
  // Static because GWeakNotify is a plain function pointer and its lambda can capture nothing. It
  // is reset on the next line since a static keeps its value when the test is repeated in one
  // process.
  static bool firstGone = false;
  firstGone = false;
  GWeakNotify noteGone = [](gpointer, GObject*) { firstGone = true; };
  // A weak reference does not keep the widget alive; it only calls back when the widget is
  // disposed of. An ordinary reference would prevent the very thing being tested.
  g_object_weak_ref(G_OBJECT(first->gobj()), noteGone, nullptr);
  // Kept as the C object because `first` may point to a deleted wrapper once the theme has
  // changed.
  GObject* watched = G_OBJECT(first->gobj());

  test::runToCompletion(container_->read(themeModeProvider.notifier()).toggleTheme());
  settle();
  EXPECT_TRUE(firstGone) << "the stand-in shown before lives on";
  EXPECT_NE(standIn(), nullptr);
  // The weak reference may be removed only while the object still lives; after the callback has
  // run it is already gone, and `watched` must not be touched.
  if (!firstGone) {
    g_object_weak_unref(watched, noteGone, nullptr);
  }
}

TEST_F(InboxActionsTest, IgnoredNumbersPageListsAddsAndGivesBack) {
  // One entry has a phone and a label, the other has neither, so the page also has to name a
  // contact it knows nothing about. Both are added before the page reads the list.
  inbox_->addIgnoredNumber(
      json(R"({"id":"ign-a","phone":"5511977770000","label":"Distribuidora Sol"})"));
  inbox_->addIgnoredNumber(json(R"({"id":"ign-b"})"));
  startPage(1280);
  auto* page = Gtk::manage(new IgnoredNumbersPage(*container_));
  host_->setPages(*page);
  settle();
  // numbers() stays empty until the list has been read, which sets "not loaded yet" apart from a
  // list without entries.
  ASSERT_TRUE(waitFor([&] { return page->numbers().has_value(); }));
  EXPECT_TRUE(hasText("Distribuidora Sol"));
  EXPECT_TRUE(hasText("+55 (11) 97777-0000"));
  EXPECT_TRUE(hasText("Contato sem telefone"));

  // Letters only: no request.
  page->phoneField().set_text("abc");
  page->addButton().clicked();
  settle();
  EXPECT_TRUE(hasText("Digite o número com DDD."));
  EXPECT_TRUE(calls("inbox-ignored-add").empty());

  // Brackets, blanks and a hyphen go as digits; a blank name as no label.
  page->phoneField().set_text("(11) 96666-1234");
  page->labelField().set_text("   ");
  page->addButton().clicked();
  ASSERT_TRUE(waitFor([&] { return !page->adding() && page->numbers()->size() == 3; }));
  // Comparing the serialized value, quotes included, shows that the phone goes out as a JSON
  // string and not as a number.
  EXPECT_EQ(boost::json::serialize(calls("inbox-ignored-add").back().frame.at("phone")),
            R"("11966661234")");
  EXPECT_FALSE(calls("inbox-ignored-add").back().frame.contains("label"));
  // The server's reply, not the typed text, fills the new row: 11966661234 was sent and
  // 5511966661234 is listed.
  EXPECT_EQ(page->numbers()->front().phone, "5511966661234") << "the stored number goes first";
  // A successful add empties the field and also takes away the message left by the attempt with
  // letters.
  EXPECT_EQ(page->phoneField().get_text(), "");
  EXPECT_FALSE(hasText("Digite o número com DDD."));

  // Giving a number back asks; "Cancelar" keeps it.
  button("ignored-remove-ign-a")->clicked();
  ASSERT_TRUE(waitFor([&] { return named("ignored-remove-cancel") != nullptr; }));
  EXPECT_TRUE(hasText(
      "O robô volta a responder Distribuidora Sol. As conversas deste número continuam aqui."));
  shot(*window_, "inbox-ignored-remove-confirm");
  button("ignored-remove-cancel")->clicked();
  ASSERT_TRUE(waitFor([&] { return named("ignored-remove-cancel") == nullptr; }));
  EXPECT_TRUE(calls("inbox-ignored-remove").empty());
  // Cancelling must leave the row usable, as the next step presses the same button again.
  EXPECT_TRUE(button("ignored-remove-ign-a")->get_sensitive());
  button("ignored-remove-ign-a")->clicked();
  ASSERT_TRUE(waitFor([&] { return named("ignored-remove-confirm") != nullptr; }));
  button("ignored-remove-confirm")->clicked();
  ASSERT_TRUE(waitFor([&] { return named("ignored-ign-a") == nullptr; }));
  // Two at the start, one added and one given back leave two. This reads the server's own list, so
  // it holds beyond what the page shows.
  EXPECT_EQ(inbox_->ignoredNumbers().size(), 2u);
  shot(*window_, "inbox-ignored-numbers");
}

TEST_F(InboxActionsTest, NewConversationWithALocalCustomer) {
  startPage(1280);
  ASSERT_TRUE(waitFor([&] { return list().loaded; }));
  button("inbox-new-conversation")->clicked();
  ASSERT_TRUE(waitFor(
      [&] { return named("inbox-new-phone") != nullptr && named("inbox-new-text") != nullptr; }));
  auto* dialog = dynamic_cast<NewConversationDialog*>(named("inbox-new-conversation-dialog"));
  ASSERT_NE(dialog, nullptr);
  // The dialog picks the only number by itself, but not at once, so the wait has to come before
  // the check that the choice is hidden.
  ASSERT_TRUE(
      waitFor([&] { return dialog->chosenInstance() == std::optional<std::string>("loja-1"); }));
  EXPECT_EQ(named("inbox-new-instance")->get_visible(), false) << "one number: no choice";
  EXPECT_TRUE(named("inbox-new-phone")->get_mapped());
  EXPECT_TRUE(named("inbox-new-text")->get_mapped());
  EXPECT_TRUE(hasText("Digite o número ou busque pelo nome"));

  // A name: one search 250 ms after the last key.
  dialog->phoneField().set_text("J");
  dialog->phoneField().set_text("Jo");
  EXPECT_TRUE(hasText("Escolha um cliente da lista ou digite o número"));
  // Both edits happened at the same test time, so 249 ms is one short of the delay and must bring
  // no suggestions; the single millisecond added afterwards starts the search.
  time_.advance(std::chrono::milliseconds(249));
  settle();
  EXPECT_TRUE(dialog->suggestions().empty());
  time_.advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(waitFor([&] { return named("inbox-suggestion-cust-1") != nullptr; }));
  EXPECT_TRUE(hasText("(16) 99999-8888"));
  EXPECT_FALSE(dialog->startButton().get_sensitive()) << "a name never starts";
  button("inbox-suggestion-cust-1")->clicked();
  // Choosing a customer replaces the typed name with the bare digits of the phone and closes the
  // suggestions, which turns the field into something that can start a conversation.
  EXPECT_EQ(dialog->phoneField().get_text(), "16999998888");
  EXPECT_TRUE(dialog->suggestions().empty());
  dialog->messageField().get_buffer()->set_text("Olá João! Seu pedido saiu.");
  settle();
  EXPECT_TRUE(dialog->startButton().get_sensitive());
  shot(*window_, "inbox-new-conversation");
  dialog->startButton().clicked();
  // The phone sent, 16999998888, is j1's 5516999998888 without the country code, so the server
  // answers with the existing conversation and the page selects that one.
  ASSERT_TRUE(waitFor([&] { return page_->selectedId() == std::optional<std::string>("j1"); }));
  const auto started = calls("inbox-start");
  // One click must send one request; the fields are read only after the count is known, as
  // started[0] needs an entry.
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].frame.at("phone").as_string(), "16999998888");
  EXPECT_EQ(started[0].frame.at("text").as_string(), "Olá João! Seu pedido saiu.");
  EXPECT_EQ(named("inbox-new-phone"), nullptr) << "the dialog closed";
  ASSERT_TRUE(waitFor([&] { return hasText("Olá João! Seu pedido saiu."); }));
}

TEST_F(InboxActionsTest, CardAndOrderShortcutsOpenALinkedTabAndComeBack) {
  startPage(1280, "j1");
  ASSERT_TRUE(waitFor([&] { return textOf("inbox-card-name") == "João Souza\n"; }));
  ASSERT_TRUE(waitFor([&] { return named("recent-ord-4") != nullptr; }));
  EXPECT_TRUE(hasText("Cliente desde"));
  EXPECT_TRUE(hasText("Ticket médio"));
  // The blank between the sign and the amount is a no-break space, so an ordinary one would not
  // match. The value is the 4590 cents of average_ticket_cents.
  EXPECT_TRUE(hasText("R$\u00A045,90"));
  EXPECT_TRUE(hasText("10/01/2024"));
  EXPECT_TRUE(hasText("Cancelados"));
  EXPECT_TRUE(hasText("3 pedidos"));
  EXPECT_TRUE(hasText("1 pedido"));
  EXPECT_TRUE(hasText("Querana Food"));
  EXPECT_TRUE(hasText("Cancelamento solicitado"));
  EXPECT_TRUE(hasText("Novo pedido para João"));
  ASSERT_TRUE(waitFor([&] { return named("recent-tap-ord-4") != nullptr; }));
  // The order is still listed, as its status text above shows, but without the widget that opens
  // it.
  EXPECT_EQ(named("recent-tap-ord-elsewhere"), nullptr) << "not on this terminal";
  EXPECT_EQ(named("inbox-ongoing-order-button"), nullptr);
  shot(*window_, "inbox-customer-card");
  // The card takes the side column's whole height; the stats stand two a line.
  Gtk::Widget* side = named("inbox-card-side");
  Gtk::Widget* card = named("inbox-customer-card");
  ASSERT_NE(side, nullptr);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->get_allocated_height(), side->get_allocated_height());
  // Equal heights alone would also pass if both had shrunk, so the card must be tall as well.
  EXPECT_GT(card->get_allocated_height(), 600);

  // "Novo pedido" from the card: a tab for João, linked to the conversation.
  button("inbox-card-new-order-button")->clicked();
  ASSERT_TRUE(waitFor([&] { return router_->location().starts_with("/orders/new/"); }));
  const OpenOrdersState& open = container_->read(openOrdersProvider);
  ASSERT_EQ(open.tabs.size(), 1u);
  // A copy, because later steps change the open tabs and this tab's id is still needed after that.
  const OrderTab tab = open.tabs.front();
  ASSERT_TRUE(tab.inboxLink);
  EXPECT_EQ(tab.inboxLink->conversationId, "j1");
  EXPECT_EQ(tab.inboxLink->title, "João");
  // The origin is where the tab was opened from; the link ties it to the conversation. They are
  // kept apart, as the recent order at the end has the first without the second.
  EXPECT_EQ(tab.origin, PdvRoutes::inboxConversation("j1"));
  const auto draft = container_->read(orderTabProvider(tab.id));
  ASSERT_TRUE(draft.customer);
  EXPECT_EQ(draft.customer->id, "cust-1");

  // The header offers to continue it; "Novo pedido" opens no second tab.
  ASSERT_TRUE(
      waitFor([&] { return textOf("inbox-ongoing-order-button") == "Continuar pedido\n"; }));
  // Moves the router off the tab first, so that the location checked after the click can only come
  // from the button leading back to the same tab.
  router_->go("/inbox").detach();
  button("inbox-new-order-button")->clicked();
  EXPECT_EQ(router_->location(), PdvRoutes::orderNew(tab.id));
  EXPECT_EQ(container_->read(openOrdersProvider).tabs.size(), 1u);

  // The order tab's return chip leads back to the conversation.
  Gtk::Window chipWindow;
  // The chip is given only the container and learns its tab from the scope around it, so it has to
  // be packed into one that carries the tab's id.
  auto* scope = Gtk::manage(new OrderTabScope(tab.id));
  auto* chip = Gtk::manage(new InboxReturnChip(*container_));
  scope->pack_start(*chip, Gtk::PACK_SHRINK);
  chipWindow.add(*scope);
  chipWindow.show_all();
  settle();
  ASSERT_TRUE(chip->shown());
  chip->chip().clicked();
  ASSERT_TRUE(waitFor([&] { return router_->location() == PdvRoutes::inboxConversation("j1"); }));
  // The test hands the id to the page itself, in place of the route that the chip has just opened.
  page_->setRequestedConversationId("j1");
  EXPECT_EQ(page_->selectedId(), std::optional<std::string>("j1"));

  // A recent order on this terminal opens in a tab without the link.
  button("recent-tap-ord-4")->clicked();
  ASSERT_TRUE(waitFor([&] { return router_->location() == PdvRoutes::order("ord-4"); }));
  const OpenOrdersState& after = container_->read(openOrdersProvider);
  // The new order's tab is still open, so the right one is found by its order id and not by its
  // position.
  const auto opened = std::find_if(after.tabs.begin(), after.tabs.end(),
                                   [](const OrderTab& t) { return t.orderId == "ord-4"; });
  ASSERT_NE(opened, after.tabs.end());
  EXPECT_FALSE(opened->inboxLink);
  EXPECT_EQ(opened->origin, PdvRoutes::inboxConversation("j1"));
}

}  // namespace
}  // namespace inbox_actions_test
}  // namespace pdv
