#pragma once
// The number filter's choice as the inbox probe calls write it:
// {"key", "label", "phone", "instances": [...]}.

#include <boost/json/object.hpp>

#include "core/inbox/inbox_number_options.h"

namespace pdv::probe {

InboxNumberOption probeInboxNumberOption(const boost::json::object& json);

}  // namespace pdv::probe
