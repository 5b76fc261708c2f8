#include "core/models/order/handshake_evidence.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

HandshakeEvidence HandshakeEvidence::fromJson(const boost::json::object& json) {
  RecordReader r(json, "HandshakeEvidence");
  HandshakeEvidence out;
  out.id = r.optText("id");
  out.url = r.optText("url");
  out.contentType = r.optText("content_type");
  return out;
}

boost::json::object HandshakeEvidence::toJson() const {
  return RecordWriter().text("id", id).text("url", url).text("content_type", contentType).take();
}

}  // namespace pdv
