#pragma once
// The probe as a fork server, for test programs that start it hundreds of
// times: a sanitized probe spends most of each start and exit setting up and
// checking its sanitizers, not running the rule asked for. With
// PDV_PROBE_FORK_SERVER=1 and no arguments, the probe reads requests on
// stdin and answers each from a forked child that runs the request exactly as
// a fresh `pdv-probe ARGS...` would: its own stdin, stdout and stderr, the
// caller's environment and folder, its exit status, and the leak check at
// its exit. Only the destructors of static objects do not run in the child.
//
// Every field on the wire is an 8-byte little-endian length and that many
// bytes. A request: folder, stdin, argument count, arguments..., environment
// count, "NAME=VALUE" entries.... An answer: exit status (decimal text; 128 +
// the signal for a child killed by one), stdout, stderr.

#include <functional>
#include <string>
#include <vector>

namespace pdv::probe {

using ProbeMain = std::function<int(const std::vector<std::string>&)>;

// Serves requests from `requestFd` on `answerFd` until the request stream
// ends; returns the exit status for the server itself.
int serveForks(const ProbeMain& probeMain, int requestFd, int answerFd);

}  // namespace pdv::probe
