#include "pdv/session/profile_texts.h"

namespace pdv {

std::string profileStoreCount(std::size_t stores) {
  return std::to_string(stores) + (stores == 1 ? " loja" : " lojas");
}

std::string profileLogoutMessage(std::int64_t pending) {
  std::string message;
  if (pending == 1) {
    message = "1 alteração ainda não foi enviada ao servidor. ";
  } else if (pending > 1) {
    message = std::to_string(pending) + " alterações ainda não foram enviadas ao servidor. ";
  }
  return message +
         "Depois de sair, será preciso estar conectado à internet para entrar novamente neste "
         "dispositivo.";
}

}  // namespace pdv
