// A conversation answered from the keyboard under Xvfb, against the
// stand-in server's inbox: the answer takes the conversation over from the
// bot, and the thread header says so at once; the new-order button names
// the store's customer of the contact's number, else the contact, and
// follows that customer's record. Screenshots go to build/artifacts.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/router/router.h"
#include "core/data/data_change_notifier.h"
#include "core/data/store_registry.h"
#include "core/store/preferences_store.h"
#include "pdv/inbox/inbox_settings_notifier.h"
#include "pdv/pages/inbox/inbox_page.h"
#include "pdv/widgets/inbox/inbox_avatar.h"
#include "pdv/widgets/inbox/inbox_composer.h"
#include "pdv/widgets/inbox/thread_pane.h"
#include "tests/gui/support/keyboard.h"
#include "tests/pdv/inbox/inbox_state_harness.h"
#include "tests/support/build_paths.h"
#include "ui/app/ui_providers.h"
#include "ui/channels/channel_registry.h"
#include "ui/overlay/overlay_host.h"
#include "ui/theme/theme_controller.h"

namespace pdv {
namespace inbox_reply_header_test {
namespace {

Gtk::Widget* replyFind(Gtk::Widget& root, const std::string& name) {
  if (root.get_name() == name && root.get_mapped()) {
    return &root;
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      if (Gtk::Widget* found = replyFind(*child, name)) {
        return found;
      }
    }
  }
  return nullptr;
}

void replyTexts(Gtk::Widget& root, std::string& out) {
  if (auto* label = dynamic_cast<Gtk::Label*>(&root); label && label->get_mapped()) {
    out += label->get_text() + "\n";
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      replyTexts(*child, out);
    }
  }
}

std::string replyIso(std::chrono::system_clock::time_point t) {
  return date::format("%FT%TZ", std::chrono::floor<std::chrono::seconds>(t));
}

class InboxReplyHeaderTest : public test::InboxStateHarness {
 protected:
  InboxReplyHeaderTest() {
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

  void startPage(const std::string& conversation) {
    RouterConfig config;
    Route inboxRoute;
    inboxRoute.path = "/inbox";
    config.routes.push_back(inboxRoute);
    for (const char* path : {"/orders/new/:tabId", "/orders/:id"}) {
      Route route;
      route.path = path;
      config.routes.push_back(route);
    }
    config.initialLocation = "/inbox";
    router_ = std::make_shared<Router>(std::move(config));
    auto channels = std::make_shared<LocalChannelRegistry>();
    channels->setHandler("window_manager", [](const std::string& method, boost::json::value) {
      return ready(method == "isMaximized" ? boost::json::value(false) : boost::json::value());
    });
    std::vector<Override> extra;
    extra.push_back(overrideWithValue(uiSchedulerProvider, static_cast<Scheduler*>(&time_)));
    extra.push_back(overrideWithValue(preferencesStoreProvider, PreferencesStore::inMemory()));
    extra.push_back(
        overrideWithValue(channelRegistryProvider, std::shared_ptr<ChannelRegistry>(channels)));
    extra.push_back(overrideWithValue(inboxEnabledProvider, true));
    extra.push_back(overrideWithValue(appRouterProvider, router_));
    extra.push_back(
        overrideWithValue(inboxAvatarImageProvider, InboxAvatarImageLoader([](std::string, int) {
                            return ready(std::shared_ptr<GdkPixbuf>());
                          })));
    start(std::move(extra), true);
    theme_ = std::make_unique<ThemeController>(*container_);
    page_ = Gtk::manage(new InboxPage(*container_, conversation));
    host_ = std::make_unique<OverlayHost>(*container_, time_);
    host_->setPages(*page_);
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(1280, 800);
    window_->set_decorated(false);
    window_->add(*host_);
    window_->show_all();
    settle();
  }

  ~InboxReplyHeaderTest() override {
    window_.reset();
    host_.reset();
    theme_.reset();
    settle();
  }

  void settle() {
    for (int i = 0; i < 4; ++i) {
      test::pumpUntil([] { return false; }, std::chrono::milliseconds(40), nullptr);
      while (Gtk::Main::events_pending()) {
        Gtk::Main::iteration(false);
      }
    }
  }

  bool waitFor(const std::function<bool()>& done) {
    return test::pumpUntil(
        [&] {
          while (Gtk::Main::events_pending()) {
            Gtk::Main::iteration(false);
          }
          return done();
        },
        std::chrono::seconds(10), nullptr);
  }

  void shot(const std::string& name) {
    settle();
    auto dir = pdv::test::binaryDir() / "artifacts";
    std::filesystem::create_directories(dir);
    auto image = Gdk::Pixbuf::create(window_->get_window(), 0, 0, window_->get_width(),
                                     window_->get_height());
    ASSERT_TRUE(image) << name;
    image->save((dir / (name + ".png")).string(), "png");
  }

  Gtk::Widget* named(const std::string& name) { return replyFind(*window_, name); }
  std::string textOf(const std::string& name) {
    std::string out;
    if (Gtk::Widget* widget = named(name)) {
      replyTexts(*widget, out);
    }
    return out;
  }

  std::shared_ptr<Router> router_;
  std::unique_ptr<ThemeController> theme_;
  InboxPage* page_ = nullptr;
  std::unique_ptr<OverlayHost> host_;
  std::unique_ptr<Gtk::Window> window_;
};

TEST_F(InboxReplyHeaderTest, AnAnswerTakesTheConversationOverAndTheHeaderFollows) {
  startPage("m1");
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
  startPage("m1");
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
