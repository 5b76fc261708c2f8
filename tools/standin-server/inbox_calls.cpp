/*
 * Plays the messaging inbox from memory: conversations, their messages, ignored numbers and links
 * to orders. Remote calls enter through answer(), which lets answerCall() do the work and then
 * tells the listeners what changed; receive() plays the customer's side and reports its own
 * changes. Changes are found by comparing the current state with a snapshot of what was last told.
 * Those records can be saved and handed back to restore(), which rebuilds the state and moves the
 * id counter past the ids it reads. Separately, a customer's order summary is computed from the
 * served order rows.
 */
#include "tools/standin-server/inbox_calls.h"

#include <algorithm>
#include <boost/json/serialize.hpp>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <stdexcept>
#include <utility>

#include "base/encoding/base64.h"
#include "core/models/json/json_text.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/sync/resource_type.h"
#include "tools/standin-server/standin_server.h"

namespace pdv::standin {

namespace {

// The calls that install() registers; answerCall must have a branch for each. A name added here
// alone would reach the end of answerCall, where a known conversation merely gets a new updated_at
// and is returned.
constexpr const char* kActions[] = {
    "inbox-instances",      "inbox-conversations", "inbox-messages",     "inbox-send",
    "inbox-start",          "inbox-read",          "inbox-resolve",      "inbox-bot",
    "inbox-find",           "inbox-link-order",    "inbox-ignored-list", "inbox-ignored-add",
    "inbox-ignored-remove", "customer-summary",
};

// How long "pause" keeps the bot quiet.
constexpr auto kBotPause = std::chrono::hours(1);

// Keeps ASCII digits and drops the rest, so "(11) 5555-0100" becomes "1155550100".
std::string digitsOf(std::string_view text) {
  std::string digits;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digits += c;
    }
  }
  return digits;
}

// A Brazilian number with its country code, or nothing.
std::optional<std::string> normalisedPhone(std::string_view text) {
  // Ten or eleven digits are taken as a number without country code: "1155550100" becomes
  // "551155550100". Twelve or thirteen digits must already start with 55, and any other length is
  // refused. Stored and requested numbers can then be compared as plain text.
  std::string digits = digitsOf(text);
  if (digits.size() == 10 || digits.size() == 11) {
    digits = "55" + digits;
  }
  if ((digits.size() != 12 && digits.size() != 13) || !digits.starts_with("55")) {
    return std::nullopt;
  }
  return digits;
}

RpcReply missing(std::string_view key) {
  return RpcReply::error("bad_request", std::string(key) + " é obrigatório");
}

RpcReply conversationNotFound() {
  return RpcReply::error("not_found", "Conversa não encontrada");
}

std::string preview(const std::string& text) {
  return text.size() <= 120 ? text : text.substr(0, 120);
}

// How many of a customer's orders the summary lists, and how many products.
constexpr std::size_t kRecentOrders = 5;
constexpr std::size_t kTopProducts = 3;

// An order that did not go ahead: left out of the ticket and the products.
bool summaryCountsAsCanceled(const boost::json::object& order) {
  // Any other status, even an empty one, counts as an order that was kept.
  const std::string status = jsonText(order, "status_current");
  return status == "canceled" || status == "refused";
}

// A missing or non-integer total counts as 0, yet the order still counts in the divisor of the
// average.
std::int64_t summaryTotal(const boost::json::object& order) {
  const auto* total = order.if_contains("total_price_cents");
  return total != nullptr && total->is_int64() ? total->get_int64() : 0;
}

