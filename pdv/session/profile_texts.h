#pragma once
// What the profile page says about the session.

#include <cstdint>
#include <string>

namespace pdv {

// "1 loja", "0 lojas", "3 lojas".
std::string profileStoreCount(std::size_t stores);
// The question "Sair" asks: the changes still waiting to be sent, and that
// signing in again will need the connection (the stored credentials go).
std::string profileLogoutMessage(std::int64_t pending);

}  // namespace pdv
