#pragma once
// How much room stored media take, as the operator reads it.

#include <cstdint>
#include <string>

namespace pdv {

// "1,5 GB", "12,0 MB", "2 KB" (binary units, one decimal with a comma for
// MB and GB, kilobytes rounded up).
std::string formatMediaBytes(std::int64_t bytes);

}  // namespace pdv
