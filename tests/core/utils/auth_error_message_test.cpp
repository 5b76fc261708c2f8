/*
 * Checks that a failed login becomes one Portuguese sentence, whatever kind of exception caused
 * it. Helpers wrap each failure in an exception_ptr, building network errors from real GErrors and
 * the syntax error from a real parse, and a table pairs them with the expected text. A last test
 * covers the step before that, where a GError is either accepted as a network failure or turned
 * down.
 */
#include "core/utils/auth_error_message.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <boost/json/parse.hpp>
#include <boost/system/system_error.hpp>
#include <stdexcept>

#include "core/exceptions/auth_exception.h"
#include "core/exceptions/network_exception.h"
#include "core/models/json/json_format_error.h"

namespace pdv {
namespace auth_error_message_test {
namespace {

constexpr const char* kCertificateSentence =
    "Certificado SSL não reconhecido. Causa comum: antivírus com \"varredura HTTPS\" ligado ou "
    "proxy interceptando a conexão. Desative a varredura HTTPS do antivírus ou adicione "
    "*.api.example.test como exceção e tente novamente.";

// Accepts any copyable type, so the table can also hold an int, which is not derived from
// std::exception.
template <class E>
std::exception_ptr ptr(E error) {
  return std::make_exception_ptr(std::move(error));
}

NetworkException fromGError(GQuark domain, int code, const char* message) {
  GError* error = g_error_new_literal(domain, code, message);
  auto converted = NetworkException::fromGError(error);
  // The converted exception is used after this call, so it must hold its own copy of the message.
  g_error_free(error);
  if (!converted) {
    // An error that is not recognised stops the test while the table is being built, instead of
    // leaving an empty optional to be dereferenced.
    throw std::logic_error("not a network error");
  }
  return *converted;
}

std::exception_ptr jsonSyntaxError() {
  try {
    (void)boost::json::parse("{nope");
  } catch (...) {
    // Keeps the exception the parser really throws, so the test follows the library's own type.
    return std::current_exception();
  }
  // Reached only if the parser accepts the text. The null pointer would then give the general
  // sentence, and the JSON syntax row would fail.
  return nullptr;
}

struct Case {
  const char* name;
  std::exception_ptr error;
  // Changes the wording for wrong credentials only: 400 and 401 mention the company, while the 404
  // row passes true and still gets the common sentence.
  bool companyLogin;
  std::string expected;
};

TEST(AuthErrorMessageTest, OneSentencePerFailure) {
  // The status decides first, and the rest fall back in steps. A 422 shows the server's text when
  // there is one and otherwise the code. 501 is treated like that too, unlike 500 and 504. For TLS
  // errors a bad certificate has its own advice, and other TLS failures get a general one. A null
  // pointer and a thrown int both end in the last general sentence.
  const Case cases[] = {
      {"400", ptr(AuthException("Login", 400)), false, "Email ou senha inválidos"},
      {"401", ptr(AuthException("Login", 401)), false, "Email ou senha inválidos"},
      {"401 company", ptr(AuthException("Login", 401)), true,
       "Empresa, usuário ou senha incorretos."},
      {"400 company", ptr(AuthException("Login", 400)), true,
       "Empresa, usuário ou senha incorretos."},
      {"403", ptr(AuthException("Login", 403)), false, "Acesso não autorizado"},
      {"404", ptr(AuthException("Login", 404)), true, "Serviço não encontrado"},
      {"500", ptr(AuthException("Login", 500)), false,
       "Erro no servidor. Tente novamente mais tarde."},
      {"504", ptr(AuthException("Login", 504)), false,
       "Erro no servidor. Tente novamente mais tarde."},
      {"422 with server text", ptr(AuthException("Login", 422, std::string("Conta suspensa"))),
       false, "Conta suspensa"},
      {"422 without", ptr(AuthException("Login", 422)), false,
       "Falha na autenticação (código 422)."},
      {"501 is not a server-error status here", ptr(AuthException("Login", 501)), false,
       "Falha na autenticação (código 501)."},
      {"bad certificate",
       ptr(fromGError(G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE, "Unacceptable TLS certificate")),
       false, kCertificateSentence},
      {"other TLS failure", ptr(fromGError(G_TLS_ERROR, G_TLS_ERROR_HANDSHAKE, "handshake")), false,
       "Falha de segurança (SSL). Verifique a data/hora do computador e se algum antivírus está "
       "interceptando a conexão."},
      {"refused", ptr(fromGError(G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, "refused")), false,
       "Sem conexão com o servidor. Verifique a internet ou o firewall."},
      {"lookup", ptr(fromGError(G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, "no host")), false,
       "Sem conexão com o servidor. Verifique a internet ou o firewall."},
      {"timeout", ptr(fromGError(G_IO_ERROR, G_IO_ERROR_TIMED_OUT, "slow")), false,
       "O servidor demorou demais para responder. Tente novamente."},
      {"protocol", ptr(fromGError(SOUP_SESSION_ERROR, SOUP_SESSION_ERROR_TOO_MANY_REDIRECTS, "x")),
       false, "Resposta inválida do servidor. Tente novamente."},
      {"record format", ptr(JsonFormatError("LoginResult: key \"token\"")), false,
       "Não foi possível processar a resposta do servidor."},
      {"JSON syntax", jsonSyntaxError(), false,
       "Não foi possível processar a resposta do servidor."},
      {"anything else", ptr(std::runtime_error("boom")), false,
       "Não foi possível entrar. Tente novamente em alguns instantes."},
      {"non-standard", ptr(42), false,
       "Não foi possível entrar. Tente novamente em alguns instantes."},
      {"nothing", nullptr, false, "Não foi possível entrar. Tente novamente em alguns instantes."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(authErrorMessage(c.error, c.companyLogin, "https://api.example.test/v1"), c.expected);
  }
}

TEST(AuthErrorMessageTest, CertificateHintNamesTheConfiguredHostByDefault) {
  const auto error =
      ptr(fromGError(G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE, "Unacceptable TLS certificate"));
  // Neither the login kind nor the address is passed, so the host in the hint comes from the
  // default. Only that part of the sentence is compared.
  EXPECT_NE(authErrorMessage(error).find("adicione *.api.corvel.com.br como exceção"),
            std::string::npos);
}

TEST(NetworkExceptionTest, LocalFailuresAreNotNetworkFailures) {
  // G_IO_ERROR covers network and local failures alike, so the domain is not enough and the code
  // has to decide: a refused connection converts, but a cancelled call or a missing file does not.
  GError* cancelled = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_CANCELLED, "cancelled");
  EXPECT_FALSE(NetworkException::fromGError(cancelled).has_value());
  g_error_free(cancelled);
  GError* notFound = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no file");
  EXPECT_FALSE(NetworkException::fromGError(notFound).has_value());
  g_error_free(notFound);
  EXPECT_FALSE(NetworkException::fromGError(nullptr).has_value());
}

}  // namespace
}  // namespace auth_error_message_test
}  // namespace pdv
