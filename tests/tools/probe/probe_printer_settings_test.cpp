// The printers card's texts, the edit dialog's rules and the print queue's
// cards as scripts call them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/probe/probe_child.h"

namespace probe_printer_settings_test {
namespace {

using pdv::test::runProbeChild;

TEST(ProbePrinterSettings, CallsTheCardDialogAndQueueRules) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const Case cases[] = {
      {{"call", "PrinterRow.lines",
        R"({"id":"p1","branch":"s-9","name":"","connectionType":"Serial","comPort":"COM2",)"
        R"("baudRate":9600,"prints":[{"type":"production","quantity":2}]})",
        R"([{"id":"s-1","name":"Centro"}])"},
       R"({"name":"(sem nome)","store":"Loja: s-9","connection":"Serial COM2 @ 9600",)"
       R"("prints":"Impressões: Ordem de Produção (2x)"})"
       "\n"},
      {{"call", "PrintersCard.receiveWarning", "true", "true", R"({"printers":[]})", "\"s-1\""},
       "\"Nenhuma impressora deste computador atende a loja ativa. Cadastre uma impressora "
       "para esta loja ou para todas.\"\n"},
      // An edit from another store keeps the printer's own store; a port
      // outside 1..65535 is refused.
      {{"call", "PrinterEditDialog.submit", R"({"name":"Bar","port":"9300"})",
        R"({"initial":{"id":"p1","branch":"s-2","name":"Bar"},"activeStoreId":"s-1"})"},
       R"({"printer":{"id":"p1","branch":"s-2","name":"Bar")"},
      {{"call", "PrinterEditDialog.submit", R"({"name":"Bar","port":"0"})",
        R"({"activeStoreId":"s-1"})"},
       R"({"printer":null,"fields":{"name":null,"ip":null,"port":"Use uma porta de 1 a 65535.",)"
       R"("printerName":null,"charsPerLine":null},"toast":null})"
       "\n"},
      {{"call", "PrintSpoolerPage.card",
        R"({"status":"error","attempts":3,"type":"production","control":"42"})"},
       R"({"title":"Pedido #42 — Ordem de Produção","subtitle":"Erro (tentativas: 3/3)",)"
       R"("label":"Erro","icon":"dialog-error-symbolic","colour":"red","retry":true})"
       "\n"},
};
for (const Case& c : cases) {
  SCOPED_TRACE(c.args[1]);
  const auto result = runProbeChild(c.args);
  ASSERT_EQ(result.status, 0) << result.err;
  // The built printer is long; its head is what the case is about.
  if (c.out.back() != '\n') {
    EXPECT_EQ(result.out.rfind(c.out, 0), 0u) << result.out;
  } else {
    EXPECT_EQ(result.out, c.out);
  }
}
}

}  // namespace
}  // namespace probe_printer_settings_test
