#include "core/sync/rpc_result.h"

#include "core/utils/readable_error_message.h"

namespace pdv {

RpcResult RpcResult::ok(boost::json::object data) {
  return RpcResult{.success = true, .data = std::move(data), .code = {}, .message = {}};
}

RpcResult RpcResult::error(std::string code, std::string_view message) {
  return RpcResult{.success = false,
                   .data = {},
                   .code = std::move(code),
                   .message = readableErrorMessage(message)};
}

}  // namespace pdv
