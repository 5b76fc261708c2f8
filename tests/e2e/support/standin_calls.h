#pragma once
// Calls a test makes to the stand-in server process over its REST side,
// for what no terminal does: an order arriving from a marketplace, a
// courier ending the shift on the phone, and the courier service's kept
// requests (see tools/standin-server/arrival_calls.h). Synchronous: the
// server is another process and answers at once.

#include <boost/json/value.hpp>
#include <optional>
#include <string>

namespace pdv::test {

struct StandinAnswer {
  unsigned status = 0;  // 0: no answer (transport failure)
  boost::json::value body;
};

StandinAnswer callStandin(const std::string& baseUrl, const std::string& token,
                          const std::string& method, const std::string& path,
                          const std::optional<boost::json::value>& body = std::nullopt);

}  // namespace pdv::test
