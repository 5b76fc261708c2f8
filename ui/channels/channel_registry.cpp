/*
 * Carries JSON calls and events between the application and its channels, either across the
 * engine's C interface or in-process. For the engine, a heap record travels as the opaque data
 * pointer: a call's record is freed by its reply, a listener's by its Subscription. Locally,
 * handlers sit in one map and listeners in another that is shared, which subscriptions reach
 * weakly so that they may outlive the registry.
 */
#include "ui/channels/channel_registry.h"

namespace pdv {

namespace {

struct PendingReply {
  Completer<boost::json::value> completer;
};

// Takes back ownership of the record that invoke() released, so it is freed on both paths. The
// catch turns an error reply into a failed task, since no exception may cross the C boundary.
void onEngineReply(const char* replyJson, void* data) {
  std::unique_ptr<PendingReply> pending(static_cast<PendingReply*>(data));
  try {
    pending->completer.complete(ChannelRegistry::unwrapReply(replyJson ? replyJson : ""));
  } catch (...) {
    pending->completer.fail(std::current_exception());
  }
}

struct EngineListener {
  ChannelRegistry::EventListener fn;
};

void onEngineEvent(const char*, const char* payloadJson, void* data) {
  auto* listener = static_cast<EngineListener*>(data);
  boost::system::error_code ec;
  boost::json::value payload = boost::json::parse(payloadJson ? payloadJson : "null", ec);
  // A payload that does not parse reaches the listener as null; the event itself is not dropped.
  if (ec) {
    payload = nullptr;
  }
  listener->fn(payload);
}

}  // namespace

boost::json::value ChannelRegistry::unwrapReply(std::string_view replyJson) {
  boost::system::error_code ec;
  boost::json::value reply = boost::json::parse(replyJson, ec);
  if (ec || !reply.is_object()) {
    throw ChannelError("bad_reply", "Unreadable channel reply");
  }
  const auto& object = reply.as_object();
  // "ok" wins whenever it is present, even with a null value: {"ok": null} returns null, while {}
  // throws with the code "unknown".
  if (const auto* ok = object.if_contains("ok")) {
    return *ok;
  }
  std::string code = "unknown";
  std::string message = "Channel call failed";
  if (const auto* error = object.if_contains("error"); error && error->is_object()) {
    if (const auto* c = error->as_object().if_contains("code"); c && c->is_string()) {
      code = c->as_string();
    }
    if (const auto* m = error->as_object().if_contains("message"); m && m->is_string()) {
      message = m->as_string();
    }
  }
  throw ChannelError(code, message);
}

Task<boost::json::value> EngineChannelRegistry::invoke(std::string channel, std::string method,
                                                       boost::json::value args) {
  auto* pending = new PendingReply;
  // Taken before the call, because the reply deletes pending.
  Task<boost::json::value> result = pending->completer.task();
  const std::string text = boost::json::serialize(args);
  host_->invoke(host_->host, channel.c_str(), method.c_str(), text.c_str(), onEngineReply, pending);
  return result;
}

Subscription EngineChannelRegistry::subscribe(std::string channel, std::string event,
                                              EventListener listener) {
  auto* data = new EngineListener{std::move(listener)};
  const unsigned id =
      host_->subscribe(host_->host, channel.c_str(), event.c_str(), onEngineEvent, data);
  const EngineAppHost* host = host_;
  return Subscription([host, id, data] {
    // Unsubscribing comes first, so the engine has let go of data before it is deleted.
    host->unsubscribe(host->host, id);
    delete data;
  });
}

void LocalChannelRegistry::setHandler(std::string channel, Handler handler) {
  handlers_[std::move(channel)] = std::move(handler);
}

void LocalChannelRegistry::emit(const std::string& channel, const std::string& event,
                                const boost::json::value& payload) {
  // Ids are collected first and looked up again one by one, because a listener may change the map
  // while it runs: one erased meanwhile is skipped, one added meanwhile waits for the next event.
  std::vector<int> ids;
  for (const auto& [id, listener] : *listeners_) {
    if (listener.channel == channel && listener.event == event) {
      ids.push_back(id);
    }
  }
  auto listeners = listeners_;
  for (int id : ids) {
    auto it = listeners->find(id);
    if (it != listeners->end()) {
      // Copied, so a listener that removes its own entry does not destroy the function being run.
      auto fn = it->second.fn;
      fn(payload);
    }
  }
}

Task<boost::json::value> LocalChannelRegistry::invoke(std::string channel, std::string method,
                                                      boost::json::value args) {
  auto it = handlers_.find(channel);
  if (it == handlers_.end()) {
    throw ChannelError("no_channel", "No plug-in answers " + channel);
  }
  // Copied before suspending, since setHandler() may replace the entry in the meantime.
  Handler handler = it->second;
  co_await yieldToLoop();  // like the engine: never inside the caller
  co_return co_await handler(method, std::move(args));
}

Subscription LocalChannelRegistry::subscribe(std::string channel, std::string event,
                                             EventListener listener) {
  const int id = nextId_++;
  listeners_->emplace(id, Listener{std::move(channel), std::move(event), std::move(listener)});
  std::weak_ptr<std::map<int, Listener>> weak = listeners_;
  return Subscription([weak, id] {
    if (auto listeners = weak.lock()) {
      listeners->erase(id);
    }
  });
}

}  // namespace pdv
