#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/pdv_fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pdv::fuzz::readDisputeReply(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
