#pragma once
// What the profile page says about the session.

#include <cstddef>
#include <cstdint>
#include <string>

namespace pdv {

// "1 loja", "0 lojas", "3 lojas".
std::string profileStoreCount(std::size_t stores);
// The question "Sair" asks: first the fiscal notes held only in memory,
// then the changes still waiting to be sent, and that signing in again will
// need the connection (the stored credentials go).
std::string profileLogoutMessage(std::int64_t pending, std::size_t notesOnlyInMemory = 0);

}  // namespace pdv
