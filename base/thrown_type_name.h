#pragma once

#include <exception>
#include <string>

namespace pdv {

// The readable C++ name of what `error` holds ("Glib::Error"), for a log line
// about something that is not a std::exception; empty when unknown.
std::string thrownTypeName(const std::exception_ptr& error);

}  // namespace pdv