// Orders pushed by a terminal and those of the demo file write their times
// with different fractions, so they are compared as times; an order without
// a readable time counts as the oldest.
std::optional<UtcTime> summaryCreatedAt(const boost::json::object& order) {
  const std::string text = jsonText(order, "created_at");
  if (text.empty()) {
    return std::nullopt;
  }
  // An unreadable time is treated like a missing one, so a single bad order does not make the
  // whole summary fail.
  try {
    return UtcDateTimeConverter::fromJson(text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// A product line counts by its product; the lines of a combo count once,
// as the combo.
std::pair<std::string, std::string> summaryProductOf(const boost::json::object& item) {
  // The order of this table matters: combo is tried first, so a line carrying both blocks counts
  // for its combo. A block without an id is skipped, and a line with neither yields an empty key,
  // which the caller ignores.
  static constexpr std::pair<const char*, const char*> kBlocks[] = {{"combo", "combo_id"},
                                                                    {"product", "product_id"}};
  for (const auto& [block, idKey] : kBlocks) {
    const auto* value = item.if_contains(block);
    if (value != nullptr && value->is_object() && !jsonText(value->get_object(), idKey).empty()) {
      return {jsonText(value->get_object(), idKey), jsonText(value->get_object(), "name")};
    }
  }
  return {};
}

}  // namespace

// Collects the customer's orders, sorts them by time and derives all figures from that one sorted
// list. Cancelled orders count in orders_count, in the recent orders and in the first and last
// dates, but not in the average ticket or the top products. With no orders the counts are 0, the
// lists are empty, and the average and dates are null.
boost::json::object customerSummaryOf(const boost::json::array& orders,
                                      const std::string& customerId) {
  struct Found {
    // Points into the array passed in, so the array must stay unchanged while the summary is
    // built.
    const boost::json::object* order;
    std::optional<UtcTime> createdAt;
  };
  std::vector<Found> found;
  for (const auto& row : orders) {
    const auto* order = row.if_object();
    const auto* customer = order != nullptr ? order->if_contains("customer") : nullptr;
    if (customer != nullptr && customer->is_object() &&
        jsonText(customer->get_object(), "customer_id") == customerId) {
      found.push_back({order, summaryCreatedAt(*order)});
    }
  }
  // Newest first.
  std::stable_sort(found.begin(), found.end(),
                   [](const Found& a, const Found& b) { return a.createdAt > b.createdAt; });

  std::int64_t canceled = 0;
  std::int64_t kept = 0;
  std::int64_t keptTotal = 0;
  struct Product {
    std::string name;
    std::int64_t orders = 0;
  };
  std::map<std::string, Product> products;
  for (const Found& entry : found) {
    if (summaryCountsAsCanceled(*entry.order)) {
      ++canceled;
      continue;
    }
    ++kept;
    keptTotal += summaryTotal(*entry.order);
    const auto* items = entry.order->if_contains("items");
    // The order's total is already in the average at this point; without an item list it just adds
    // nothing to the products.
    if (items == nullptr || !items->is_array()) {
      continue;
    }
    // Counts orders, not lines or quantities: a product on three lines of one order adds 1. The
    // set is new for each order, so the same product in another order adds 1 again.
    std::set<std::string> seen;
    for (const auto& item : items->get_array()) {
      if (!item.is_object()) {
        continue;
      }
      auto [key, name] = summaryProductOf(item.get_object());
      if (!key.empty() && seen.insert(key).second) {
        Product& product = products[key];
        product.name = std::move(name);
        ++product.orders;
      }
    }
  }

  // A listed order needs its time (the terminal's reader refuses the whole
  // summary otherwise); those without one are at the end.
  boost::json::array recent;
  // An empty time compares lower than any real one, so the descending sort puts such orders last
  // and the loop can stop at the first of them.
  for (std::size_t i = 0; i < found.size() && i < kRecentOrders && found[i].createdAt; ++i) {
    const boost::json::object& order = *found[i].order;
    boost::json::object line;
    if (const std::string control = jsonText(order, "control"); !control.empty()) {
      line["control"] = control;
    }
    line["id"] = jsonText(order, "id");
    line["kind"] = jsonText(order, "type");
    line["saleschannel"] = jsonText(order, "saleschannel");
    line["status"] = jsonText(order, "status_current");
    line["total_price_cents"] = summaryTotal(order);
    line["created_at"] = UtcDateTimeConverter::toJson(*found[i].createdAt);
    recent.emplace_back(std::move(line));
  }

  // The map is copied into a list to sort by number of orders, then by name. With A in 2 orders, C
  // in 5 and B in 2, the result is C, A, B. Entries equal in both keep the map's key order.
  std::vector<std::pair<std::string, Product>> ranked(products.begin(), products.end());
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    return a.second.orders != b.second.orders ? a.second.orders > b.second.orders
                                              : a.second.name < b.second.name;
  });
  boost::json::array top;
  for (std::size_t i = 0; i < ranked.size() && i < kTopProducts; ++i) {
    top.emplace_back(boost::json::object{{"key", ranked[i].first},
                                         {"name", ranked[i].second.name},
                                         {"orders", ranked[i].second.orders}});
  }

  // Newest first, and the orders without a time at the end.
  std::optional<UtcTime> last = found.empty() ? std::nullopt : found.front().createdAt;
  std::optional<UtcTime> first;
  for (const Found& entry : found) {
    // The list runs from newest to oldest, so the last time found on the way is the earliest one;
    // entries without a time leave it as it was.
    first = entry.createdAt ? entry.createdAt : first;
  }
  // Turns a missing time into an explicit null, so the key is present in the summary either way.
  const auto time = [](const std::optional<UtcTime>& value) {
    return value ? boost::json::value(UtcDateTimeConverter::toJson(*value))
                 : boost::json::value(nullptr);
  };
  return boost::json::object{
      {"orders_count", static_cast<std::int64_t>(found.size())},
      {"canceled_count", canceled},
      {"average_ticket_cents", kept > 0 ? boost::json::value(keptTotal / kept) : nullptr},
      {"first_order_at", time(first)},
      {"last_order_at", time(last)},
      {"recent_orders", std::move(recent)},
      {"top_products", std::move(top)},
  };
}

// Each handler holds the shared state, so the object lives at least as long as the handlers do,
// even if the caller drops the returned pointer.
std::shared_ptr<InboxCalls> InboxCalls::install(StandinServer& server) {
  auto state = std::make_shared<InboxCalls>(server);
  for (const char* action : kActions) {
    server.handleRpc(action, [state](const RpcCall& call) { return state->answer(call); });
  }
  return state;
}

// One counter serves all prefixes, so the numbers are unique across kinds: "conv-1" may be
// followed by "wamid-2" and "msg-3". restore() relies on this when it raises the single counter.
std::string InboxCalls::nextId(const char* prefix) {
  return std::string(prefix) + std::to_string(++counter_);
}

