#include "core/models/fiscal/fiscal_document_model.h"

#include <gtest/gtest.h>

#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"

namespace pdv {
namespace fiscal_document_model_test {
namespace {

boost::json::object document() {
  return parseJsonText(R"({"id":"n","tenant_id":"t","store_id":"s","order_id":"o","n_nf":12,
    "serie":1,"status_current":"pending","created_at":"2024-03-01T15:00:00Z",
    "updated_at":"2024-03-01T15:00:00Z"})")
      .as_object();
}

TEST(FiscalDocumentModelTest, StatusRules) {
  struct Case {
    const char* status;
    std::optional<std::int64_t> cStat;
    bool open;
    bool settled;
    bool retrySameNumber;
  };
  const Case cases[] = {
      {"pending", std::nullopt, true, false, true},
      {"pending", 539, true, false, true},
      {"unknown", 100, true, false, true},
      {"rejected", 539, false, false, false},
      {"rejected", 225, false, false, true},
      {"rejected", std::nullopt, false, false, true},
      {"contingency", std::nullopt, false, true, false},
      {"authorized", 100, false, true, false},
      {"canceled", 135, false, true, false},
      {"Pending", std::nullopt, false, true, false},
      {"REJECTED", 539, false, true, false},
      {"", std::nullopt, false, true, false},
  };
  for (const Case& c : cases) {
    FiscalDocumentModel doc = FiscalDocumentModel::fromJson(document());
    doc.statusCurrent = c.status;
    doc.cStat = c.cStat;
    const std::string what = std::string(c.status) + "/" + std::to_string(c.cStat.value_or(-1));
    EXPECT_EQ(doc.isOpen(), c.open) << what;
    EXPECT_EQ(doc.isSettled(), c.settled) << what;
    EXPECT_EQ(doc.allowsRetryOnSameNumber(), c.retrySameNumber) << what;
  }
}

TEST(FiscalDocumentModelTest, ReaderRequiresNumberSeriesAndStatus) {
  for (const char* key : {"n_nf", "serie", "status_current", "order_id"}) {
    boost::json::object json = document();
    json.erase(key);
    EXPECT_THROW(FiscalDocumentModel::fromJson(json), JsonFormatError) << key;
  }
  boost::json::object json = document();
  json["n_nf"] = "12";
  EXPECT_THROW(FiscalDocumentModel::fromJson(json), JsonFormatError);
  json = document();
  json["c_nf"] = 123;  // a text field
  EXPECT_THROW(FiscalDocumentModel::fromJson(json), JsonFormatError);
}

}  // namespace
}  // namespace fiscal_document_model_test
}  // namespace pdv
