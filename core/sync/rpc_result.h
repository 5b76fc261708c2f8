#pragma once

#include <boost/json/object.hpp>
#include <string>

namespace pdv {

// The outcome of a remote call over the sync connection. Network and server
// failures arrive here as values, never as exceptions.
struct RpcResult {
  bool success = false;
  boost::json::object data;  // the reply's data on success; empty when none
  std::string code;          // on failure
  std::string message;       // on failure: an operator text

  // The terminal's own failure codes.
  static constexpr const char* kNotConnected = "not_connected";
  static constexpr const char* kTimeout = "timeout";
  static constexpr const char* kInternal = "internal";
  static constexpr const char* kDisconnected = "disconnected";

  static RpcResult ok(boost::json::object data = {});
  // The message goes through readableErrorMessage.
  static RpcResult error(std::string code, std::string_view message);
  // The result a "rpc" reply frame carries: action "result" is a success
  // with the frame's data object, anything else a failure with its code
  // and message. Throws JsonFormatError when "action", "code" or "message"
  // holds something other than a text.
  static RpcResult fromReply(const boost::json::object& frame);

  friend bool operator==(const RpcResult&, const RpcResult&) = default;
};

}  // namespace pdv
