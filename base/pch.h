#pragma once
// Precompiled for the headers most sources include: the standard library,
// Boost.JSON, spdlog (with fmt), GLib/GIO, date and tl::expected. Parsing
// them once per target instead of once per source is most of what a cold
// build saves.
#include <glib.h>
#include <gio/gio.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <coroutine>
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include <boost/json.hpp>
#include <date/date.h>
#include <date/tz.h>
#include <spdlog/spdlog.h>
#include <tl/expected.hpp>

#include "base/fmt_shared.h"
