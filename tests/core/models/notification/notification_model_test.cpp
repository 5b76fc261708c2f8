#include "core/models/notification/notification_model.h"

#include <gtest/gtest.h>

#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"

namespace pdv {
namespace notification_model_test {
namespace {

TEST(NotificationModelTest, DefaultedKeysStillRefuseWrongTypes) {
  const char* base = R"({"id":"n","tenant_id":"t","created_at":"2024-03-01T15:00:00Z",
    "updated_at":"2024-03-01T15:00:00Z"})";
  struct Case {
    const char* key;
    boost::json::value value;
  };
  const Case cases[] = {{"read", "false"}, {"description", 0}, {"kind", false}, {"url", 1}};
  for (const Case& c : cases) {
    boost::json::object json = parseJsonText(base).as_object();
    json[c.key] = c.value;
    EXPECT_THROW(NotificationModel::fromJson(json), JsonFormatError) << c.key;
  }
}

}  // namespace
}  // namespace notification_model_test
}  // namespace pdv
