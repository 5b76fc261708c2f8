/*
 * Turns the served demo data into that of a store that issues notes, by editing store and payment
 * rows and registering a certificate. Rows are taken as copies, so an edit shows only once setRows
 * puts the whole list back. Applying it again gives the same rows, since each field is overwritten
 * with a fixed value.
 */
#include "tools/standin-server/demo_fiscal.h"

#include <boost/json.hpp>
#include <cstdlib>
#include <string_view>

#include "core/sync/resource_type.h"
#include "tools/standin-server/fiscal_calls.h"
#include "tools/standin-server/standin_server.h"

namespace pdv::standin {

namespace {

namespace json = boost::json;

// The "serial" under "cert" is the same text that installDemoFiscal registers with the
// certificate; change both together.
json::object demoFiscalBlock() {
  return json::object{
      {"regime", "simples_nacional"},
      {"cnpj", "12345678000195"},
      {"ie", "111222333444"},
      {"note_type", "nfce"},
      {"auto_send_xml_to_accounting", false},
      {"accounting_email", nullptr},
      {"default_tax_profile_id", nullptr},
      {"nfce",
       {{"environment", "homologation"},
        {"version", "4.00"},
        {"qr_code_version", "2"},
        {"c_id_token", "000001"},
        {"csc", "CSC-DEMO-0000"},
        {"enable_new_taxations", false},
        {"cert", {{"filename", "cantina-centro.pfx"}, {"serial", "0DEM0"}}},
        {"freight", {{"kind", 1}, {"ncm", "00000000"}, {"cfop", 5102}}},
        {"payment_fee", {{"kind", 3}, {"cfop", 5949}}}}}};
}

}  // namespace

// Only the exact text "1" counts: unset, empty or "true" all give false.
bool demoFiscalFromEnvironment() {
  const char* value = std::getenv(kDemoFiscalVariable);
  return value != nullptr && std::string_view(value) == "1";
}

void installDemoFiscal(StandinServer& server) {
  json::array stores = server.rows(ResourceType::stores);
  for (json::value& row : stores) {
    if (row.is_object() && jsonText(row.as_object(), "id") == kDemoFiscalStoreId) {
      // Replaces a whole existing block; nothing is merged from it. If no row has the id, the
      // stores go back unchanged.
      row.as_object()["fiscal"] = demoFiscalBlock();
    }
  }
  server.setRows(ResourceType::stores, std::move(stores));

  json::array payments = server.rows(ResourceType::payments);
  for (json::value& row : payments) {
    if (row.is_object()) {
      row.as_object()["issue_invoice"] = true;
    }
  }
  server.setRows(ResourceType::payments, std::move(payments));

  // Any bytes do: only the terminal's signer (a fake in the tests) reads them.
  server.fiscal().setCertificate(kDemoFiscalStoreId, "MIIDEMOCERTIFICADOA1", "senha-demo",
                                 "0DEM0", "2099-12-31T23:59:59.000Z");
}

}  // namespace pdv::standin
