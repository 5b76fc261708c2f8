#include "core/models/ifood/ifood_cancellation_reason.h"

#include <gtest/gtest.h>

#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"

namespace pdv {
namespace ifood_cancellation_reason_test {
namespace {

TEST(IfoodCancellationReasonTest, ReadsOnlyTextCodesUnderCamelCaseKeys) {
  for (const char* text : {
           R"({"description":"Loja fechada","cancelCodeId":501})",
           R"({"description":"Loja fechada"})",
           R"({"description":"Loja fechada","cancel_code_id":"501"})",
           R"({"cancelCodeId":"501"})",
       }) {
    EXPECT_THROW(IfoodCancellationReason::fromJson(parseJsonText(text).as_object()),
                 JsonFormatError)
        << text;
  }
}

}  // namespace
}  // namespace ifood_cancellation_reason_test
}  // namespace pdv
