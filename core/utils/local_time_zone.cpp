#include "core/utils/local_time_zone.h"

#include <cstdlib>
#include <string_view>

namespace pdv {

const date::time_zone& localTimeZone() {
  if (const char* env = std::getenv("TZ"); env != nullptr && *env != '\0') {
    std::string_view name(env);
    if (name.front() == ':') {
      name.remove_prefix(1);
    }
    try {
      return *date::locate_zone(name);
    } catch (const std::exception&) {
      // Not a zone name (a POSIX rule string, say): use the system zone.
    }
  }
  return *date::current_zone();
}

}  // namespace pdv
