#include "core/sync/rpc_result.h"

#include <optional>

#include "core/sync/optional_wire_text.h"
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

RpcResult RpcResult::fromReply(const boost::json::object& frame) {
  auto optionalText = [&frame](std::string_view key) {
    return optionalWireText(frame, key, "rpc reply");
  };
  const auto action = optionalText("action");
  if (action == "result") {
    const auto* data = frame.if_contains("data");
    return ok(data != nullptr && data->is_object() ? data->get_object() : boost::json::object{});
  }
  const auto code = optionalText("code");
  const auto message = optionalText("message");
  return error(code.value_or(kInternal), message.value_or("Erro desconhecido"));
}

}  // namespace pdv
