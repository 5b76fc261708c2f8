#pragma once
// A stand-in for the sync server, for tests and manual trials. It listens on
// 127.0.0.1 only (plain HTTP / ws), runs on the default GLib main context of
// the process that owns it, and serves:
//
// - the WebSocket "/ws": the upgrade (bearer token check, or a scripted
//   refusal / stall), pulls answered with data and end frames from the
//   fixture rows, pushes confirmed (or refused, or left unanswered) and
//   kept, pings answered with the server clock, remote calls answered from a
//   handler table, realtime data sent on demand, and misbehaviour on demand
//   (malformed frames, dropped connections);
// - REST: every other path, answered from a (method, path) handler table.
//
// Fixtures: a folder holding <resource key>.json files, each a JSON list of
// rows in the records' wire form; one folder is one tenant's data.
//
// Extending: add a remote call with handleRpc("name", handler) and a REST
// endpoint with handleRest("POST", "/path", handler). Both tables may be
// changed at any time; the latest handler for a key wins.

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/time/scheduler.h"
#include "core/sync/resource_type.h"
#include "core/utils/utc_time.h"
#include "tools/standin-server/static_files.h"

namespace pdv::standin {

// What the server answers to a WebSocket upgrade.
enum class UpgradeMode {
  accept,  // when the bearer token matches (401 otherwise)
  refuse401,
  refuse403,
  refuse500,
  stall,  // never answers; the client's own time limit must end it
};

// One upgrade request as it arrived (for tests that check the address and
// headers). Kept in memory only; never logged.
struct UpgradeRequest {
  std::string pathAndQuery;                                // "/ws?device_id=…&replay=false"
  std::optional<std::string> authorization;                // the raw header value
  std::vector<std::pair<std::string, std::string>> query;  // decoded, in order
  UtcTime at{};                                            // the server clock when it arrived

  std::optional<std::string> queryValue(std::string_view key) const;
};

// A remote call as the server received it.
// A JSON object's text field; empty when it is absent or not a text.
std::string jsonText(const boost::json::object& json, std::string_view key);

// The decoded (key, value) pairs of a query as sent ("+" is a blank), in
// order; nothing for a null query.
std::vector<std::pair<std::string, std::string>> decodeUriQuery(const char* query);

struct RpcCall {
  std::string action;
  std::string eventId;
  boost::json::object frame;  // the whole frame, parameters included
};

// The server's answer to a remote call.
struct RpcReply {
  enum class Kind { result, error, raw };
  Kind kind = Kind::result;
  boost::json::value data;             // result: the "data" (null leaves it out)
  std::string code;                    // error
  std::string message;                 // error
  boost::json::object rawFrame;        // raw: sent as it is (malformed replies)
  std::chrono::milliseconds delay{0};  // answered after this long (server scheduler)

  static RpcReply result(boost::json::value data = boost::json::object{});
  static RpcReply error(std::string code, std::string message);
  // An error reply with neither code nor message.
  static RpcReply bareError();
  static RpcReply raw(boost::json::object frame);
  RpcReply after(std::chrono::milliseconds wait) &&;
};

// Nothing: the server stays silent (the test may answer later with
// sendRpcReply).
using RpcHandler = std::function<std::optional<RpcReply>(const RpcCall&)>;

// A push as the server received it.
struct ReceivedPush {
  std::optional<ResourceType> resource;
  std::string resourceKey;
  std::string eventId;
  boost::json::value data;
};

// The server's answer to a push.
struct PushReply {
  enum class Kind { confirm, error, silence };
  Kind kind = Kind::confirm;
  std::optional<std::string> message;  // error frame text; none leaves it out

  static PushReply confirm() { return {}; }
  static PushReply error(std::optional<std::string> message) {
    return {Kind::error, std::move(message)};
  }
  static PushReply silence() { return {Kind::silence, std::nullopt}; }
};
using PushHandler = std::function<PushReply(const ReceivedPush&)>;

struct RestRequest {
  std::string method;
  std::string path;
  std::vector<std::pair<std::string, std::string>> query;  // decoded, in order
  std::optional<std::string> authorization;
  std::string body;                        // raw request body
  std::optional<boost::json::value> json;  // the body parsed, when it is JSON

  std::optional<std::string> queryValue(std::string_view key) const;
  // The token of an "Authorization: Bearer …" header.
  std::optional<std::string> bearerToken() const;
};

// The request header `name`, when the client sent it.
std::optional<std::string> requestHeader(SoupServerMessage* msg, const char* name);

// Fills `request.body` with the bytes the client sent and `request.json`
// with their value when they are JSON; handlers that need JSON answer 400
// themselves when it is missing.
void readRequestBody(SoupServerMessage* msg, RestRequest& request);

struct RestResponse {
  unsigned status = 200;
  boost::json::value body = boost::json::object{};
  // Answered after this long on the server's scheduler (time-out tests).
  std::chrono::milliseconds delay{0};

