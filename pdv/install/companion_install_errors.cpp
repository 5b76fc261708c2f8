#include "pdv/install/companion_install_errors.h"

#include <filesystem>
#include <system_error>

#include "core/exceptions/network_exception.h"
#include "pdv/install/archive_unpack.h"
#include "pdv/install/companion_release.h"
#include "pdv/update/unsafe_update_address.h"

namespace pdv {

namespace {

constexpr const char* kUnexpected = "erro inesperado; os detalhes estão nos logs.";
constexpr const char* kNotWritable = "não foi possível gravar os arquivos neste computador.";

std::string networkReason(NetworkException::Kind kind) {
  switch (kind) {
    case NetworkException::Kind::socket:
      return "a conexão com o servidor de atualizações falhou. Verifique a internet.";
    case NetworkException::Kind::timeout:
      return "o servidor de atualizações demorou demais para responder.";
    case NetworkException::Kind::tlsHandshake:
      return "falha de segurança na conexão com o servidor de atualizações.";
    case NetworkException::Kind::httpProtocol:
      return "resposta inválida do servidor de atualizações.";
  }
  return kUnexpected;
}

}  // namespace

std::string companionStatusReason(unsigned status) {
  if (status == 404 || status == 410) {
    return "o programa não foi encontrado no servidor de atualizações.";
  }
  if (status == 401 || status == 403) {
    return "o servidor de atualizações recusou o acesso.";
  }
  if (status >= 500) {
    return "o servidor de atualizações está indisponível. Tente novamente mais tarde.";
  }
  return "o servidor de atualizações recusou o pedido.";
}

std::string companionFailureReason(std::exception_ptr error) {
  if (!error) {
    return kUnexpected;
  }
  try {
    std::rethrow_exception(error);
  } catch (const NetworkException& e) {
    return networkReason(e.kind());
  } catch (const ReleaseFeedError& e) {
    if (e.status()) {
      return companionStatusReason(*e.status());
    }
    return "a lista de versões do servidor de atualizações está incompleta.";
  } catch (const UnsafeUpdateAddress&) {
    return "o endereço de atualização não é seguro (somente https).";
  } catch (const std::filesystem::filesystem_error&) {
    return kNotWritable;
  } catch (const std::system_error&) {
    return kNotWritable;
  } catch (const CompanionArchiveTooLarge&) {
    return "o arquivo baixado é grande demais.";
  } catch (...) {
    return kUnexpected;
  }
}

std::string companionExtractionReason(std::exception_ptr error) {
  if (!error) {
    return kUnexpected;
  }
  try {
    std::rethrow_exception(error);
  } catch (const UnsafeArchiveEntryException& e) {
    return e.what();
  } catch (...) {
    return "o arquivo baixado não pôde ser instalado neste computador.";
  }
}

}  // namespace pdv
