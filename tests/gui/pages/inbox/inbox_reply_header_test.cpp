// A conversation answered from the keyboard under Xvfb, against the
// stand-in server's inbox: the answer takes the conversation over from the
// bot, and the thread header says so at once; the new-order button names
// the store's customer of the contact's number, else the contact, and
// follows that customer's record. Screenshots go to build/artifacts.
#include <gtest/gtest.h>

#include "core/data/data_change_notifier.h"
#include "core/data/store_registry.h"
#include "pdv/pages/inbox/thread_pane.h"
#include "pdv/widgets/inbox/inbox_composer.h"
#include "tests/gui/pages/inbox/inbox_page_fixture.h"
#include "tests/gui/support/keyboard.h"

namespace pdv {
namespace inbox_reply_header_test {
namespace {

std::string replyIso(std::chrono::system_clock::time_point t) {
  return date::format("%FT%TZ", std::chrono::floor<std::chrono::seconds>(t));
}

class InboxReplyHeaderTest : public test::InboxPageFixture {
 protected:
  InboxReplyHeaderTest() : InboxPageFixture(Lookup::onScreen) {
    using std::chrono::minutes;
    const auto now = time_.nowUtc();
    // Maria writes from the number the store has for its customer João
    // Souza (cust-1 of the synced customers).
    inbox_->addConversation(json(R"({"id":"m1","instance_name":"loja-1","state":"waiting",
        "state_reason":"human_requested","store_id":"s1","display_name":"Maria Souza",
        "customer_phone":"5516999998888","unread_count":1,
        "last_message_at":")" + replyIso(now - minutes(3)) +
                                 R"("})"));
    // A number the store does not know.
    inbox_->addConversation(json(R"({"id":"o1","instance_name":"loja-1","state":"waiting",
        "store_id":"s1","display_name":"Maria Oliveira","customer_phone":"5511977770000",
        "last_message_at":")" + replyIso(now - minutes(4)) +
                                 R"("})"));
    inbox_->addMessage(json(R"({"conversation_id":"m1","direction":"in","author":"customer",
        "kind":"text","text":"Quero falar com alguém","status":"received",
        "created_at":")" + replyIso(now - minutes(3)) +
                            R"("})"));
  }
};

TEST_F(InboxReplyHeaderTest, AnAnswerTakesTheConversationOverAndTheHeaderFollows) {
  startPage(1280, "m1");
  ASSERT_TRUE(waitFor([&] { return named("inbox-bot-toggle") != nullptr; }));
  ASSERT_TRUE(waitFor([&] { return page_->threadPane()->composer().canSend(); }));
  EXPECT_EQ(textOf("inbox-bot-status-label"), "Robô ativo\n");
  EXPECT_EQ(textOf("inbox-bot-toggle"), "Assumir conversa\n");

  // The answer, typed key by key and sent with Enter.
  InboxComposer& composer = page_->threadPane()->composer();
  composer.field().grab_focus();
  test::giveKeyboardFocus(*window_);
  test::typeText(*window_, "Já vou verificar");
  ASSERT_EQ(composer.text(), "Já vou verificar");
  test::pressKey(*window_, GDK_KEY_Return);
  ASSERT_TRUE(waitFor([&] { return textOf("inbox-bot-toggle") == "Devolver ao robô\n"; }))
      << "the header still offers: " << textOf("inbox-bot-toggle");
  EXPECT_TRUE(textOf("inbox-bot-status-label").starts_with("Robô pausado até "))
      << textOf("inbox-bot-status-label");
  const auto stored = inbox_->conversation("m1");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->at("state").as_string(), "human");
  EXPECT_TRUE(stored->at("bot_muted_until").is_string()) << "the bot is paused";
  // Taken over, it is in progress: no longer waiting, still open.
  EXPECT_EQ(named("inbox-tile-m1"), nullptr) << "the waiting tab lists it no more";
  EXPECT_EQ(page_->selectedId(), std::optional<std::string>("m1"));
  shot("inbox-reply-header");

  // Given back to the bot, the header turns round again.
  dynamic_cast<Gtk::Button*>(named("inbox-bot-toggle"))->clicked();
  ASSERT_TRUE(waitFor([&] { return textOf("inbox-bot-toggle") == "Assumir conversa\n"; }));
  EXPECT_EQ(textOf("inbox-bot-status-label"), "Robô ativo\n");
}

TEST_F(InboxReplyHeaderTest, TheNewOrderButtonNamesTheStoresCustomerOfTheNumberElseTheContact) {
  startPage(1280, "m1");
  // The number is the store's customer João Souza's: the button names him,
  // whatever name the contact gave on WhatsApp.
  ASSERT_TRUE(waitFor([&] {
    return textOf("inbox-new-order-button") == "Novo pedido para João\n";
  })) << textOf("inbox-new-order-button");
  shot("inbox-new-order-customer");

  // The customer's record changes: the button follows it.
  auto registry = container_->read(storeRegistryProvider);
  CustomerModel renamed = *registry->customers.getById("cust-1");
  renamed.name = "Joana Souza";
  registry->customers.upsert(renamed);
  container_->read(dataChangeNotifierProvider)->notify(ResourceType::customers);
  ASSERT_TRUE(waitFor([&] {
    return textOf("inbox-new-order-button") == "Novo pedido para Joana\n";
  })) << textOf("inbox-new-order-button");

  // A number the store does not know: the contact's whole name.
  page_->select("o1");
  ASSERT_TRUE(waitFor([&] {
    return textOf("inbox-new-order-button") == "Novo pedido para Maria Oliveira\n";
  })) << textOf("inbox-new-order-button");
}

}  // namespace
}  // namespace inbox_reply_header_test
}  // namespace pdv
