#pragma once
// How the order workflow asks the server something over the sync connection.
// The client answers every call with a result value, never an exception;
// the workflow sees it through this narrow function so a test can answer in
// the server's place.

#include <boost/json/object.hpp>
#include <chrono>
#include <functional>
#include <string>

#include "base/async/task.h"
#include "core/sync/rpc_result.h"

namespace pdv {

using RemoteCall = std::function<Task<RpcResult>(std::string action, boost::json::object params,
                                                 std::chrono::milliseconds timeout)>;

}  // namespace pdv
