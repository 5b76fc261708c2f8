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
        R"j({"id":"p1","branch":"s-9","name":"","connectionType":"Serial","comPort":"COM2",)j"
        R"j("baudRate":9600,"prints":[{"type":"production","quantity":2}],"paperSize":{"width":80}})j",
        R"j([{"id":"s-1","name":"Centro"}])j"},
       R"j({"name":"(sem nome)","store":"Loja: s-9","connection":"Serial COM2 @ 9600",)j"
       R"j("prints":"Impressões: Ordem de Produção (2x)"})j"
       "\n"},
      {{"call", "PrintersCard.receiveWarning", "true", "true",
        R"j({"lastModified":"2026-12-01T10:00:00.000Z","settings":{},"printers":[]})j", "\"s-1\""},
       "\"Nenhuma impressora deste computador atende a loja ativa. Cadastre uma impressora "
       "para esta loja ou para todas.\"\n"},
      // An edit from another store keeps the printer's own store; a port
      // outside 1..65535 is refused.
      {{"call", "PrinterEditDialog.submit", R"j({"name":"Bar","port":"9300"})j",
        R"j({"initial":{"id":"p1","branch":"s-2","name":"Bar","paperSize":{"width":80}},)j"
        R"j("activeStoreId":"s-1"})j"},
       R"j({"printer":{"id":"p1","branch":"s-2","name":"Bar")j"},
      {{"call", "PrinterEditDialog.submit", R"j({"name":"Bar","port":"0"})j",
        R"j({"activeStoreId":"s-1"})j"},
       R"j({"printer":null,"fields":{"name":null,"ip":null,"port":"Use uma porta de 1 a 65535.",)j"
       R"j("printerName":null,"charsPerLine":null},"toast":null})j"
       "\n"},
      {{"call", "PrintSpoolerPage.card",
        R"j({"status":"error","attempts":3,"type":"production","control":"42"})j"},
       R"j({"title":"Pedido #42 — Ordem de Produção","subtitle":"Erro (tentativas: 3/3)",)j"
       R"j("label":"Erro","icon":"dialog-error-symbolic","colour":"red","retry":true})j"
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
