// The inbox's records and rules through the built pdv-probe.
#include <gtest/gtest.h>

#include "tests/tools/probe/probe_child.h"

namespace probe_inbox_test {

namespace {

using pdv::test::runProbeChild;

// Separates fields that may be malformed from the id, which may not: wrong types fall back to
// defaults, while a missing id rejects the record.
TEST(ProbeInboxTest, ReadsRecordsLeniently) {
  // The count is text and bot_stopped is a number. Neither is converted: they read as 0 and false,
  // not 3 and true.
  const auto read =
      runProbeChild({"read", "InboxConversation"},
                    R"({"id":"c1","state":"Waiting","unread_count":"3","customer_avatar_url":null,
          "last_message_at":"2024-05-01T12:00:00-03:00","bot_stopped":1})");
  EXPECT_EQ(read.status, 0) << read.err;
  // The time is normalised to UTC, 12:00 at -03:00 becoming 15:00. The state keeps its capital
  // letter, and an avatar sent as null is still written out as null.
  EXPECT_EQ(read.out, R"({"id":"c1","state":"Waiting","bot_stopped":false,)"
                      R"("last_message_at":"2024-05-01T15:00:00.000Z","unread_count":0,)"
                      R"("customer_avatar_url":null})"
                      "\n");

  const auto missingId = runProbeChild({"read", "InboxMessage"}, R"({"text":"oi"})");
  EXPECT_EQ(missingId.status, 2);
  // Searches for a fragment, so other text around the message does not matter.
  EXPECT_NE(missingId.err.find("inbox message: invalid id"), std::string::npos) << missingId.err;
}

TEST(ProbeInboxTest, CallsTheRules) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out;
  };
  // The link's closing full stop stays outside the uri. The style passed to whatsAppSpans reaches
  // only the link, where underline joins the strike-through. The failure row needs the x delimiter
  // because its text contains a parenthesis followed by a quote, which would end a plain raw
  // literal early. A linked value of "true" as text counts as false.
  const Case cases[] = {
      {{"call", "inboxFormatPhone", R"("5511987654321")"}, 0, R"("+55 (11) 98765-4321")"},
      {{"call", "vcardPhone", R"("BEGIN:VCARD\nTEL;CELL:tel:+5511\nEND:VCARD")"}, 0, R"("+5511")"},
      {{"call", "whatsAppPlain", R"("*oi* _você_")"}, 0, R"("oi você")"},
      {{"call", "inboxLinkSegments", R"("ver https://a.com.")"},
       0,
       R"([{"text":"ver "},{"text":"https://a.com","uri":"https://a.com"},{"text":"."}])"},
      {{"call", "whatsAppSpans", R"("*a* ~https://b.com~")", R"({"decoration":["underline"]})"},
       0,
       R"([{"text":"a","style":{"fontWeight":700}},{"text":" ","style":{}},)"
       R"({"text":"https://b.com","style":{"decoration":["underline","lineThrough"]},)"
       R"("link":"https://b.com","cursor":"hand"}])"},
      {{"call", "InboxPalette.avatarFor", R"("")"},
       0,
       R"({"background":"#7C3AED","foreground":"#FFFFFF"})"},
      {{"call", "inboxIsLoadableAvatarUrl", R"("ftp://a.com/x.png")"}, 0, "false"},
      {{"call", "InboxService._failure", R"("disconnected")", R"("Conexão perdida")"},
       0,
       R"({"code":"timeout","message":"Conexão perdida",)"
       R"x("text":"InboxFailure(timeout: Conexão perdida)"})x"},
      {{"call", "InboxService._parse", R"("linkOrder")", R"({"linked":"true"})"}, 0, "false"},
      {{"call", "InboxService._parse", R"("instances")", "{}"},
       3,
       R"({"code":"internal","message":"invalid body: instances"})"},
  };
  for (const auto& c : cases) {
    const auto outcome = runProbeChild(c.args);
    EXPECT_EQ(outcome.status, c.status) << c.args[1] << ": " << outcome.err;
    // Also applies to the row with status 3, whose error is expected as JSON on the normal output,
    // unlike the missing id above, which is reported in the error text.
    EXPECT_EQ(outcome.out, std::string(c.out) + "\n") << c.args[1];
  }
}

}  // namespace

}  // namespace probe_inbox_test