void InboxCalls::addInstance(boost::json::object instance) {
  instances_.push_back(std::move(instance));
}

void InboxCalls::addConversation(boost::json::object conversation) {
  // A conversation with a known id is replaced where it stands, which keeps its place in the list;
  // its messages and order link are stored separately and stay.
  const std::string id = jsonText(conversation, "id");
  if (auto* existing = findConversation(id)) {
    *existing = std::move(conversation);
  } else {
    conversations_.push_back(std::move(conversation));
  }
}

// Fills in only what the message lacks and appends it to its conversation's list. It does not
// check that the conversation exists, nor update its last-message fields; appendMessage does the
// latter.
void InboxCalls::addMessage(boost::json::object message) {
  if (jsonText(message, "id").empty()) {
    message["id"] = nextId("msg-");
  }
  auto& list = messages_[jsonText(message, "conversation_id")];
  if (!message.contains("seq")) {
    // Numbering starts at 1 and follows the length of the list: the fourth message of a
    // conversation gets 4.
    message["seq"] = static_cast<std::int64_t>(list.size() + 1);
  }
  list.push_back(std::move(message));
}

void InboxCalls::addIgnoredNumber(boost::json::object number) {
  ignored_.push_back(std::move(number));
}

void InboxCalls::setCustomerSummary(const std::string& customerId, boost::json::object summary) {
  summaries_[customerId] = std::move(summary);
}

// The media store is addressed by path, so the message id gets a leading slash.
void InboxCalls::putMedia(const std::string& messageId, std::string bytes, std::string mime) {
  server_.inboxMedia().put("/" + messageId, std::move(bytes), std::move(mime));
}

// Returns a pointer to the stored conversation itself, so changes made through it are kept, or
// null for an unknown id. The public conversation() hands out a copy instead.
boost::json::object* InboxCalls::findConversation(const std::string& id) {
  const auto it = std::find_if(conversations_.begin(), conversations_.end(),
                               [&](const auto& c) { return jsonText(c, "id") == id; });
  return it == conversations_.end() ? nullptr : &*it;
}

std::optional<boost::json::object> InboxCalls::conversation(const std::string& id) const {
  const auto it = std::find_if(conversations_.begin(), conversations_.end(),
                               [&](const auto& c) { return jsonText(c, "id") == id; });
  return it == conversations_.end() ? std::nullopt : std::optional(*it);
}

std::vector<boost::json::object> InboxCalls::messages(const std::string& conversationId) const {
  const auto it = messages_.find(conversationId);
  return it == messages_.end() ? std::vector<boost::json::object>{} : it->second;
}

std::optional<std::string> InboxCalls::linkedOrder(const std::string& conversationId) const {
  const auto it = orderLinks_.find(conversationId);
  return it == orderLinks_.end() ? std::nullopt : std::optional(it->second);
}

// Adds a message and brings the conversation's time and preview in line with it. Sending,
// receiving and the demo loader all go through here, so the list of conversations matches their
// latest added message. It changes state without notifying anyone; that is left to the callers.
boost::json::object InboxCalls::appendMessage(boost::json::object& conversation,
                                              boost::json::object message) {
  const std::string now = UtcDateTimeConverter::toJson(server_.now());
  message["conversation_id"] = jsonText(conversation, "id");
  if (!message.contains("created_at")) {
    message["created_at"] = now;
  }
  // addMessage works on its own copy and may add an id and a seq, so the stored message is read
  // back for the caller to see them.
  addMessage(message);
  message = messages_[jsonText(conversation, "id")].back();
  conversation["last_message_at"] = message["created_at"];
  conversation["last_message_preview"] = preview(jsonText(message, "text"));
  conversation["updated_at"] = now;
  return message;
}

// Stores an operator's message and hands the conversation to a person. The caller must have
// checked the text and must push the conversation afterwards, since nothing is sent from here.
boost::json::object InboxCalls::sendText(boost::json::object& conversation, const std::string& text,
                                         const std::string& clientToken) {
  // A retried send with the same token gets the message it already made.
  for (const auto& message : messages_[jsonText(conversation, "id")]) {
    // Without the test for an empty token, a send without one would match any earlier message that
    // has none and be swallowed. A repeat returns before the state, the bot pause or the times are
    // touched.
    if (!clientToken.empty() && jsonText(message, "client_token") == clientToken) {
      return message;
    }
  }
  // An operator answering takes the conversation over from the bot, which
  // pauses as for "Assumir conversa" (a number the bot does not answer
  // stays so).
  if (jsonText(conversation, "state") != "human") {
    // Runs only on a change of state, so state_changed_at keeps the moment a person took over
    // while further answers follow.
    conversation["state"] = "human";
    conversation["state_reason"] = nullptr;
    conversation["state_changed_at"] = UtcDateTimeConverter::toJson(server_.now());
  }
  // A missing or non-boolean bot_stopped is read as not stopped. Each new answer sets the pause to
  // one hour from now, so it is extended rather than added up.
  const auto* stopped = conversation.if_contains("bot_stopped");
  if (stopped == nullptr || !stopped->is_bool() || !stopped->get_bool()) {
    conversation["bot_muted_until"] = UtcDateTimeConverter::toJson(server_.now() + kBotPause);
  }
  boost::json::object message{
      {"direction", "out"}, {"author", "operator"}, {"kind", "text"},
      {"text", text},       {"status", "sent"},     {"provider_message_id", nextId("wamid-")},
  };
  if (!clientToken.empty()) {
    message["client_token"] = clientToken;
  }
  return appendMessage(conversation, std::move(message));
}

