// The inbox screens' pure rules: list texts and search, the times of the
// list and the wall, the state chip, the wall's entries and author labels,
// legible alert colours, placeholders and the WhatsApp connection gate.
#include <date/tz.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/models/json/json_text.h"
#include "pdv/inbox/inbox_gate.h"
#include "pdv/inbox/inbox_texts.h"
#include "pdv/inbox/inbox_wall.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace inbox_screen_rules_test {
namespace {

// Checks the text, wall, colour and gate rules of the inbox screens, mostly as tables of JSON
// input and expected output. Each row is parsed by one of the small helpers, passed to the rule
// and compared, with a trace that names the row on failure. Time-dependent rules get a fixed now
// and the São Paulo zone as arguments, so the machine's clock and zone do not matter. The wall
// tests first shorten the entries to strings with wallShape, which leaves order and grouping as
// the thing compared. Only the link test at the end runs an asynchronous task.
InboxConversation screenConversation(std::string_view json) {
  return InboxConversation::fromJson(parseJsonText(json).as_object());
}

InboxMessage screenMessage(std::string_view json) {
  return InboxMessage::fromJson(parseJsonText(json).as_object());
}

InboxInstance screenInstance(std::string_view json) {
  return InboxInstance::fromJson(parseJsonText(json).as_object());
}

// Takes UTC text ending in a literal Z. The expected local texts below are three hours behind
// these inputs.
UtcTime screenAt(std::string_view iso) {
  std::istringstream in{std::string(iso)};
  UtcTime out;
  in >> date::parse("%FT%TZ", out);
  return out;
}

const date::time_zone* saoPaulo() {
  return date::locate_zone("America/Sao_Paulo");
}

// Label, urgency and marking are three separate lookups on the same reason code, so a new code has
// to be considered in each of them.
TEST(InboxListTextsTest, WaitingReasonsHaveTheirLabelsUrgencyAndMarking) {
  struct Case {
    std::optional<std::string> reason;
    std::optional<std::string> label;
    bool urgent;
    bool marking;
  };
  // Urgency and marking are independent: "abuso" has both, "nao_cliente_golpe" only marking,
  // "alergia" only urgency. An unknown code behaves like a missing one, with no label and both
  // flags false.
  const std::vector<Case> cases{
      {"explicit", "Pediu atendente", false, false},
      {"cobranca_atraso", "Cobrança: atraso", true, false},
      {"cobranca_agendamento", "Cobrança: outro dia", true, false},
      {"cobranca_nova", "Cobrança vencida", true, false},
      {"reclamacao", "Reclamação", true, false},
      {"abuso", "Ofensa", true, true},
      {"nao_cliente_golpe", "Parece golpe", false, true},
      {"alergia", "Alergia", true, false},
      {"desconhecido", std::nullopt, false, false},
      {std::nullopt, std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason.value_or("(none)"));
    EXPECT_EQ(waitingReasonLabel(c.reason), c.label);
    EXPECT_EQ(isUrgentWaitingReason(c.reason), c.urgent);
    EXPECT_EQ(suggestsMarking(c.reason), c.marking);
  }
}

TEST(InboxListTextsTest, SearchLooksInNamesThenInPhoneDigits) {
  // One phone is stored as bare digits and the other with punctuation, because the search has to
  // ignore formatting on both sides.
  const InboxConversation ana = screenConversation(
      R"({"id":"c1","display_name":"Ana Souza","customer_phone":"5511987654321"})");
  const InboxConversation noName =
      screenConversation(R"({"id":"c2","customer_phone":"+55 (11) 9 1234-0000"})");
  struct Case {
    // Points at the two conversations above, which outlive the table.
    const InboxConversation* conversation;
    std::string query;
    bool matches;
  };
  // "(11) 9" becomes 119 and is found in 5511987654321, and "1234-0" becomes 12340. A query
  // without digits, such as "joão", must not reach the phone comparison as an empty string, since
  // that would match every number. A blank query matches everything.
  const std::vector<Case> cases{
      {&ana, "", true},         {&ana, "   ", true},        {&ana, "SOUZA", true},
      {&ana, " ana ", true},    {&ana, "(11) 9", true},     {&ana, "98765", true},
      {&ana, "maria", false},   {&noName, "(11) 9", true},  {&noName, "joão", false},
      {&noName, "1234-0", true}, {&noName, "777", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.conversation->id + " / " + c.query);
    EXPECT_EQ(inboxMatchesSearch(*c.conversation, c.query), c.matches);
  }
}

// The list and the open conversation use different titles for the same customer when only a phone
// is known: the list formats the number, the conversation shows it trimmed but otherwise as
// stored.
TEST(InboxListTextsTest, TitlesAndInitials) {
  struct Case {
    std::string json;
    std::string listTitle;
    std::string conversationTitle;
    std::string initials;
  };
  // Initials take the first and last word, so "bruno costa lima" gives BL and skips the middle.
  // Upper case must work beyond ASCII, as in ÉÑ. Without a name the last two phone digits serve,
  // 21 here, but a single digit is too short and gives a question mark. A blank name counts as
  // none.
  const std::vector<Case> cases{
      {R"({"id":"a","display_name":"  Ana  ","customer_phone":"5511987654321"})", "Ana", "Ana", "A"},
      {R"({"id":"b","display_name":"bruno costa lima"})", "bruno costa lima", "bruno costa lima",
       "BL"},
      {R"({"id":"c","display_name":"élia ñandu"})", "élia ñandu", "élia ñandu", "ÉÑ"},
      {R"({"id":"d","customer_phone":" 5511987654321 "})", "+55 (11) 98765-4321", "5511987654321",
       "21"},
      {R"({"id":"e","customer_phone":"7"})", "7", "7", "?"},
      {R"({"id":"f","display_name":"   "})", "Cliente", "Cliente", "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const InboxConversation conversation = screenConversation(c.json);
    EXPECT_EQ(inboxListTitle(conversation), c.listTitle);
    EXPECT_EQ(inboxConversationTitle(conversation), c.conversationTitle);
    EXPECT_EQ(inboxInitials(conversation), c.initials);
  }
}

TEST(InboxListTextsTest, ListAndDayLabelsCountLocalCalendarDays) {
  // 15:00 on Saturday 7 March 2026 in São Paulo (UTC-3).
  const UtcTime now = screenAt("2026-03-07T18:00:00Z");
  // Both labels are derived from one time. They differ in detail: the list shows a clock time for
  // today and a date without the year for older days.
  struct Case {
    std::string time;
    std::string listLabel;
    std::string dayLabel;
  };
  // Days are counted by local date, not by elapsed hours: 02:59Z is 23:59 on 6 March and reads
  // "Ontem", although it is only about 15 hours before now. Six minutes later, 03:05Z is already
  // today. A time on tomorrow's date has no word of its own: the list falls back to the clock and
  // the day label to the full date.
  const std::vector<Case> cases{
      {"2026-03-07T03:05:00Z", "00:05", "Hoje"},
      {"2026-03-07T02:59:00Z", "Ontem", "Ontem"},  // 23:59 the day before
      {"2026-03-05T13:00:00Z", "05/03", "05/03/2026"},
      {"2026-02-28T12:00:00Z", "28/02", "28/02/2026"},
      {"2026-03-07T18:02:00Z", "15:02", "Hoje"},  // a little in the future
      {"2026-03-08T12:00:00Z", "09:00", "08/03/2026"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    EXPECT_EQ(inboxListTimeLabel(screenAt(c.time), now, saoPaulo()), c.listLabel);
    EXPECT_EQ(inboxDayLabel(screenAt(c.time), now, saoPaulo()), c.dayLabel);
  }
  // A conversation without messages has no time, and the labels answer with an empty text instead
  // of a placeholder.
  EXPECT_EQ(inboxListTimeLabel(std::nullopt, now, saoPaulo()), "");
  EXPECT_EQ(inboxClockLabel(std::nullopt, saoPaulo()), "");
}

TEST(InboxThreadTextsTest, SystemMarkerFollowsStateReasonAndBot) {
  const UtcTime now = screenAt("2026-03-07T18:00:00Z");
  struct Case {
    std::string json;
    std::optional<std::string> text;
  };
  // A fragment added to the rows that should have a marker or test an unknown state. The last row
  // leaves it out to show that a state without a change time gets no marker.
  const std::string changed = R"("state_changed_at":"2026-03-07T12:00:00Z")";
  // A stopped bot overrides the text for the bot state. A mute counts only while it lies ahead:
  // 19:30Z is after now and is shown as 16:30 local time, while 17:30Z has passed and the plain
  // human text returns. For waiting, "explicit" uses the trimmed name or "Cliente", a known reason
  // adds its own words and an unknown one falls back to the general text. An unknown state gives
  // no text at all.
  const std::vector<Case> cases{
      {R"({"id":"a","state":"bot","bot_stopped":true,)" + changed + "}",
       "Robô não atende este número"},
      {R"({"id":"a","state":"human","bot_muted_until":"2026-03-07T19:30:00Z",)" + changed + "}",
       "Robô pausado até 16:30"},
      {R"({"id":"a","state":"human","bot_muted_until":"2026-03-07T17:30:00Z",)" + changed + "}",
       "Em atendimento humano"},
      {R"({"id":"a","state":"bot",)" + changed + "}", "Robô atendendo"},
      {R"({"id":"a","state":"waiting","state_reason":"explicit","display_name":" Rita ",)" +
           changed + "}",
       "Rita pediu atendente · aguardando"},
      {R"({"id":"a","state":"waiting","state_reason":"explicit",)" + changed + "}",
       "Cliente pediu atendente · aguardando"},
      {R"({"id":"a","state":"waiting","state_reason":"atraso",)" + changed + "}",
       "Aguardando · Pedido atrasado"},
      {R"({"id":"a","state":"waiting","state_reason":"xyz",)" + changed + "}",
       "Aguardando atendimento"},
      {R"({"id":"a","state":"closed","state_reason":"resolved",)" + changed + "}", "Resolvida"},
      {R"({"id":"a","state":"closed","state_reason":"stale",)" + changed + "}",
       "Encerrada por inatividade"},
      {R"({"id":"a","state":"closed",)" + changed + "}", "Conversa encerrada"},
      {R"({"id":"a","state":"other",)" + changed + "}", std::nullopt},
      {R"({"id":"a","state":"bot"})", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(inboxSystemMarkerText(screenConversation(c.json), now, saoPaulo()), c.text);
  }
}

// The entries in short: "day:<label>", "system", or the message id with
// "+" when it starts a group.
std::vector<std::string> wallShape(const std::vector<InboxWallEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& entry : entries) {
    // The chip's wording is left out on purpose of the comparison, so these tests pin only its
    // place. Its text is covered by the marker test above.
    switch (entry.kind) {
      case InboxWallEntry::Kind::day:
        out.push_back("day:" + entry.label);
        break;
      case InboxWallEntry::Kind::system:
        out.push_back("system");
        break;
      case InboxWallEntry::Kind::message:
        out.push_back(entry.key + (entry.startsGroup ? "+" : ""));
        break;
    }
  }
  return out;
}

TEST(InboxWallTest, DayChipsGroupsAndTheStateChipInTheirPlaces) {
  const UtcTime now = screenAt("2026-03-07T18:00:00Z");
  // m2 and m3 share author and day, m4 changes the author, m5 the day, and m6 only the operator.
  // m7 has no time, so it can neither open a new day nor be placed by its date.
  const std::vector<InboxMessage> messages{
      screenMessage(R"({"id":"m1","direction":"in","author":"customer","created_at":"2026-02-28T12:00:00Z"})"),
      screenMessage(R"({"id":"m2","direction":"in","author":"customer","created_at":"2026-03-06T12:00:00Z"})"),
      screenMessage(R"({"id":"m3","direction":"in","author":"customer","created_at":"2026-03-06T12:01:00Z"})"),
      screenMessage(R"({"id":"m4","direction":"out","author":"bot","created_at":"2026-03-06T12:02:00Z"})"),
      screenMessage(R"({"id":"m5","direction":"out","author":"operator","operator_user_id":"u1","created_at":"2026-03-07T12:00:00Z"})"),
      screenMessage(R"({"id":"m6","direction":"out","author":"operator","operator_user_id":"u2","created_at":"2026-03-07T12:01:00Z"})"),
      screenMessage(R"({"id":"m7","direction":"out","author":"operator","operator_user_id":"u2"})"),
  };
  // 12:00:30 lies between m5 at 12:00:00 and m6 at 12:01:00, so the chip has to split the two.
  const auto between = screenConversation(
      R"({"id":"c","state":"human","state_changed_at":"2026-03-07T12:00:30Z"})");
  // m3 continues m2's group, while m6 starts one because another operator wrote it. The untimed m7
  // stays under "Hoje" and in m6's group.
  EXPECT_EQ(wallShape(inboxWallEntries(messages, between, now, false, saoPaulo())),
            (std::vector<std::string>{"day:28/02/2026", "m1+", "day:Ontem", "m2+", "m3", "m4+",
                                      "day:Hoje", "m5+", "system", "m6+", "m7"}));

  // Changed after the last message: the chip closes the wall.
  const auto after = screenConversation(
      R"({"id":"c","state":"human","state_changed_at":"2026-03-07T17:00:00Z"})");
  // Changed at 17:00Z, later than the last timed message at 12:01Z. The untimed m7 does not keep
  // the chip from going last.
  const auto tail = wallShape(inboxWallEntries(messages, after, now, false, saoPaulo()));
  EXPECT_EQ(tail.back(), "system");

  // Older pages still to load and a change older than every loaded message:
  // no chip yet. Without older pages it stands before the first message.
  const auto early = screenConversation(
      R"({"id":"c","state":"bot","state_changed_at":"2026-02-01T12:00:00Z"})");
  // The fourth argument says that older pages remain. The chip's true place may be among them, so
  // the wall must look exactly as it does with no conversation at all.
  EXPECT_EQ(wallShape(inboxWallEntries(messages, early, now, true, saoPaulo())),
            wallShape(inboxWallEntries(messages, std::nullopt, now, false, saoPaulo())));
  // With nothing older to load, the chip goes to the top and brings its own day chip, since 1
  // February is not the day of any message.
  const auto withChip = wallShape(inboxWallEntries(messages, early, now, false, saoPaulo()));
  // Only the first four entries are compared, because the rest is the same wall as before.
  EXPECT_EQ((std::vector<std::string>(withChip.begin(), withChip.begin() + 4)),
            (std::vector<std::string>{"day:01/02/2026", "system", "day:28/02/2026", "m1+"}));

  // No change time, or an unknown state: no chip.
  for (const char* json : {R"({"id":"c","state":"bot"})",
                           R"({"id":"c","state":"x","state_changed_at":"2026-03-07T12:00:30Z"})"}) {
    // The first input has a valid state but no time, the second a time but a state without marker
    // text. Either lack alone is enough to leave the chip out.
    const auto shape =
        wallShape(inboxWallEntries(messages, screenConversation(json), now, false, saoPaulo()));
    EXPECT_EQ(std::count(shape.begin(), shape.end(), "system"), 0) << json;
  }
}

// The viewer is passed in as id u1 with a name, and only messages recognised as the viewer's own
// show that name.
TEST(InboxWallTest, AuthorLabels) {
  struct Case {
    std::string json;
    std::optional<InboxAuthorLabel> label;
  };
  // An operator id equal to u1 gives the viewer's name, and u9 the general "Atendente". Without an
  // operator id the status decides: a pending message counts as the viewer's own, a sent one does
  // not. An author value that is not known is judged by direction: outgoing reads as the shop,
  // incoming gets no label. The first flag is true for operators only, the second for the bot
  // only.
  const std::vector<Case> cases{
      {R"({"id":"m","author":"customer","direction":"in"})", std::nullopt},
      {R"({"id":"m","author":"bot","direction":"out"})", InboxAuthorLabel{"Vexi", false, true}},
      {R"({"id":"m","author":"operator","operator_user_id":"u1"})",
       InboxAuthorLabel{"👤 Júlia", true, false}},
      {R"({"id":"m","author":"operator","operator_user_id":"u9"})",
       InboxAuthorLabel{"👤 Atendente", true, false}},
      {R"({"id":"m","author":"operator","status":"pending"})",
       InboxAuthorLabel{"👤 Júlia", true, false}},
      {R"({"id":"m","author":"operator","status":"sent"})",
       InboxAuthorLabel{"👤 Atendente", true, false}},
      {R"({"id":"m","author":"notification"})", InboxAuthorLabel{"📦 Aviso do pedido", false, false}},
      {R"({"id":"m","author":"owner"})", InboxAuthorLabel{"📱 Loja", false, false}},
      {R"({"id":"m","author":"system"})", InboxAuthorLabel{"📱 Loja", false, false}},
      {R"({"id":"m","author":"x","direction":"out"})", InboxAuthorLabel{"📱 Loja", false, false}},
      {R"({"id":"m","author":"x","direction":"in"})", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(inboxAuthorLabel(screenMessage(c.json), std::string("u1"), std::string("Júlia")),
              c.label);
  }
  // A user without a name is an "Atendente" on their own messages too.
  EXPECT_EQ(inboxAuthorLabel(screenMessage(R"({"id":"m","author":"operator","operator_user_id":"u1"})"),
                             std::string("u1"), std::string(""))
                ->text,
            "👤 Atendente");
}

// The arguments are the wanted colour, the ink to move towards and the background. A colour that
// already has enough contrast must come back unchanged.
TEST(InboxWallTest, AlertColoursAreLightenedUntilLegible) {
  // Light outgoing bubble: the red is legible as it is.
  EXPECT_EQ(inboxLegibleColor(0xFFB91C1C, 0xFF111B21, 0xFFD9FDD3), 0xFFB91C1Cu);
  // Dark outgoing bubble: moved towards the light ink until it reads.
  const Argb onDark = inboxLegibleColor(0xFFB91C1C, 0xFFE9EDEF, 0xFF144D37);
  // The same red that passes on the light bubble has to change here. The checks below show that it
  // starts under 4.5, the WCAG minimum for normal text, and ends at or above it.
  EXPECT_NE(onDark, 0xFFB91C1Cu);
  EXPECT_GE(inboxContrastRatio(onDark, 0xFF144D37), 4.5);
  // One step less would not have been enough.
  EXPECT_LT(inboxContrastRatio(0xFFB91C1C, 0xFF144D37), 4.5);
  // A colour that can never reach the ratio stops after twenty steps.
  const Argb stuck = inboxLegibleColor(0xFFFF0000, 0xFF777777, 0xFF777777);
  // Ink and background are the same grey here, so moving towards the ink cannot produce contrast,
  // and only the step limit ends the search. After it, red has gone from 255 to 125 and green and
  // blue from 0 to 115, all close to the grey's 119 but not there.
  EXPECT_EQ(stuck, 0xFF7D7373u);
  EXPECT_LT(inboxContrastRatio(stuck, 0xFF777777), 4.5);
}

// The result is a list of lines, and an empty list means there is nothing to show besides the
// placeholder itself.
TEST(InboxWallTest, PlaceholderLinesOfLocationsAndContacts) {
  struct Case {
    std::string json;
    std::vector<std::string> lines;
  };
  // Coordinates are a substitute: they appear only when name and address are both absent, and
  // -46.0 keeps its decimal. A blank name counts as absent, so without coordinates no line is
  // left. For contacts the phone comes from the TEL line of the vCard. The \n inside the raw
  // string is a JSON escape, which the parser turns into the line breaks between vCard fields.
  const std::vector<Case> cases{
      {R"({"id":"m","kind":"location","media":{"name":" Padaria ","address":"Rua A, 1","latitude":-23.5,"longitude":-46.6}})",
       {"Padaria", "Rua A, 1"}},
      {R"({"id":"m","kind":"location","media":{"latitude":-23.5505,"longitude":-46.0}})",
       {"-23.5505, -46.0"}},
      {R"({"id":"m","kind":"location","media":{"name":"  "}})", {}},
      {R"({"id":"m","kind":"contact","media":{"display_name":"Zé","vcard":"BEGIN:VCARD\nTEL:+55 11 91234-5678\nEND:VCARD"}})",
       {"Zé", "+55 11 91234-5678"}},
      {R"({"id":"m","kind":"unsupported"})", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(inboxPlaceholderLines(screenMessage(c.json)), c.lines);
  }
}

TEST(InboxGateTest, GateFollowsTheStoresNumbers) {
  // Written without a trailing slash, while the call below adds one. The expected links have a
  // single slash, so the rule has to join both forms correctly.
  const std::string panel = "https://painel.test";
  struct Case {
    std::string name;
    std::vector<std::string> instances;
    std::optional<std::string> store;
    // An empty gate means the inbox is not blocked. In the others, the first value tells whether
    // any number serves the store, the second is true whenever the inbox is blocked, and the third
    // is the link to offer.
    InboxConnectionGate gate;
  };
  // An empty store_ids list serves every store. Only numbers reported as not connected can block:
  // a missing "connected" leaves the gate open, and so does one connected number among several.
  // For the link, a number that names the store beats an earlier general one, hence "mine" rather
  // than "general". A missing or empty chatbot id leads to "new". The id is encoded as one path
  // segment, so its slash, question mark and hash cannot change the rest of the address.
  const std::vector<Case> cases{
      {"no store", {R"({"instance":"a","connected":false})"}, std::nullopt, {}},
      {"connected unknown", {R"({"instance":"a","store_ids":["s1"],"chatbot_id":"b1"})"}, "s1", {}},
      {"one of two connected",
       {R"({"instance":"a","store_ids":["s1"],"connected":false,"chatbot_id":"b1"})",
        R"({"instance":"b","store_ids":[],"connected":true})"},
       "s1",
       {}},
      {"all stores, all down",
       {R"({"instance":"a","store_ids":[],"connected":false,"chatbot_id":"first"})",
        R"({"instance":"b","store_ids":[],"connected":false,"chatbot_id":"second"})"},
       "s1",
       {true, true, panel + "/integrations/chatbot/first"}},
      {"explicit before earlier general",
       {R"({"instance":"a","store_ids":[],"connected":false,"chatbot_id":"general"})",
        R"({"instance":"b","store_ids":["s2","s1"],"connected":false,"chatbot_id":"mine"})"},
       "s1",
       {true, true, panel + "/integrations/chatbot/mine"}},
      {"empty chatbot id",
       {R"({"instance":"a","store_ids":["s1"],"connected":false,"chatbot_id":""})"},
       "s1",
       {true, true, panel + "/integrations/chatbot/new"}},
      {"id encoded as one segment",
       {R"({"instance":"a","store_ids":["s1"],"connected":false,"chatbot_id":"../x?y#z"})"},
       "s1",
       {true, true, panel + "/integrations/chatbot/..%2Fx%3Fy%23z"}},
      {"nobody serves the store",
       {R"({"instance":"a","store_ids":["s2"],"connected":true})"},
       "s1",
       {false, true, panel + "/integrations/chatbot/new"}},
      {"no numbers", {}, "s1", {false, true, panel + "/integrations/chatbot/new"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<InboxInstance> instances;
    for (const auto& json : c.instances) {
      instances.push_back(screenInstance(json));
    }
    // The instances keep the order of the row, which matters when several general numbers are
    // down: the first one provides the link.
    EXPECT_EQ(evaluateInboxConnection(instances, c.store, panel + "/"), c.gate);
  }
}

TEST(InboxGateTest, LinkOfTheConnectionState) {
  using S = SyncConnectionState;
  EXPECT_EQ(inboxLinkOf(S::realtime), InboxConnectionLink::live);
  // Every stage on the way to realtime counts as reconnecting, even authenticated and syncing, so
  // live is shown only once pushes can arrive.
  for (S state : {S::reconnecting, S::connecting, S::authenticating, S::authenticated, S::syncing}) {
    EXPECT_EQ(inboxLinkOf(state), InboxConnectionLink::reconnecting) << syncConnectionStateName(state);
  }
  // The list mixes states with an empty optional, so each element is spelled out as the same type.
  // No state yet is treated like disconnected.
  for (std::optional<S> state : {std::optional<S>(S::disconnected), std::optional<S>(S::error),
                                 std::optional<S>()}) {
    EXPECT_EQ(inboxLinkOf(state), InboxConnectionLink::offline);
  }
}

TEST(InboxGateTest, OnlyWebAddressesAreOpened) {
  // Covers other schemes, text with no scheme, an http address with one slash and so no host, and
  // the empty string. No acceptable address is in the list, so the test does not depend on a
  // browser being present.
  for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "-x", "ftp://h/f",
                              "http:/no-authority", ""}) {
    // A refusal is an ordinary false result of the asynchronous call, not an exception, so callers
    // have to look at the value.
    EXPECT_FALSE(test::runToCompletion(openInboxExternalLink(refused), test::kHangGuard, nullptr))
        << refused;
  }
}

}  // namespace
}  // namespace inbox_screen_rules_test
}  // namespace pdv
