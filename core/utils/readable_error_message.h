#pragma once

#include <string>
#include <string_view>

namespace pdv {

// The operator's text for a server error that arrives as plain text or as
// JSON, optionally after a channel prefix ("ifood: {\"message\": …}" gives
// "iFood: …"). Looks for "message", then a nested "error" object, then
// "error" and "detail" texts; a found text that is itself JSON is unwrapped
// again, to a bounded depth. Never throws for bad input; an empty or blank
// text gives `fallback`.
std::string readableErrorMessage(std::string_view raw,
                                 std::string_view fallback = "Erro desconhecido");

}  // namespace pdv