// Plays an incoming customer message and returns it as stored. An unknown conversation throws
// std::invalid_argument before anything changes, so it has to be added first.
boost::json::object InboxCalls::receive(const std::string& conversationId,
                                        const std::string& text) {
  boost::json::object* conversation = findConversation(conversationId);
  if (conversation == nullptr) {
    throw std::invalid_argument("no conversation " + conversationId);
  }
  boost::json::object message =
      appendMessage(*conversation, boost::json::object{{"direction", "in"},
                                                       {"author", "customer"},
                                                       {"kind", "text"},
                                                       {"text", text},
                                                       {"status", "received"},
                                                       {"provider_message_id", nextId("wamid-")}});
  // Counts up from the stored value; a missing or non-integer count starts at 0, making this the
  // first unread message.
  const auto* unread = conversation->if_contains("unread_count");
  (*conversation)["unread_count"] =
      (unread != nullptr && unread->is_int64() ? unread->get_int64() : 0) + 1;
  if (jsonText(*conversation, "state") != "waiting") {
    (*conversation)["state"] = "waiting";
    (*conversation)["state_reason"] = "customer_message";
    (*conversation)["state_changed_at"] = UtcDateTimeConverter::toJson(server_.now());
  }
  // This path does not pass through answer(), so it reports its changes itself. Listeners hear of
  // them before the terminals get the event.
  tellChanges();
  pushConversation(conversationId);
  return message;
}

// Sends the conversation's current state as one event, wrapped in an array. It must run after the
// changes it is meant to show; an id that is not known sends nothing.
void InboxCalls::pushConversation(const std::string& id) {
  const boost::json::object* conversation = findConversation(id);
  if (conversation == nullptr) {
    return;
  }
  boost::json::object event{{"type", "conversation"},
                            {"conversation_id", id},
                            {"state", jsonText(*conversation, "state")}};
  // These keys are sent only when they hold text, so a state_reason that was reset to null is
  // simply absent from the event.
  for (const char* key : {"state_reason", "store_id", "last_message_at", "last_message_preview"}) {
    if (const auto* value = conversation->if_contains(key);
        value != nullptr && value->is_string()) {
      event[key] = *value;
    }
  }
  const auto* unread = conversation->if_contains("unread_count");
  // Unlike the optional keys, the unread count and bot_stopped are part of every event, with 0 and
  // false standing in for missing or mistyped values.
  event["unread_count"] = unread != nullptr && unread->is_int64() ? unread->get_int64() : 0;
  if (const auto* muted = conversation->if_contains("bot_muted_until");
      muted != nullptr && muted->is_string()) {
    event["bot_muted_until"] = *muted;
  }
  const auto* stopped = conversation->if_contains("bot_stopped");
  event["bot_stopped"] = stopped != nullptr && stopped->is_bool() && stopped->get_bool();
  server_.sendInboxData(boost::json::array{event});
}

// Wraps answerCall so that its many return paths need not report changes themselves. The
// comparison runs after refused calls too, where it normally finds nothing new.
std::optional<RpcReply> InboxCalls::answer(const RpcCall& call) {
  std::optional<RpcReply> reply = answerCall(call);
  tellChanges();
  return reply;
}

namespace {

// These names mark the kind of each record, both for listeners and in records(). restore() skips a
// record whose name it does not know, so renaming one would leave earlier saved records unread.
constexpr const char* kConversationsRecord = "inbox_conversations";
constexpr const char* kMessagesRecord = "inbox_messages";
constexpr const char* kIgnoredRecord = "inbox_ignored_numbers";
constexpr const char* kLinksRecord = "inbox_order_links";

// The number an id made by nextId ends with ("msg-12" → 12); 0 for others.
std::int64_t idNumber(std::string_view id) {
  const std::size_t dash = id.rfind('-');
  const std::string_view tail = dash == std::string_view::npos ? id : id.substr(dash + 1);
  // At most 15 digits keeps the value well within 64 bits, so the conversion below cannot
  // overflow. An id without a dash is read as a whole: "12" gives 12, "abc" gives 0.
  if (tail.empty() || tail.size() > 15 || tail.find_first_not_of("0123456789") != std::string_view::npos) {
    return 0;
  }
  return std::stoll(std::string(tail));
}

}  // namespace

// Takes the snapshot that tellChanges compares against. Conversations and ignored numbers are kept
// as serialized text, so a change to any field shows. For messages the count is enough because
// lists grow at the end; a message edited in place would not be noticed.
InboxCalls::Told InboxCalls::current() const {
  Told now;
  for (const auto& conversation : conversations_) {
    now.conversations[jsonText(conversation, "id")] = boost::json::serialize(conversation);
  }
  for (const auto& [id, list] : messages_) {
    now.messages[id] = list.size();
  }
  now.ignored = boost::json::serialize(boost::json::array(ignored_.begin(), ignored_.end()));
  now.links = orderLinks_;
  return now;
}

