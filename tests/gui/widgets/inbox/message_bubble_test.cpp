// Message bubbles of a conversation drawn under Xvfb: each sits on the
// side of its sender at its own width, and drawing them leaves GTK nothing
// to warn about (a box drawn without a size warns on every frame).
#include <glib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdv/pages/inbox/thread_pane.h"
#include "tests/gui/support/widget_fixture.h"

namespace pdv {
namespace message_bubble_test {
namespace {

// The warnings GTK logs while it lives.
class GtkWarningsSeen {
 public:
  GtkWarningsSeen() {
    handler_ = g_log_set_handler(
        "Gtk", GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL),
        +[](const gchar*, GLogLevelFlags, const gchar* message, gpointer self) {
          static_cast<GtkWarningsSeen*>(self)->lines.emplace_back(message);
        },
        this);
  }
  ~GtkWarningsSeen() { g_log_remove_handler("Gtk", handler_); }
  GtkWarningsSeen(const GtkWarningsSeen&) = delete;
  GtkWarningsSeen& operator=(const GtkWarningsSeen&) = delete;

  std::vector<std::string> lines;

 private:
  guint handler_ = 0;
};

InboxMessage textMessage(std::string id, InboxDirection direction, std::string text,
                         InboxMessageStatus status) {
  InboxMessage message;
  message.id = std::move(id);
  message.conversationId = "c1";
  message.direction = direction;
  message.kind = InboxMessageKind::text;
  message.text = std::move(text);
  message.status = status;
  message.createdAt = deviceNowUtc();
  return message;
}

class MessageBubbleTest : public test::WidgetFixture {};

TEST_F(MessageBubbleTest, BubblesSitOnTheirSideAndDrawWithoutWarnings) {
  GtkWarningsSeen warnings;
  Gtk::Box wall(Gtk::ORIENTATION_VERTICAL, 0);
  const MessageBubbleContext context{};
  auto* incoming = Gtk::make_managed<MessageBubble>(
      container_,
      textMessage("in-1", InboxDirection::inbound, "Vocês entregam no Jardim Paulista?",
                  InboxMessageStatus::received),
      true, context, [] {}, [] {});
  auto* reply = Gtk::make_managed<MessageBubble>(
      container_,
      textMessage("out-1", InboxDirection::outbound, "Sim, entregamos!",
                  InboxMessageStatus::pending),
      true, context, [] {}, [] {});
  wall.pack_start(*incoming, Gtk::PACK_SHRINK);
  wall.pack_start(*reply, Gtk::PACK_SHRINK);
  showInWindow(wall, 800, 400);
  // Drawn again, as a sent reply redraws the wall.
  wall.queue_draw();
  settle();
  screenshot("inbox_message_bubbles");

  for (const std::string& line : warnings.lines) {
    ADD_FAILURE() << "GTK warned: " << line;
  }
  const Gtk::Allocation in = incoming->surface().get_allocation();
  const Gtk::Allocation out = reply->surface().get_allocation();
  EXPECT_EQ(in.get_x(), incoming->get_allocation().get_x()) << "the customer's on the left";
  EXPECT_EQ(out.get_x() + out.get_width(),
            reply->get_allocation().get_x() + reply->get_allocation().get_width())
      << "the store's on the right";
  EXPECT_EQ(out.get_width(), reply->bubbleWidthFor(reply->get_allocation().get_width()));
  EXPECT_LT(out.get_width(), reply->get_allocation().get_width());
}

}  // namespace
}  // namespace message_bubble_test
}  // namespace pdv
