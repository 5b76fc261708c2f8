#pragma once
// The server's side of the WhatsApp inbox, in memory: the tenant's numbers
// (instances), conversations with their messages, ignored numbers and order
// links. A customer's summary is worked out from the orders the server holds
// when asked. It answers the fourteen inbox remote calls,
// sends an inbox push to the terminals that asked for them after every
// change of a conversation, and serves media over "/inbox-media/<id>".
//
// Records are kept in their wire form (JSON objects) so tests can hand in
// odd ones and read back exactly what a terminal would receive.

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pdv::standin {

class StandinServer;
struct RpcCall;
struct RpcReply;

// A customer's history as "customer-summary" answers it, from `orders` (rows
// in their wire form; those whose customer block names `customerId` count):
// every order in "orders_count", the canceled and refused ones in
// "canceled_count", the mean total of the others in "average_ticket_cents",
// the first and last creation times, the five newest orders, and the three
// products (or combos) most of the others hold. Nulls and empty lists for a
// customer without orders.
boost::json::object customerSummaryOf(const boost::json::array& orders,
                                      const std::string& customerId);

// One record of the inbox as it is kept across restarts: "resource" is
// "inbox_conversations" (a conversation), "inbox_messages" (a message),
// "inbox_ignored_numbers" ({"numbers": the whole list}) or
// "inbox_order_links" ({"conversation_id", "order_id"}).
struct InboxRecord {
  std::string resource;
  boost::json::object data;
};

class InboxCalls {
 public:
  using ChangeListener = std::function<void(const InboxRecord&)>;

  // Installs the fourteen handlers; they share the returned state, which
  // the handlers keep alive.
  static std::shared_ptr<InboxCalls> install(StandinServer& server);

  explicit InboxCalls(StandinServer& server) : server_(server) {}

  // ---- Data (wire form) ----
  void addInstance(boost::json::object instance);
  // Replaces a conversation with the same id.
  void addConversation(boost::json::object conversation);
  // Appended to its "conversation_id"'s messages (oldest first); an id and
  // a sequence number are given when missing.
  void addMessage(boost::json::object message);
  void addIgnoredNumber(boost::json::object number);
  // Answered for that customer instead of the summary of the orders the
  // server holds.
  void setCustomerSummary(const std::string& customerId, boost::json::object summary);
  // The medium of a message, served over REST.
  void putMedia(const std::string& messageId, std::string bytes, std::string mime);

  // A customer's message arrives: the conversation waits for a person, its
  // unread count grows and the terminals hear of it. Gives the message.
  boost::json::object receive(const std::string& conversationId, const std::string& text);

  // Reads a demo file: {"instances", "conversations", "messages",
  // "ignored_numbers", "media": [{"message_id", "mime", "base64"}]}. "minutes_ago" on a message
  // stands for its "created_at"; a conversation's last message fields follow its messages.
  void loadDemo(const std::filesystem::path& file);

  // ---- Reading back ----
  std::optional<boost::json::object> conversation(const std::string& id) const;
  std::vector<boost::json::object> messages(const std::string& conversationId) const;
  const std::vector<boost::json::object>& ignoredNumbers() const { return ignored_; }
  std::optional<std::string> linkedOrder(const std::string& conversationId) const;

  // ---- Keeping the inbox across restarts ----
  // Told every record a call or an arriving message changed, after it did.
  void addChangeListener(ChangeListener listener);
  // The conversations, messages, ignored numbers and order links as records.
  std::vector<InboxRecord> records() const;
  // Puts the inbox back as `records` left it (later records of an id
  // replace earlier ones) in place of the conversations, messages, ignored
  // numbers and links it holds; new ids go on after the highest restored.
  // Nothing is pushed and the listeners are not told.
  void restore(const std::vector<InboxRecord>& records);

  // Sends the inbox push of one conversation to the terminals that asked.
  void pushConversation(const std::string& id);

  // The answer to one of the fourteen calls, as the installed handlers give
  // it (a handler put in front of them hands the call on here).
  std::optional<RpcReply> answer(const RpcCall& call);

 private:
  // What the listeners were last told, to tell them only what changed.
  struct Told {
    std::map<std::string, std::string> conversations;  // id → its text
    std::map<std::string, std::size_t> messages;       // conversation id → how many
    std::string ignored;
    std::map<std::string, std::string> links;
  };
  std::optional<RpcReply> answerCall(const RpcCall& call);
  Told current() const;
  void tellChanges();
  boost::json::object* findConversation(const std::string& id);
  boost::json::object appendMessage(boost::json::object& conversation, boost::json::object message);
  boost::json::object sendText(boost::json::object& conversation, const std::string& text,
                               const std::string& clientToken);
  std::string nextId(const char* prefix);

  StandinServer& server_;
  std::vector<boost::json::object> instances_;
  std::vector<boost::json::object> conversations_;
  std::map<std::string, std::vector<boost::json::object>> messages_;
  std::vector<boost::json::object> ignored_;
  std::map<std::string, boost::json::object> summaries_;
  std::map<std::string, std::string> orderLinks_;  // conversation id → order id
  std::int64_t counter_ = 0;
  std::vector<ChangeListener> listeners_;
  Told told_;
};

}  // namespace pdv::standin
