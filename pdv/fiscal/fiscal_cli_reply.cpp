// The reading of the fiscal signer's reply, apart from running the program:
// the fuzz build reads replies without the process machinery.
#include <boost/json/parse.hpp>

#include "core/utils/text_utils.h"
#include "pdv/fiscal/fiscal_cli_service.h"

namespace pdv {

std::optional<boost::json::object> FiscalCliService::parseReply(std::string_view text) {
  std::optional<std::string_view> last;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line = trimUnicodeSpace(
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (line.starts_with('{')) {
      last = line;
    }
    if (end == std::string_view::npos) {
      break;
    }
    start = end + 1;
  }
  if (!last) {
    return std::nullopt;
  }
  boost::system::error_code error;
  boost::json::value reply = boost::json::parse(*last, error);
  if (error || !reply.is_object()) {
    return std::nullopt;
  }
  return std::move(reply.get_object());
}

}  // namespace pdv
