#include "core/models/kitchen/kitchen_ticket_model.h"

#include <gtest/gtest.h>

#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"

namespace pdv {
namespace kitchen_ticket_model_test {
namespace {

boost::json::object ticket() {
  return parseJsonText(R"({"id":"k","tenant_id":"t","store_id":"s","order_id":"o",
    "queued_at":"2024-03-01T15:00:00Z","updated_at":"2024-03-01T15:00:00Z"})")
      .as_object();
}

// Defaults fill only missing or null keys; a value of the wrong type still
// fails the reader.
TEST(KitchenTicketModelTest, DefaultedKeysStillRefuseWrongTypes) {
  struct Case {
    const char* key;
    boost::json::value value;
  };
  const Case cases[] = {
      {"round", "2"},
      {"status", 1},
      {"cook_target_seconds", true},
      {"items", boost::json::object{}},
      {"items", boost::json::array{1}},
      {"items", boost::json::array{boost::json::object{{"id", "l"}}}},  // line without its keys
  };
  for (const Case& c : cases) {
    boost::json::object json = ticket();
    json[c.key] = c.value;
    EXPECT_THROW(KitchenTicketModel::fromJson(json), JsonFormatError) << c.key;
  }
}

TEST(KitchenTicketModelTest, RequiredKeys) {
  for (const char* key : {"id", "tenant_id", "store_id", "order_id", "queued_at", "updated_at"}) {
    boost::json::object json = ticket();
    json[key] = nullptr;
    EXPECT_THROW(KitchenTicketModel::fromJson(json), JsonFormatError) << key;
  }
}

}  // namespace
}  // namespace kitchen_ticket_model_test
}  // namespace pdv
