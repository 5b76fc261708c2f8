#include "core/utils/readable_error_message.h"

#include <gtest/gtest.h>

#include <string>

namespace pdv {
namespace readable_error_message_test {
namespace {

struct Case {
  std::string raw;
  std::string expected;
};

TEST(ReadableErrorMessageTest, ExtractsTheUserText) {
  const Case cases[] = {
      // Plain texts, blanks and the fallback.
      {"Loja fechada", "Loja fechada"},
      {"  Loja fechada \n", "Loja fechada"},
      {"   ", "Erro desconhecido"},
      {"", "Erro desconhecido"},
      // The member order: message, nested error object, error text, detail.
      {R"({"message":"Produto esgotado"})", "Produto esgotado"},
      {R"({"message":"  ","error":"Sem estoque"})", "Sem estoque"},
      {R"({"error":"Sem estoque","detail":"ignored"})", "Sem estoque"},
      {R"({"detail":"Pedido duplicado"})", "Pedido duplicado"},
      {R"({"error":{"detail":"Token expirado"}})", "Token expirado"},
      {R"({"error":{"message":"Interno"},"message":"Primeiro"})", "Primeiro"},
      // A nested error object without a message decides: the outer detail is
      // not consulted.
      {R"({"error":{"code":42},"detail":"outer"})", "Erro desconhecido"},
      {R"({"message":"   "})", "Erro desconhecido"},
      {R"({"message":7,"detail":"Sete"})", "Sete"},
      // A message that is itself JSON is unwrapped again.
      {R"({"message":"{\"detail\":\"Cupom inválido\"}"})", "Cupom inválido"},
      {R"({"message":"{\"code\":1}"})", R"({"code":1})"},
      // Channel prefixes.
      {R"(ifood: {"message":"Loja indisponível"})", "iFood: Loja indisponível"},
      {R"(IFOOD:{"message":"x"})", "iFood: x"},
      {R"(queranafood: {"message":"x"})", "Querana Food: x"},
      {R"(querana_food {"message":"x"})", "Querana Food: x"},
      {R"(food99 : {"message":"Falha"})", "99Food: Falha"},
      {R"(Pedido: {"message":"Falha"})", "Pedido: Falha"},
      {R"(ifood: {"status":1})", "Erro desconhecido"},
      // What is not a JSON object stays as it was, trimmed.
      {"  erro {quebrado ", "erro {quebrado"},
      {R"({"message":"x"} trailing)", R"({"message":"x"} trailing)"},
      {"prefix [1,2]", "prefix [1,2]"},
      {"{}", "Erro desconhecido"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(readableErrorMessage(c.raw), c.expected);
  }
}

TEST(ReadableErrorMessageTest, FallbackIsTheCallersChoice) {
  EXPECT_EQ(readableErrorMessage("  ", ""), "");
  EXPECT_EQ(readableErrorMessage(R"({"message":" "})", "Falhou"), "Falhou");
  EXPECT_EQ(readableErrorMessage("texto", ""), "texto");
}

TEST(ReadableErrorMessageTest, DeepNestingEndsWithoutCrashing) {
  // Objects nested far beyond any real reply.
  std::string nested;
  for (int i = 0; i < 5000; ++i) {
    nested += R"({"error":)";
  }
  nested += R"({"message":"fundo"})";
  nested += std::string(5000, '}');
  EXPECT_EQ(readableErrorMessage(nested), nested);

  // Messages wrapped in JSON texts many times over stop unwrapping at a
  // bounded depth and still give text.
  std::string wrapped = "final";
  for (int i = 0; i < 12; ++i) {
    std::string escaped;
    for (const char c : wrapped) {
      if (c == '"' || c == '\\') {
        escaped.push_back('\\');
      }
      escaped.push_back(c);
    }
    wrapped = R"({"message":")" + escaped + R"("})";
  }
  const std::string out = readableErrorMessage(wrapped);
  EXPECT_FALSE(out.empty());
  EXPECT_LT(out.size(), wrapped.size());

  // A reply of nested objects whose messages are nested a few levels still
  // resolves to the innermost text.
  EXPECT_EQ(readableErrorMessage(R"({"error":{"error":{"error":{"message":"três"}}}})"), "três");
}

}  // namespace
}  // namespace readable_error_message_test
}  // namespace pdv