void InboxCalls::addChangeListener(ChangeListener listener) {
  // The first listener sets the starting point: what exists by then is not reported as a change.
  // Later listeners must not reset it, or changes not yet told would be lost to the earlier ones.
  if (listeners_.empty()) {
    told_ = current();
  }
  listeners_.push_back(std::move(listener));
}

// Compares the state with the last snapshot and sends each difference to all listeners as a full
// record rather than a delta. Without listeners it returns at once and saves the cost of the
// snapshot.
void InboxCalls::tellChanges() {
  if (listeners_.empty()) {
    return;
  }
  Told now = current();
  std::vector<InboxRecord> changed;
  for (const auto& conversation : conversations_) {
    const std::string id = jsonText(conversation, "id");
    const auto before = told_.conversations.find(id);
    if (before == told_.conversations.end() || before->second != now.conversations[id]) {
      changed.push_back({kConversationsRecord, conversation});
    }
  }
  for (const auto& [id, list] : messages_) {
    const auto before = told_.messages.find(id);
    // Starts at the number of messages already told: with 3 told and 5 stored, indexes 3 and 4 are
    // reported. A conversation not seen before starts at 0.
    for (std::size_t i = before == told_.messages.end() ? 0 : before->second; i < list.size(); ++i) {
      changed.push_back({kMessagesRecord, list[i]});
    }
  }
  // The whole list goes out as one record, which is how a removed number becomes visible: it is
  // missing from the new list.
  if (now.ignored != told_.ignored) {
    changed.push_back(
        {kIgnoredRecord,
         boost::json::object{{"numbers", boost::json::array(ignored_.begin(), ignored_.end())}}});
  }
  for (const auto& [conversationId, orderId] : orderLinks_) {
    const auto before = told_.links.find(conversationId);
    if (before == told_.links.end() || before->second != orderId) {
      changed.push_back(
          {kLinksRecord,
           boost::json::object{{"conversation_id", conversationId}, {"order_id", orderId}}});
    }
  }
  // The new snapshot is in place before any listener runs, so a listener that causes another
  // comparison does not get the same changes again.
  told_ = std::move(now);
  for (const InboxRecord& record : changed) {
    for (const ChangeListener& listener : listeners_) {
      listener(record);
    }
  }
}

// Gives the full state in the form that listeners receive piece by piece and restore() reads.
// Instances, set customer summaries and media are not part of it and must be supplied again by
// other means.
std::vector<InboxRecord> InboxCalls::records() const {
  std::vector<InboxRecord> out;
  for (const auto& conversation : conversations_) {
    out.push_back({kConversationsRecord, conversation});
  }
  // Messages follow the order of the conversations, and within one the order of arrival. Messages
  // whose conversation is not known are left out.
  for (const auto& conversation : conversations_) {
    const auto found = messages_.find(jsonText(conversation, "id"));
    if (found == messages_.end()) {
      continue;
    }
    for (const auto& message : found->second) {
      out.push_back({kMessagesRecord, message});
    }
  }
  out.push_back(
      {kIgnoredRecord,
       boost::json::object{{"numbers", boost::json::array(ignored_.begin(), ignored_.end())}}});
  for (const auto& [conversationId, orderId] : orderLinks_) {
    out.push_back({kLinksRecord,
                   boost::json::object{{"conversation_id", conversationId}, {"order_id", orderId}}});
  }
  return out;
}

// Replaces the stored state with what the records say, applied in order. Several records for the
// same conversation, message or link may follow each other, as in a log of changes, and the last
// one wins. Instances and set summaries stay as they are, and listeners are not told.
void InboxCalls::restore(const std::vector<InboxRecord>& records) {
  conversations_.clear();
  messages_.clear();
  ignored_.clear();
  orderLinks_.clear();
  // Starts at the present counter, so restoring never lowers it. If the highest id read is
  // "msg-12", the next id made ends in 13, whatever its prefix, and cannot collide with a restored
  // one.
  std::int64_t highest = counter_;
  const auto seen = [&highest](const boost::json::object& record, const char* key) {
    highest = std::max(highest, idNumber(jsonText(record, key)));
  };
  for (const InboxRecord& record : records) {
    if (record.resource == kConversationsRecord) {
      seen(record.data, "id");
      addConversation(record.data);
    } else if (record.resource == kMessagesRecord) {
      seen(record.data, "id");
      // The provider's id comes from the same counter as the message's own, so both have to be
      // considered.
      seen(record.data, "provider_message_id");
      auto& list = messages_[jsonText(record.data, "conversation_id")];
      const std::string id = jsonText(record.data, "id");
      // A repeated message takes the place of the earlier one instead of being appended, which
      // keeps the order and the count right. The record goes in as it is, without addMessage, so
      // its id and seq are not filled in here.
      const auto same = std::find_if(list.begin(), list.end(),
                                     [&](const auto& m) { return jsonText(m, "id") == id; });
      if (same != list.end()) {
        *same = record.data;
      } else {
        list.push_back(record.data);
      }
    } else if (record.resource == kIgnoredRecord) {
      // An ignored-numbers record holds the complete list, so it replaces what earlier records
      // brought; adding to it would revive removed numbers.
      ignored_.clear();
      if (const auto* numbers = record.data.if_contains("numbers");
          numbers != nullptr && numbers->is_array()) {
        for (const auto& number : numbers->get_array()) {
          if (number.is_object()) {
            seen(number.get_object(), "id");
            ignored_.push_back(number.get_object());
          }
        }
      }
    } else if (record.resource == kLinksRecord) {
      // Here a later record overwrites the link, whereas the inbox-link-order call keeps the first
      // one.
      orderLinks_[jsonText(record.data, "conversation_id")] = jsonText(record.data, "order_id");
    }
  }
  counter_ = highest;
  // Marks everything restored as already told, so the next comparison does not report it all as
  // new.
  told_ = current();
}

