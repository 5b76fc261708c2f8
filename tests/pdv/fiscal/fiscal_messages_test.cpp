/*
 * Checks the Portuguese texts shown for failed emissions, refused cancellations and rejection
 * codes. Each lookup is a plain function from an optional code to a text, with no shared state, so
 * the cases can run in any order. Codes without a text of their own, and a missing code, get a
 * general text, and the comparisons are exact, so a changed wording has to be changed here too.
 */
#include "pdv/ports/fiscal_messages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pdv {
namespace fiscal_messages_test {
namespace {

TEST(FiscalMessagesTest, EmissionCodesMatchExactly) {
  const std::string fallback = "Não foi possível emitir agora. Tente de novo em alguns instantes.";
  struct Case {
    std::optional<std::string> code;
    std::string text;
  };
  // Matching is case-sensitive: "Timeout" gets the fallback while "timeout" has its own text. An
  // empty code is treated like a missing one.
  const Case cases[] = {
      {"timeout",
       "Sem resposta a tempo. A nota pode ter saído, então o número "
       "fica reservado para ela."},
      {"conflict",
       "Este número já foi usado. Emita de novo: a próxima "
       "tentativa usa um número novo."},
      {"not_acceptable",
       "Os dados do pedido foram recusados. Confira itens, "
       "pagamentos e cliente."},
      {"forbidden", "Este caixa não tem permissão para emitir nota."},
      {"internal",
       "Erro inesperado ao emitir. Pode tentar de novo: a nota usa "
       "o mesmo número, sem risco de "
       "duplicar."},
      {"Timeout", fallback},
      {"", fallback},
      {std::nullopt, fallback},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FiscalMessages::forErrorCode(c.code), c.text) << c.code.value_or("(none)");
  }
}

TEST(FiscalMessagesTest, CancellationCodesMatchExactly) {
  const std::string fallback = "A SEFAZ não aceitou o cancelamento. Confira a nota no painel.";
  struct Case {
    std::optional<std::string> code;
    std::string text;
  };
  // The same code can read differently here: "conflict" has its own text for an emission but falls
  // back for a cancellation.
  const Case cases[] = {
      {"not_acceptable", "Esta nota não pode mais ser cancelada: o prazo de 30 minutos passou."},
      {"bad_request", "A justificativa precisa ter pelo menos 15 caracteres."},
      {"unauthorized", "Este caixa não tem permissão para cancelar nota."},
      {"conflict", fallback},
      {std::nullopt, fallback},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FiscalMessages::forCancellationErrorCode(c.code), c.text)
        << c.code.value_or("(none)");
  }
}

TEST(FiscalMessagesTest, RejectionCodes) {
  EXPECT_EQ(FiscalMessages::forRejectionCStat(539),
            "Duplicidade (539): este número já tem outra nota na SEFAZ e não "
            "pode ser "
            "reaproveitado.");
  // Unlike 539, this code has no text of its own, so its number is placed in the general one.
  EXPECT_EQ(FiscalMessages::forRejectionCStat(540),
            "A SEFAZ recusou a nota (código 540). Veja o motivo no painel, em "
            "Notas fiscais.");
  EXPECT_EQ(FiscalMessages::forRejectionCStat(std::nullopt),
            "A SEFAZ recusou a nota. Veja o motivo no painel, em Notas fiscais.");
}

}  // namespace
}  // namespace fiscal_messages_test
}  // namespace pdv
