/*
 * Parses reply frames from JSON text, turns them into results with RpcResult::fromReply and
 * compares each whole result with the expected one.
 */
#include "core/sync/rpc_result.h"

#include <gtest/gtest.h>

#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"

namespace pdv {
namespace rpc_result_test {
namespace {

TEST(RpcResultTest, ReplyFramesReadAsResults) {
  // The last frame has no action and reads as an error; its null code becomes "internal" and its
  // absent message "Erro desconhecido".
  const struct {
    const char* frame;
    RpcResult expected;
  } cases[] = {
      {R"({"type":"rpc","action":"result","eventId":"r","data":{"control":42}})",
       RpcResult::ok(boost::json::object{{"control", 42}})},
      // A reply whose data is not an object is still a success, without data.
      {R"({"type":"rpc","action":"result","data":[1]})", RpcResult::ok()},
      {R"({"type":"rpc","action":"error","code":"not_found","message":"Pedido não achado"})",
       RpcResult::error("not_found", "Pedido não achado")},
      {R"({"type":"rpc","code":null})", RpcResult::error("internal", "Erro desconhecido")},
  };
  for (const auto& c : cases) {
    const auto frame = parseJsonText(c.frame).as_object();
    EXPECT_EQ(RpcResult::fromReply(frame), c.expected) << c.frame;
  }
  // An action of the wrong type throws, while a missing one is tolerated, as the last table row
  // shows.
  EXPECT_THROW(RpcResult::fromReply(parseJsonText(R"({"action":7})").as_object()), JsonFormatError);
}

}  // namespace
}  // namespace rpc_result_test
}  // namespace pdv
