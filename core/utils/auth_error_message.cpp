#include "core/utils/auth_error_message.h"

#include <glib.h>

#include <boost/json/error.hpp>
#include <boost/system/system_error.hpp>
#include <memory>

#include "core/config/app_config.h"
#include "core/exceptions/auth_exception.h"
#include "core/exceptions/network_exception.h"
#include "core/models/json/json_format_error.h"

namespace pdv {

namespace {

std::string hostOf(std::string_view url) {
  const std::string text(url);
  GUri* uri = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (uri == nullptr) {
    return "";
  }
  const char* host = g_uri_get_host(uri);
  std::string out = host != nullptr ? host : "";
  g_uri_unref(uri);
  return out;
}

std::string forStatus(const AuthException& error, bool companyLogin) {
  switch (error.statusCode()) {
    case 400:
    case 401:
      return companyLogin ? "Empresa, usuário ou senha incorretos." : "Email ou senha inválidos";
    case 403:
      return "Acesso não autorizado";
    case 404:
      return "Serviço não encontrado";
    case 500:
    case 502:
    case 503:
    case 504:
      return "Erro no servidor. Tente novamente mais tarde.";
    default:
      if (error.serverMessage()) {
        return *error.serverMessage();
      }
      return "Falha na autenticação (código " + std::to_string(error.statusCode()) + ").";
  }
}

std::string forNetwork(const NetworkException& error, std::string_view apiBaseUrl) {
  switch (error.kind()) {
    case NetworkException::Kind::tlsHandshake:
      if (std::string_view(error.what()).find("CERTIFICATE_VERIFY_FAILED") !=
          std::string_view::npos) {
        return "Certificado SSL não reconhecido. Causa comum: antivírus com \"varredura HTTPS\" "
               "ligado ou proxy interceptando a conexão. Desative a varredura HTTPS do antivírus "
               "ou adicione *." +
               hostOf(apiBaseUrl) + " como exceção e tente novamente.";
      }
      return "Falha de segurança (SSL). Verifique a data/hora do computador e se algum antivírus "
             "está interceptando a conexão.";
    case NetworkException::Kind::socket:
      return "Sem conexão com o servidor. Verifique a internet ou o firewall.";
    case NetworkException::Kind::timeout:
      return "O servidor demorou demais para responder. Tente novamente.";
    case NetworkException::Kind::httpProtocol:
      return "Resposta inválida do servidor. Tente novamente.";
  }
  return "";
}

constexpr const char* kFormatFailure = "Não foi possível processar a resposta do servidor.";
constexpr const char* kGeneral = "Não foi possível entrar. Tente novamente em alguns instantes.";

}  // namespace

std::string authErrorMessage(const std::exception_ptr& error, bool companyLogin,
                             std::optional<std::string_view> apiBaseUrl) {
  if (!error) {
    return kGeneral;
  }
  try {
    std::rethrow_exception(error);
  } catch (const AuthException& e) {
    return forStatus(e, companyLogin);
  } catch (const NetworkException& e) {
    return forNetwork(e, apiBaseUrl.value_or(AppConfig::instance().syncConfig.apiBaseUrl));
  } catch (const JsonFormatError&) {
    return kFormatFailure;
  } catch (const boost::system::system_error& e) {
    if (e.code().category() ==
        boost::json::make_error_code(boost::json::error::syntax).category()) {
      return kFormatFailure;
    }
    return kGeneral;
  } catch (...) {
    return kGeneral;
  }
}

}  // namespace pdv
