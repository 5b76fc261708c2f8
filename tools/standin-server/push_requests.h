#pragma once
// Pushes the server sends when something happens away from the terminals,
// sent on demand of a test or a trial instead:
//
// - a phone print job: the store's phone asks for a ticket and the server
//   relays it, as a "print" data frame, to the one computer that opened its
//   socket with "print_store=" that store;
// - a courier board event: the courier's phone changes a shift, a route, a
//   pairing or a settlement and the server pushes the record as a
//   "courier-shifts", "courier-routes", "courier-pairings" or
//   "courier-settlements" data frame to every open terminal.
//
// In the test's own process: `pushPhonePrintJob` and `pushCourierEvent`.
// To the `standin-server` process (bearer token of the server, 401
// otherwise; 400 for a body that is not as below):
//
// - POST /standin/print-jobs {"branch": store id, "print": the print
//   client's job type, "data": the job's payload object, "type": optional,
//   "print" by default} answers {"sent": connections it went to};
// - POST /standin/courier-events {"resource": one of the four courier
//   resource keys, "data": a record in its wire form or a list of them}
//   answers {"sent": connections it went to}.
//
// Nothing else of the server changes: the courier service's own model
// (courier_service.h) does not learn of a pushed record.

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <cstddef>
#include <string>

#include "core/sync/resource_type.h"

namespace pdv::standin {

class StandinServer;

// One phone print job in its wire form: the payload travels as the Base64
// of its JSON text.
boost::json::object phonePrintJob(const std::string& branch, const std::string& print,
                                  const boost::json::object& data,
                                  const std::string& type = "print");

std::size_t pushPhonePrintJob(StandinServer& server, const std::string& branch,
                              const std::string& print, const boost::json::object& data,
                              const std::string& type = "print");

// Throws std::invalid_argument for a resource that is not a courier one.
std::size_t pushCourierEvent(StandinServer& server, ResourceType resource,
                             boost::json::value records);

void installPushRequests(StandinServer& server);

}  // namespace pdv::standin
