// The customer, address and cancellation forms' rules as scripts call them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/probe/probe_child.h"

namespace probe_forms_test {

namespace {

using pdv::test::runProbeChild;

// Runs every row through the probe and compares exit status and printed text exactly, so accents,
// key order and the final newline all count. A raw string literal does not process escapes, which
// is why the newline follows as a separate ordinary literal.
TEST(ProbeForms, CallsTheRulesWithJsonArguments) {
  struct Case {
    // The element at index 1 is the rule's name and labels failures, so a row needs at least two
    // elements.
    std::vector<std::string> args;
    std::string out;
  };
  // The expected pin key is built from street, number, zipcode and city, with the street
  // lowercased and stripped of accents. State and coordinates are not in it. The same coordinates
  // passed as the second argument make addressHasPin false, while null makes it true.
  const std::string pinned =
      R"({"id":"a","street":"Rua São João","number":"10","zipcode":"13010000","city":"Campinas","state":"SP","latitude":-22.91,"longitude":-47.06})";
  // Only the street differs from the pinned record, apart from the absent coordinates. That is
  // enough to turn "keep" into "clear", or into "set" when a pinnable rooftop position is
  // supplied.
  const std::string moved =
      R"({"id":"a","street":"Rua Nova","number":"10","zipcode":"13010000","city":"Campinas","state":"SP"})";
  // A blank reference becomes an empty string when one was stored, but stays null when none was.
  // The document 52998224726 has the eleven digits of a CPF, so its rejection has to come from the
  // check digits and not from the length.
  const Case cases[] = {
      {{"call", "addressPinKey", pinned}, "\"rua sao joao|10|13010000|campinas\"\n"},
      {{"call", "addressHasPin", pinned, R"({"lat":-22.91,"lng":-47.06})"}, "false\n"},
      {{"call", "addressHasPin", pinned, "null"}, "true\n"},
      {{"call", "decidePin", pinned, pinned, "null", "null"}, "\"keep\"\n"},
      {{"call", "decidePin", pinned, moved, "null", "null"}, "\"clear\"\n"},
      {{"call", "decidePin", pinned, moved,
        R"({"lat":1,"lng":2,"precision":"rooftop","pinnable":true})", "null"},
       "\"set\"\n"},
      {{"call", "referenceToSave", R"("portão")", R"("  ")"}, "\"\"\n"},
      {{"call", "referenceToSave", "null", R"("  ")"}, "null\n"},
      {{"call", "_AddressDialogState.validate",
        R"({"zipCode":"1301","street":"Rua A","neighborhood":"Centro","city":"Campinas","state":" sp"})"},
       R"({"zipCode":"CEP inválido"})"
       "\n"},
      {{"call", "_AddressDialogState._applyLookedUpNeighborhood", R"("Barão Geraldo")",
        R"(["Centro","Cambuí"])"},
       R"({"selected":null,"neighborhood":"Barão Geraldo","suggestions":[],"outsideArea":true})"
       "\n"},
      {{"call", "ViaCepResult.fromReply", R"({"erro":"true"})"},
       R"({"street":"","district":"","city":"","state":""})"
       "\n"},
      {{"call", "ViaCepService._path", R"("01310-100")"}, "\"/ws/01310100/json/\"\n"},
      {{"call", "_CustomerDialogState.initialFields", "null", R"("Ana")", R"("551987654321")"},
       R"({"name":"Ana","phone":"(19) 98765-4321","email":"","document":""})"
       "\n"},
      {{"call", "_CustomerDialogState.validate",
        R"({"name":" ","phone":"","email":"x","document":"52998224726"})"},
       R"({"name":"Nome é obrigatório","email":"Email inválido","document":"CPF/CNPJ inválido"})"
       "\n"},
      {{"call", "CancellationReasonDrawer._canConfirm", R"("food99")", R"("open")",
        R"({"description":"Outro","cancelCodeId":"1080"})", R"(" abc ")"},
       "false\n"},
      {{"call", "CancellationReasonDrawer._successMessage", R"("food99")", R"("finished")",
        R"("order")"},
       "\"Pedido cancelado\"\n"},
  };
  for (const auto& c : cases) {
    const auto outcome = runProbeChild(c.args);
    EXPECT_EQ(outcome.status, 0) << c.args[1] << ": " << outcome.err;
    EXPECT_EQ(outcome.out, c.out) << c.args[1];
  }
}

TEST(ProbeForms, MalformedInputIsAFormatError) {
  // The uf is a number where text belongs. The reply with "erro" above still succeeds with blank
  // fields, so a wrong type must not be handled as an address that was not found.
  const auto outcome = runProbeChild({"call", "ViaCepResult.fromReply", R"({"uf":35})"});
  // Any nonzero status passes; the exact code is not fixed here.
  EXPECT_NE(outcome.status, 0);
}

}  // namespace

}  // namespace probe_forms_test