// Works in two parts: calls that need no conversation are answered first, and those that follow
// share one lookup of conversation_id. A new call without a conversation must therefore be placed
// before that lookup, or it is refused for the missing id.
std::optional<RpcReply> InboxCalls::answerCall(const RpcCall& call) {
  const boost::json::object& frame = call.frame;
  const std::string& action = call.action;
  const std::string now = UtcDateTimeConverter::toJson(server_.now());

  if (action == "inbox-instances") {
    return RpcReply::result(boost::json::object{
        {"instances", boost::json::array(instances_.begin(), instances_.end())}});
  }
  if (action == "inbox-conversations") {
    // An empty or missing state lists conversations in every state.
    const std::string state = jsonText(frame, "state");
    std::vector<boost::json::object> listed;
    for (const auto& conversation : conversations_) {
      if (state.empty() || jsonText(conversation, "state") == state) {
        listed.push_back(conversation);
      }
    }
    // Newest activity first (UTC texts of one form compare as times).
    std::stable_sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) {
      return jsonText(a, "last_message_at") > jsonText(b, "last_message_at");
    });
    const auto* limit = frame.if_contains("limit");
    // A missing, zero, negative or non-integer limit falls back to 100. Since the cut comes after
    // the sort, the conversations dropped are those with the oldest activity.
    const std::size_t max = limit != nullptr && limit->is_int64() && limit->get_int64() > 0
                                ? static_cast<std::size_t>(limit->get_int64())
                                : 100;
    listed.resize(std::min(listed.size(), max));
    return RpcReply::result(
        boost::json::object{{"conversations", boost::json::array(listed.begin(), listed.end())}});
  }
  if (action == "inbox-ignored-list") {
    return RpcReply::result(
        boost::json::object{{"numbers", boost::json::array(ignored_.begin(), ignored_.end())}});
  }
  if (action == "inbox-ignored-add") {
    const auto phone = normalisedPhone(jsonText(frame, "phone"));
    if (!phone) {
      return RpcReply::error("validation", "Telefone inválido");
    }
    // Adding a number twice returns the existing entry with its old id and label; a new label in
    // the second call is not applied. Both sides are in normalised form, so the spelling of the
    // number does not matter.
    for (const auto& number : ignored_) {
      if (jsonText(number, "phone") == *phone) {
        return RpcReply::result(number);
      }
    }
    boost::json::object number{{"id", nextId("ign-")}, {"phone", *phone}, {"created_at", now}};
    if (const std::string label = jsonText(frame, "label"); !label.empty()) {
      number["label"] = label;
    }
    ignored_.push_back(number);
    return RpcReply::result(std::move(number));
  }
  if (action == "inbox-ignored-remove") {
    const std::string id = jsonText(frame, "number_id");
    const auto removed =
        std::erase_if(ignored_, [&](const auto& n) { return jsonText(n, "id") == id; });
    // Removing the same entry a second time is answered as not found, not as a success.
    if (removed == 0) {
      return RpcReply::error("not_found", "Número não encontrado");
    }
    return RpcReply::result(boost::json::object{});
  }
  if (action == "customer-summary") {
    const std::string customerId = jsonText(frame, "customer_id");
    if (customerId.empty()) {
      return missing("customer_id");
    }
    // A summary set with setCustomerSummary takes precedence; otherwise it is computed afresh from
    // the orders served at this moment.
    if (const auto it = summaries_.find(customerId); it != summaries_.end()) {
      return RpcReply::result(it->second);
    }
    return RpcReply::result(customerSummaryOf(server_.rows(ResourceType::orders), customerId));
  }
  if (action == "inbox-find") {
    const std::string orderId = jsonText(frame, "order_id");
    // Only digits are compared, and the shorter number must be the end of the longer: "1155550100"
    // finds "551155550100". Requiring ten digits on both sides keeps a short fragment, or an empty
    // phone, from matching.
    const std::string phone = digitsOf(jsonText(frame, "phone"));
    for (const auto& conversation : conversations_) {
      const std::string id = jsonText(conversation, "id");
      const std::string customer = digitsOf(jsonText(conversation, "customer_phone"));
      const bool byOrder = !orderId.empty() && linkedOrder(id) == orderId;
      // The same number written with or without the country code.
      const bool byPhone = phone.size() >= 10 && customer.size() >= 10 &&
                           (customer.ends_with(phone) || phone.ends_with(customer));
      // The first conversation that matches either way wins, in stored order; an order link has no
      // priority over a phone match further up. No match is a normal reply with a null
      // conversation, not an error.
      if (byOrder || byPhone) {
        return RpcReply::result(boost::json::object{{"conversation", conversation}});
      }
    }
    return RpcReply::result(boost::json::object{{"conversation", nullptr}});
  }
  if (action == "inbox-start") {
    const std::string instanceKey = jsonText(frame, "instance");
    const auto instance = std::find_if(instances_.begin(), instances_.end(), [&](const auto& i) {
      return jsonText(i, "instance") == instanceKey;
    });
    // Number, phone and text are all checked before anything is created, so a refused start leaves
    // no empty conversation behind.
    if (instance == instances_.end()) {
      return RpcReply::error("not_found", "Número de WhatsApp não encontrado");
    }
    const auto phone = normalisedPhone(jsonText(frame, "phone"));
    if (!phone) {
      return RpcReply::error("validation", "Telefone inválido");
    }
    const std::string text = jsonText(frame, "text");
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
      return RpcReply::error("validation", "Mensagem vazia");
    }
    boost::json::object* conversation = nullptr;
    for (auto& candidate : conversations_) {
      if (jsonText(candidate, "instance_name") == instanceKey &&
          jsonText(candidate, "customer_phone") == *phone) {
        conversation = &candidate;
      }
    }
    // A conversation is reused when both the instance and the customer's number match; the same
    // customer on another instance gets a separate one.
    if (conversation == nullptr) {
      boost::json::object created{{"id", nextId("conv-")},
                                  {"channel", "whatsapp"},
                                  {"provider", "standin"},
                                  {"instance_name", instanceKey},
                                  {"chat_id", *phone + "@s.whatsapp.net"},
                                  {"customer_phone", *phone},
                                  {"state", "human"},
                                  {"unread_count", 0},
                                  {"bot_stopped", false},
                                  {"created_at", now},
                                  {"customer_avatar_url", nullptr}};
      if (const auto* address = instance->if_contains("store_address")) {
        created["store_address"] = *address;
      }
      if (const auto* stores = instance->if_contains("store_ids");
          stores != nullptr && stores->is_array() && !stores->get_array().empty()) {
        // When the instance serves several stores, the conversation goes to the first listed;
        // without any, store_id is left out.
        created["store_id"] = stores->get_array().front();
      }
      conversations_.push_back(std::move(created));
      // Taken after the insertion, so it points to the stored conversation and not to the local
      // object that was moved from.
      conversation = &conversations_.back();
    }
    boost::json::object message = sendText(*conversation, text, jsonText(frame, "client_token"));
    const std::string id = jsonText(*conversation, "id");
    // The conversation is copied after sendText, so the reply already shows the new preview, time
    // and bot pause.
    boost::json::object reply{{"conversation", *conversation}, {"message", std::move(message)}};
    pushConversation(id);
    return RpcReply::result(std::move(reply));
  }

  // The rest work on one conversation.
  const std::string id = jsonText(frame, "conversation_id");
  if (id.empty()) {
    return missing("conversation_id");
  }
  boost::json::object* conversation = findConversation(id);
  if (conversation == nullptr) {
    return conversationNotFound();
  }
  if (action == "inbox-messages") {
    const auto& all = messages_[id];
    std::size_t end = all.size();
    if (const std::string before = jsonText(frame, "before"); !before.empty()) {
      const auto it = std::find_if(all.begin(), all.end(),
                                   [&](const auto& m) { return jsonText(m, "id") == before; });
      // A before id that is not in the list leaves end at the full length, so the caller gets the
      // newest page. The message named by before is itself excluded from the page.
      end = static_cast<std::size_t>(it - all.begin());
    }
    const auto* limit = frame.if_contains("limit");
    const std::size_t size = limit != nullptr && limit->is_int64() && limit->get_int64() > 0
                                 ? static_cast<std::size_t>(limit->get_int64())
                                 : 30;
    // Pages are cut from the end and stay in order of arrival. With 70 messages and a size of 30,
    // the first call returns indexes 40 to 69, the next with that page's next_before returns 10 to
    // 39, and the last returns 0 to 9.
    const std::size_t begin = end > size ? end - size : 0;
    boost::json::object page{
        {"messages", boost::json::array(all.begin() + static_cast<long>(begin),
                                        all.begin() + static_cast<long>(end))}};
    // Names the first message of this page as the start for the next older one; null says that
    // nothing older is left.
    page["next_before"] = begin > 0 ? boost::json::value(jsonText(all[begin], "id")) : nullptr;
    return RpcReply::result(std::move(page));
  }
  if (action == "inbox-link-order") {
    const std::string orderId = jsonText(frame, "order_id");
    if (orderId.empty()) {
      return missing("order_id");
    }
    // emplace leaves an existing link alone, so the first order stays linked. A second call
    // answers linked as false, even when it names the same order again.
    const bool linked = orderLinks_.emplace(id, orderId).second;
    return RpcReply::result(boost::json::object{{"linked", linked}});
  }
  if (action == "inbox-send") {
    const std::string text = jsonText(frame, "text");
    // Blank text is refused before sendText, so it neither creates a message nor takes the
    // conversation from the bot.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
      return RpcReply::error("validation", "Mensagem vazia");
    }
    boost::json::object message = sendText(*conversation, text, jsonText(frame, "client_token"));
    pushConversation(id);
    return RpcReply::result(std::move(message));
  }
  // The remaining actions change fields here and then share the ending below, which sets
  // updated_at, pushes the conversation and returns it. Marking as read leaves the state
  // untouched.
  if (action == "inbox-read") {
    (*conversation)["unread_count"] = 0;
  } else if (action == "inbox-resolve") {
    (*conversation)["state"] = "closed";
    (*conversation)["state_reason"] = nullptr;
    (*conversation)["state_changed_at"] = now;
  } else if (action == "inbox-bot") {
    const std::string botAction = jsonText(frame, "bot_action");
    // Pausing mutes the bot until a set time, stopping has no end time and lasts until resume
    // clears it.
    if (botAction == "pause") {
      (*conversation)["state"] = "human";
      (*conversation)["bot_muted_until"] = UtcDateTimeConverter::toJson(server_.now() + kBotPause);
    } else if (botAction == "resume") {
      (*conversation)["state"] = "bot";
      (*conversation)["bot_muted_until"] = nullptr;
      (*conversation)["bot_stopped"] = false;
      // The number goes back to the bot: it leaves the one list of ignored
      // numbers.
      const std::string phone = jsonText(*conversation, "customer_phone");
      // Without this check, a conversation lacking a phone would remove ignored entries that also
      // lack one.
      if (!phone.empty()) {
        std::erase_if(ignored_, [&](const auto& n) { return jsonText(n, "phone") == phone; });
      }
    } else if (botAction == "stop") {
      (*conversation)["state"] = "human";
      (*conversation)["bot_stopped"] = true;
      // A number marked in a conversation joins the ignored numbers.
      const std::string phone = jsonText(*conversation, "customer_phone");
      // The number is added only when it is known and not yet listed, so stopping twice makes no
      // duplicate.
      const bool listed = std::any_of(ignored_.begin(), ignored_.end(), [&](const auto& n) {
        return !phone.empty() && jsonText(n, "phone") == phone;
      });
      if (!listed && !phone.empty()) {
        boost::json::object number{{"id", nextId("ign-")}, {"phone", phone}, {"created_at", now}};
        if (const std::string name = jsonText(*conversation, "display_name"); !name.empty()) {
          number["label"] = name;
        }
        ignored_.push_back(std::move(number));
      }
    } else {
      // Returns before the shared ending, so an unknown bot_action changes nothing and pushes
      // nothing.
      return RpcReply::error("bad_request", "bot_action inválida");
    }
    (*conversation)["state_reason"] = nullptr;
    (*conversation)["state_changed_at"] = now;
  }
  (*conversation)["updated_at"] = now;
  boost::json::object reply = *conversation;
  pushConversation(id);
  return RpcReply::result(std::move(reply));
}

