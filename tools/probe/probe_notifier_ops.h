#pragma once
// The stateful verbs: a notifier of the application, seeded with a starting
// state, runs a sequence of its own operations, and the verb answers
//
//   {"state": the state afterwards, "returns": [what each operation
//    returned, null for nothing], "published": how many times the state
//    was published to its listeners}
//
// Operations are JSON lists: the operation's name as the code names it,
// then its arguments, e.g. [["setSearchQuery", "ana"], ["clearChipFilters"]].

#include <boost/json.hpp>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tools/probe/probe_registry.h"

namespace pdv::probe {

struct ProbeOp {
  std::string name;
  std::vector<boost::json::value> args;
  std::size_t position = 0;

  // Argument `index` converted as a rule's argument is; a missing one is
  // null (for optional arguments).
  template <typename T>
  T arg(std::size_t index) const {
    const boost::json::value none;
    try {
      return argumentAs<T>(index < args.size() ? args[index] : none, index);
    } catch (const UsageError& error) {
      throw UsageError(where() + ": " + error.what());
    }
  }
  // Refuses more arguments than the operation takes.
  void expectAtMost(std::size_t count) const {
    if (args.size() > count) {
      throw UsageError(where() + ": " + name + " takes " + std::to_string(count) +
                       " argument(s), got " + std::to_string(args.size()));
    }
  }
  UsageError unknown() const { return UsageError(where() + ": unknown operation " + name); }
  std::string where() const { return "operation " + std::to_string(position + 1); }
};

inline std::vector<ProbeOp> probeOps(const boost::json::value& ops) {
  if (!ops.is_array()) {
    throw UsageError("expected a list of operations, each [NAME, ARG...]");
  }
  std::vector<ProbeOp> out;
  for (const boost::json::value& op : ops.get_array()) {
    if (!op.is_array() || op.get_array().empty() || !op.get_array().front().is_string()) {
      throw UsageError("operation " + std::to_string(out.size() + 1) +
                       ": expected [NAME, ARG...], got " + boost::json::serialize(op));
    }
    const boost::json::array& parts = op.get_array();
    out.push_back(ProbeOp{std::string(parts.front().get_string()),
                          std::vector<boost::json::value>(parts.begin() + 1, parts.end()),
                          out.size()});
  }
  return out;
}

inline boost::json::object probeNotifierRun(boost::json::value state, boost::json::array returns,
                                            std::size_t published) {
  return boost::json::object{{"state", std::move(state)},
                             {"returns", std::move(returns)},
                             {"published", static_cast<std::int64_t>(published)}};
}

}  // namespace pdv::probe
