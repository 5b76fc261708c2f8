/*
 * Turns error codes and SEFAZ status numbers into Portuguese messages for the operator. Issuing
 * and cancelling each have their own table, because one code can call for different advice in
 * each; both go through the same lookup with a fallback text. Rejections are chosen by number
 * instead.
 */
#include "pdv/ports/fiscal_messages.h"

#include <string_view>
#include <utility>

namespace pdv {

namespace {

// Both views only point at their text. The tables here use string literals and constants made from
// them, which live as long as the program.
struct FiscalCodeText {
  std::string_view code;
  std::string_view text;
};

// Compares the code exactly, including case, and takes the first matching row. A missing code and
// an unknown one both end in the fallback, so the caller always gets a text. The result is copied
// into a string of its own.
std::string fiscalTextFor(const std::optional<std::string>& code,
                          std::initializer_list<FiscalCodeText> table, std::string_view fallback) {
  if (code) {
    for (const FiscalCodeText& row : table) {
      if (row.code == *code) {
        return std::string(row.text);
      }
    }
  }
  return std::string(fallback);
}

}  // namespace

// Besides the cause, several texts tell the operator what happens to the note's number: "timeout"
// says it stays reserved because the note may have gone out, while "conflict" says the next
// attempt takes a new one. Keep these promises in step with how numbers are really assigned.
std::string FiscalMessages::forErrorCode(const std::optional<std::string>& code) {
  constexpr std::string_view kRefusedData =
      "Os dados do pedido foram recusados. Confira itens, pagamentos e "
      "cliente.";
  constexpr std::string_view kNoPermission = "Este caixa não tem permissão para emitir nota.";
  return fiscalTextFor(
      code,
      {
          {"not_connected",
           "Sem conexão. O número fica reservado: emita de "
           "novo quando voltar."},
          {"timeout",
           "Sem resposta a tempo. A nota pode ter saído, então o "
           "número fica reservado para ela."},
          {"not_found",
           "O pedido ainda está sincronizando. Aguarde um "
           "instante e emita de novo."},
          {"precondition_failed",
           "Emissão bloqueada. Confira no painel o "
           "certificado e as configurações fiscais da "
           "loja."},
          {"order_canceled", "Este pedido foi cancelado: a nota não pode ser emitida."},
          {"order_previous_month",
           "Este pedido é de um mês que já fechou: a "
           "nota não pode mais ser emitida."},
          {"fiscal_config_missing",
           "A loja não tem a configuração fiscal "
           "preenchida. Confira no painel."},
          {"certificate_missing",
           "A loja não tem certificado da NFC-e. "
           "Cadastre o certificado no painel."},
          {"certificate_unreadable",
           "Não foi possível ler o certificado da NFC-e. Envie o certificado e "
           "a senha de novo no "
           "painel."},
          {"tax_profile_missing",
           "A loja não tem tributação padrão para os "
           "produtos deste pedido. Confira no painel."},
          {"series_inactive", "A série de notas da loja está inativa. Confira no painel."},
          {"fiscal_data_refused",
           "Os dados do pedido foram recusados antes de "
           "ir para a SEFAZ. Veja o motivo no "
           "painel, em Notas fiscais."},
          {"conflict",
           "Este número já foi usado. Emita de novo: a próxima "
           "tentativa usa um número novo."},
          {"validation", kRefusedData},
          {"bad_request", kRefusedData},
          {"not_acceptable", kRefusedData},
          {"unauthorized", kNoPermission},
          {"forbidden", kNoPermission},
          {"unavailable",
           "Não foi possível emitir agora. O número fica "
           "reservado: tente de novo em alguns "
           "minutos."},
          {"internal",
           "Erro inesperado ao emitir. Pode tentar de novo: a nota "
           "usa o mesmo número, sem risco "
           "de duplicar."},
      },
      "Não foi possível emitir agora. Tente de novo em alguns instantes.");
}

// The same code can differ from the issuing table: "not_acceptable" means refused order data there
// and an expired deadline here. Codes without a row, such as "conflict" or "internal", get the
// fallback.
std::string FiscalMessages::forCancellationErrorCode(const std::optional<std::string>& code) {
  // The 30 minutes here and the 15 characters below are plain text. Nothing in this function
  // checks them, so a changed limit has to be edited by hand.
  constexpr std::string_view kTooLate =
      "Esta nota não pode mais ser cancelada: o prazo de 30 minutos passou.";
  constexpr std::string_view kShortReason = "A justificativa precisa ter pelo menos 15 caracteres.";
  constexpr std::string_view kNoPermission = "Este caixa não tem permissão para cancelar nota.";
  return fiscalTextFor(
      code,
      {
          {"not_connected",
           "Sem conexão. O cancelamento não foi enviado: "
           "tente de novo quando voltar."},
          {"timeout",
           "Sem resposta a tempo. Confira a situação da nota antes "
           "de tentar de novo."},
          {"precondition_failed", kTooLate},
          {"not_acceptable", kTooLate},
          {"not_found", "A nota ainda está sincronizando. Aguarde e tente de novo."},
          {"validation", kShortReason},
          {"bad_request", kShortReason},
          {"unauthorized", kNoPermission},
          {"forbidden", kNoPermission},
          {"unavailable", "Não foi possível cancelar agora. Tente de novo em alguns minutos."},
      },
      "A SEFAZ não aceitou o cancelamento. Confira a nota no painel.");
}

// Without a number the text only points to the panel. Three numbers have advice of their own,
// since the operator should act differently on each.
std::string FiscalMessages::forRejectionCStat(std::optional<std::int64_t> cStat) {
  if (!cStat) {
    return "A SEFAZ recusou a nota. Veja o motivo no painel, em Notas fiscais.";
  }
  switch (*cStat) {
    case 539:
      return "Duplicidade (539): este número já tem outra nota na SEFAZ e não "
             "pode ser "
             "reaproveitado.";
    // Unlike 539, where another note holds the number, here this very note is already authorised,
    // so the advice is to wait.
    case 204:
      return "Duplicidade (204): esta nota já está autorizada na SEFAZ. Aguarde "
             "a confirmação.";
    case 656:
      return "Consumo indevido (656): consultas demais à SEFAZ. Aguarde cerca de "
             "uma hora.";
    default:
      break;
  }
  // Any other number is shown as it is, so 999 gives "(código 999)" and the operator can quote it.
  return "A SEFAZ recusou a nota (código " + std::to_string(*cStat) +
         "). Veja o motivo no painel, em Notas fiscais.";
}

}  // namespace pdv
