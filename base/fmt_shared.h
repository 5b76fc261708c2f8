#pragma once
// fmt's formatting core is built once, into the shared fmt library, but its
// headers do not say so: without this declaration every source that logs or
// formats instantiates the whole core again (half a megabyte of code per
// source under the sanitizers, a quarter of what some sources compile).
#include <fmt/format.h>

#ifndef FMT_HEADER_ONLY
FMT_BEGIN_NAMESPACE
namespace detail {
extern template FMT_API void vformat_to<char>(
    buffer<char>& buf, basic_string_view<char> fmt,
    basic_format_args<FMT_BUFFER_CONTEXT(char)> args, locale_ref loc);
}  // namespace detail
FMT_END_NAMESPACE
#endif