// Adds the content of a demo file to the present state without clearing it first. A missing file,
// an unknown conversation, bad Base64 or an entry that is not an object throws, and whatever was
// loaded before that point stays. It sends no events and does not itself report to listeners.
void InboxCalls::loadDemo(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw std::runtime_error("inbox demo not found: " + file.string());
  }
  std::stringstream text;
  text << in.rdbuf();
  const boost::json::value parsed = parseJsonText(text.str());
  const boost::json::object& demo = parsed.as_object();
  const auto list = [&](const char* key) -> const boost::json::array& {
    // Static, because the lambda returns a reference that must outlive the call; a missing or
    // mistyped list is then simply empty.
    static const boost::json::array kEmpty;
    const auto* value = demo.if_contains(key);
    return value != nullptr && value->is_array() ? value->get_array() : kEmpty;
  };
  for (const auto& instance : list("instances")) {
    addInstance(instance.as_object());
  }
  for (const auto& conversation : list("conversations")) {
    addConversation(conversation.as_object());
  }
  for (const auto& element : list("messages")) {
    boost::json::object message = element.as_object();
    // Relative ages keep the demo fresh: 15 becomes a created_at a quarter of an hour before the
    // server's present time. The helper key is removed so that it does not end up in the stored
    // message.
    if (const auto* ago = message.if_contains("minutes_ago"); ago != nullptr && ago->is_int64()) {
      message["created_at"] =
          UtcDateTimeConverter::toJson(server_.now() - std::chrono::minutes(ago->get_int64()));
      message.erase("minutes_ago");
    }
    // Conversations have to be loaded before messages, as each message must find its own here.
    boost::json::object* conversation = findConversation(jsonText(message, "conversation_id"));
    if (conversation == nullptr) {
      throw std::runtime_error("inbox demo: message of an unknown conversation");
    }
    // The message added last sets the conversation's time and preview, so the file should list a
    // conversation's messages from oldest to newest.
    appendMessage(*conversation, std::move(message));
  }
  for (const auto& number : list("ignored_numbers")) {
    addIgnoredNumber(number.as_object());
  }
  for (const auto& element : list("media")) {
    const boost::json::object& medium = element.as_object();
    const auto bytes = base64Decode(jsonText(medium, "base64"));
    if (!bytes) {
      throw std::runtime_error("inbox demo: media not in Base64");
    }
    putMedia(jsonText(medium, "message_id"), std::string(bytes->begin(), bytes->end()),
             jsonText(medium, "mime"));
  }
}

}  // namespace pdv::standin