  static RestResponse json(boost::json::value body, unsigned status = 200) {
    return RestResponse{status, std::move(body)};
  }
  RestResponse after(std::chrono::milliseconds wait) && {
    delay = wait;
    return std::move(*this);
  }
};
using RestHandler = std::function<RestResponse(const RestRequest&)>;

struct StandinOptions {
  std::uint16_t port = 0;  // 0: an ephemeral port (see port())
  std::optional<std::filesystem::path> fixtures{};
  std::string token = "standin-token";  // the accepted bearer token
  // Rows per data frame of a pull.
  std::size_t pageSize = 500;
  // Timers of delayed replies; a GLib scheduler when null. Tests pass their
  // VirtualTime so late answers follow virtual time.
  Scheduler* scheduler = nullptr;
  // The server's clock (pings and data timestamps); the system clock when
  // empty.
  std::function<UtcTime()> clock{};
};

class FaultSwitches;
class FiscalCalls;

class StandinServer {
 public:
  // Starts listening; throws std::runtime_error when the port cannot be
  // bound or a fixture file cannot be read.
  explicit StandinServer(StandinOptions options = {});
  ~StandinServer();
  StandinServer(const StandinServer&) = delete;
  StandinServer& operator=(const StandinServer&) = delete;

  std::uint16_t port() const;
  // "http://127.0.0.1:<port>"
  std::string baseUrl() const;
  // "ws://127.0.0.1:<port>/ws"
  std::string wsUrl() const;
  const std::string& token() const;

  // ---- Data ----
  // Replaces the rows of one resource.
  void setRows(ResourceType resource, boost::json::array rows);
  const boost::json::array& rows(ResourceType resource) const;
  // Serves a push's records as a confirmed push does: each replaces the row
  // with its id, or joins the rows. A push of an unknown resource is ignored.
  void keepPushed(const ReceivedPush& push);
  // Reads every "<resource key>.json" of `folder` (other files are ignored).
  void loadFixtures(const std::filesystem::path& folder);

  // ---- Upgrade behaviour ----
  void setUpgradeMode(UpgradeMode mode);
  // Modes used (first in, first out) for the next upgrades before the
  // persistent one applies again.
  void queueUpgradeModes(std::vector<UpgradeMode> modes);
  void setToken(std::string token);
  const std::vector<UpgradeRequest>& upgradeRequests() const;

  // ---- Remote calls and pushes ----
  void handleRpc(const std::string& action, RpcHandler handler);
  void removeRpcHandler(const std::string& action);
  const std::vector<RpcCall>& rpcCalls() const;
  // Answers a call now, to every open connection (late answers included).
  void sendRpcReply(const std::string& eventId, const RpcReply& reply);
  void setPushHandler(PushHandler handler);
  const std::vector<ReceivedPush>& pushes() const;
  // Confirm frames the terminal sent for data events (event id, stream id).
  const std::vector<std::pair<std::string, std::optional<std::string>>>& confirmations() const;
  // Every frame received, in order (for tests that check exact frames).
  const std::vector<boost::json::object>& receivedFrames() const;

  // ---- REST ----
  void handleRest(const std::string& method, const std::string& path, RestHandler handler);
  // Every REST request received, in order (headers included; never logged).
  const std::vector<RestRequest>& restRequests() const;

  // ---- Static files ("/static/…": release manifests and images) ----
  StaticFiles& staticFiles();

  // ---- Inbox media ("/inbox-media/<percent-encoded message id>") ----
  // Files keyed "/" + the decoded message id, served to the accepted bearer
  // token only (401 otherwise); ranges, cuts and refusals as for static
  // files.
  StaticFiles& inboxMedia();

  // ---- Services that answer at the transport level ----
  // Every request whose path is `prefix` or lies below it goes to
  // `handler`, which answers through libsoup itself (late answers, stalled
  // bodies, dropped lines). The path is passed as libsoup decoded it (an
  // escaped "/" reads as a separator). A later handler for a prefix
  // replaces the earlier.
  using RawRestHandler = std::function<void(SoupServerMessage* msg, const std::string& path)>;
  void handleRawPrefix(const std::string& prefix, RawRestHandler handler);
  // The timers of delayed answers (the test's VirtualTime when given).
  Scheduler& scheduler();

  // ---- iFood merchant status ----
  // Serves GET "/ifood-integrations/<store id>/merchant/status": `reply`
  // with `status` to the accepted bearer token, 401 to any other or none.
  // The store id is matched as the path carries it (percent-encoded).
  void setIfoodMerchantStatus(const std::string& storeId, boost::json::value reply,
                              unsigned status = 200);

  // ---- Sending on demand (to every open connection) ----
  void sendToAll(const boost::json::object& frame);
  // A realtime data frame (with the server timestamp), optionally asking for
  // confirmation with an event and stream id.
  void sendData(ResourceType resource, boost::json::value rows,
                std::optional<std::string> eventId = std::nullopt,
                std::optional<std::string> streamId = std::nullopt,
                bool requiresConfirmation = false);
  // An "inbox" data frame (one conversation object or a list of them), only
  // to the terminals that opened their socket with "inbox=1".
  void sendInboxData(boost::json::value conversations);
  // A "print" data frame (phone print jobs in their wire form, a list), only
  // to the terminals that opened their socket with "print_store=" `storeId`
  // (letters in either case): the one computer that takes that store's
  // phone jobs. Answers how many connections it went to.
  std::size_t sendPrintJobs(const std::string& storeId, boost::json::value jobs);
  void sendRawText(const std::string& text);
  void sendBinary(const std::string& bytes);
  // Closes every socket without a close frame, as a lost network would.
  void dropConnections();
  // A clean close with `code`.
  void closeConnections(unsigned short code = 1000);
  std::size_t connectionCount() const;

  // The server clock now.
  UtcTime now() const;

  // ---- Misbehaviour towards pushes (fault_switches.h) ----
  FaultSwitches& faults();

  // ---- NFC-e calls and the stores' certificates (fiscal_calls.h) ----
  FiscalCalls& fiscal();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pdv::standin
