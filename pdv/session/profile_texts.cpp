/*
 * Composes the counted Portuguese sentences of the profile page, choosing singular or plural by
 * the number.
 */
#include "pdv/session/profile_texts.h"

#include "pdv/ports/fiscal_service.h"

namespace pdv {

std::string profileStoreCount(std::size_t stores) {
  return std::to_string(stores) + (stores == 1 ? " loja" : " lojas");
}

std::string profileLogoutMessage(std::int64_t pending, std::size_t notesOnlyInMemory) {
  std::string message;
  if (notesOnlyInMemory > 0) {
    message = fiscalNotesOnlyInMemoryText(notesOnlyInMemory) +
              " Depois de sair, não feche o aplicativo e chame o suporte.\n\n";
  }
  // Zero or a negative count adds nothing; 3 gives "3 alterações ainda não foram enviadas ao
  // servidor. " ahead of the closing sentence, which is always there.
  if (pending == 1) {
    message += "1 alteração ainda não foi enviada ao servidor. ";
  } else if (pending > 1) {
    message += std::to_string(pending) + " alterações ainda não foram enviadas ao servidor. ";
  }
  return message +
         "Depois de sair, será preciso estar conectado à internet para entrar novamente neste "
         "dispositivo.";
}

}  // namespace pdv
