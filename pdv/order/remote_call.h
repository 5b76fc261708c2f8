#pragma once
// How the order workflow asks the server something over the sync connection.
// The sync client answers every call with a result value, never an
// exception; the workflow sees it through this narrow function so it can be
// bound to the client of the session (or a test's stand-in).

#include <boost/json/object.hpp>
#include <chrono>
#include <functional>
#include <string>

#include "base/async/task.h"

namespace pdv {

struct RemoteCallResult {
  bool success = false;
  boost::json::object data;  // the reply's data on success
  std::string code;          // on failure
  std::string message;       // on failure

  static RemoteCallResult ok(boost::json::object data) { return {true, std::move(data), {}, {}}; }
  static RemoteCallResult error(std::string code, std::string message) {
    return {false, {}, std::move(code), std::move(message)};
  }
};

using RemoteCall = std::function<Task<RemoteCallResult>(
    std::string action, boost::json::object params, std::chrono::milliseconds timeout)>;

}  // namespace pdv
