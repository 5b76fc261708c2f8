// The platform's pure rules as reviewers reach them: through the built
// pdv-probe, run as a child process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/probe/probe_child.h"

namespace probe_platform_test {

namespace {

using Outcome = pdv::test::ProbeOutcome;

// Runs a long table of pure functions through the probe and compares each printed JSON value,
// covering error texts, input validators, document numbers and the password check. This wrapper
// passes arguments and optional stdin to the child and returns its outcome. The loop at the end
// puts the call verb before each row's arguments, so rows begin with the function's name.
Outcome probe(const std::vector<std::string>& args, const std::string& input = "") {
  return pdv::test::runProbeChild(args, input);
}

struct Call {
  std::vector<std::string> args;
  std::string expected;  // printed JSON, compact
};

TEST(PdvProbePlatform, ErrorTextsValidatorsAndVerifier) {
  // 111.111.111-11 satisfies the CPF check digit sums, so it has to be refused for its repeated
  // digits. For 12ABC34501DE each character counts as its ASCII code minus 48, A being 17; the
  // weighted sum is 459, 459 mod 11 is 8, and 11 - 8 gives the first digit, 3. isValidCnpj refuses
  // lower case, so such input must pass through normalized first. 1536 bytes are 1.5 KB and print
  // as 2. The j delimiter is needed where the text itself contains a parenthesis followed by a
  // quote.
  const Call calls[] = {
      {{"readableErrorMessage", R"("ifood: {\"message\":\"Loja fechada\"}")"},
       R"("iFood: Loja fechada")"},
      {{"readableErrorMessage", R"("   ")"}, R"("Erro desconhecido")"},
      {{"readableErrorMessageOr", R"("   ")", R"("")"}, R"("")"},
      {{"authErrorMessage", R"({"kind":"auth","status":401})", "true"},
       R"("Empresa, usuário ou senha incorretos.")"},
      {{"authErrorMessage", R"({"kind":"timeout"})", "false"},
       R"("O servidor demorou demais para responder. Tente novamente.")"},
      {{"EmailInput.validator", R"("ana@loja")"},
       R"({"error":"invalid","message":"Email inválido"})"},
      {{"EmailInput.validator", R"("ana@loja.com")"}, "null"},
      {{"PhoneInput.validator", R"("55812345678")"},
       R"({"error":"invalid","message":"Telefone inválido"})"},
      {{"ZipCodeInput.validator", R"("01310-100")"}, "null"},
      {{"DocumentInput.validator", R"("111.111.111-11")"},
       R"({"error":"invalid","message":"CPF/CNPJ inválido"})"},
      {{"DocumentInput.validator", R"("12.ABC.345/01DE-35")"}, "null"},
      {{"DocumentInput.validator", R"("12.ABC.345/01DE-36")"},
       R"({"error":"invalid","message":"CPF/CNPJ inválido"})"},
      {{"DocumentInput.isValidCnpj", R"("12ABC34501DE35")"}, "true"},
      {{"DocumentInput.isValidCnpj", R"("11222333000181")"}, "true"},
      {{"DocumentInput.isValidCnpj", R"("12abc34501de35")"}, "false"},
      {{"DocumentInput.isValidCpf", R"("52998224725")"}, "true"},
      {{"DocumentInput.normalized", R"("12.abc.345/01de-35")"}, R"("12ABC34501DE35")"},
      {{"DocumentInput.cnpjCheckDigits", R"("12ABC34501DE")"}, R"("35")"},
      {{"DocumentInput.cnpjCheckDigits", R"("12ABC3450")"}, "null"},
      {{"InputMasks.formatDocument", R"("12ABC34501DE35")"}, R"("12.ABC.345/01DE-35")"},
      {{"ReceiptText.cnpj", R"("12abc34501de35")"}, R"("12.ABC.345/01DE-35")"},
      {{"PasswordValidator.validate", R"("   ")"},
       R"({"error":"tooShort","message":"Senha deve ter pelo menos 4 caracteres"})"},
      {{"PasswordValidator.validateStrong", R"("")"},
       R"({"error":"empty","message":"Senha é obrigatória"})"},
      {{"PasswordVerifier.verify", R"("senha-çã")",
        R"("pbkdf2_sha256$100000$AAECAwQFBgcICQoLDA0ODw==$r0GRTOCzzoMfoZl24Nx38USr2Qk9wRoqml3GdRkyra8=")"},
       "true"},
      {{"PasswordVerifier.verify", R"("x")", R"("pbkdf2_sha256$1$c2FsdA==$c2FsdA==")"}, "false"},
      {{"SyncQueueRejectedException.payloadTooLarge", R"("orders")", "1536"},
       R"j({"code":"QUEUE_PAYLOAD_TOO_LARGE","message":"Registro de orders grande demais para a fila (2 KB)"})j"},
      {{"DatabaseException.notFound", R"("Cashier")", R"("c1")"},
       R"j({"code":"NOT_FOUND","message":"Cashier não encontrado (ID: c1)"})j"},
  };
  for (const auto& c : calls) {
    // Built afresh for each row, so arguments of one call can't leak into the next.
    std::vector<std::string> args{"call"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome r = probe(args);
    // A failure here doesn't stop the loop, so one run reports all the rows that differ. The name
    // is args[0] because the verb isn't part of the row.
    EXPECT_EQ(r.status, 0) << c.args[0] << ": " << r.err;
    EXPECT_EQ(r.out, c.expected + "\n") << c.args[0];
  }
}

}  // namespace

}  // namespace probe_platform_test
