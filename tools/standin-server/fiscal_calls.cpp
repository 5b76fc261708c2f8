/*
 * Answers the four fiscal calls from two in-memory tables, certificates by store id and notes by
 * document id. Both issuing calls go through one shared helper that checks the input, builds the
 * note, stores it and tells the listener; cancelling then changes the stored note in place. The
 * handlers reach the shared object through a weak pointer, so they do not keep it alive: once it
 * is gone they answer with errors. The object keeps a reference to the server, which must outlive
 * it.
 */
#include "tools/standin-server/fiscal_calls.h"

#include <boost/json.hpp>
#include <cstdio>
#include <optional>

#include "base/crypto/uuid.h"
#include "core/models/json/utc_date_time_converter.h"
#include "tools/standin-server/standin_server.h"

namespace pdv::standin {

namespace {

namespace json = boost::json;

// Gives nothing for a missing key, a null, a fraction or a number sent as text, so the caller can
// treat all of these as absent.
std::optional<std::int64_t> standinFiscalInteger(const json::object& frame, const char* key) {
  const json::value* value = frame.if_contains(key);
  return value != nullptr && value->is_int64() ? std::optional<std::int64_t>(value->get_int64())
                                               : std::nullopt;
}

// A 44-digit access key of the right shape; its digits mean nothing.
std::string standinAccessKey(std::int64_t serie, std::int64_t number, int emission) {
  // The parts add up to 6+14+2+3+9+1+8+1 = 44 digits, and the remainders below keep large values
  // within their widths. Series 1, number 42 and emission 1 give "001", "000000042", "1" and
  // "00000042" before the closing 0.
  char key[64];
  std::snprintf(key, sizeof key, "352612%014d65%03lld%09lld%d%08lld0", 0,
                static_cast<long long>(serie % 1000), static_cast<long long>(number % 1000000000),
                emission, static_cast<long long>(number % 100000000));
  return key;
}

}  // namespace

std::shared_ptr<FiscalCalls> FiscalCalls::install(StandinServer& server) {
  // The constructor is private, which std::make_shared could not call, hence the plain new.
  std::shared_ptr<FiscalCalls> calls(new FiscalCalls(server));
  std::weak_ptr<FiscalCalls> weak = calls;

  server.handleRpc("fiscal-certificate", [weak](const RpcCall& call) -> std::optional<RpcReply> {
    auto self = weak.lock();
    // Without the object there is no map to search, so an empty iterator stands in; the test below
    // checks self first and never compares that iterator.
    const auto found = self ? self->certificates_.find(jsonText(call.frame, "storeId"))
                            : decltype(self->certificates_.end()){};
    if (!self || found == self->certificates_.end()) {
      return RpcReply::error("certificate_missing", "Loja sem certificado A1 cadastrado");
    }
    return RpcReply::result(found->second);
  });

  // A note under the terminal's number; `emission` 1 is normal, 9 offline
  // contingency.
  const auto issue = [weak](const RpcCall& call, int emission) -> std::optional<json::object> {
    auto self = weak.lock();
    const json::value* order = call.frame.if_contains("order");
    const std::optional<std::int64_t> serie = standinFiscalInteger(call.frame, "serie");
    const std::optional<std::int64_t> number = standinFiscalInteger(call.frame, "nNf");
    if (!self || order == nullptr || !order->is_object() || !serie || !number) {
      return std::nullopt;
    }
    const std::string storeId = jsonText(order->get_object(), "store_id");
    const std::string now = UtcDateTimeConverter::toJson(self->server_.now());
    // The id is derived from the text "store:series:number", for example "s1:1:42", so issuing the
    // same number again yields the same id and replaces the stored note instead of adding a second
    // one.
    json::object document{{"id", uuidV5(kUuidNamespaceOid, storeId + ":" + std::to_string(*serie) +
                                                               ":" + std::to_string(*number))},
                          {"tenant_id", jsonText(order->get_object(), "tenant_id")},
                          {"store_id", storeId},
                          {"order_id", jsonText(order->get_object(), "id")},
                          {"key", standinAccessKey(*serie, *number, emission)},
                          {"n_nf", *number},
                          {"c_nf", "1" + std::to_string(*number % 10000000)},
                          {"serie", *serie},
                          {"issued_at", now},
                          {"tp_emis", emission},
                          {"status_current", emission == 1 ? "issued" : "contingency"},
                          {"created_at", now},
                          {"updated_at", now}};
    if (emission == 1) {
      document["protocol"] = "1" + std::string(14, '0') + std::to_string(*number);
      document["authorized_at"] = now;
      document["c_stat"] = 100;
    } else {
      document["original_key"] = jsonText(call.frame, "originalKey");
    }
    self->documents_[std::string(document.at("id").as_string())] = document;
    // The listener runs after the note is stored, so it can already find it in documents().
    if (self->issuedListener_) {
      self->issuedListener_(call.action, call.eventId, document);
    }
    return document;
  };

  server.handleRpc("fiscal-emit", [issue](const RpcCall& call) -> std::optional<RpcReply> {
    std::optional<json::object> document = issue(call, 1);
    if (!document) {
      return RpcReply::error("validation", "Pedido, série ou número ausente");
    }
    return RpcReply::result(json::object{{"outcome", "authorized"},
                                         {"document", std::move(*document)},
                                         {"x_motivo", "Autorizado o uso da NFC-e"},
                                         {"c_stat", 100}});
  });

  server.handleRpc("fiscal-contingency-build",
                   [issue](const RpcCall& call) -> std::optional<RpcReply> {
                     // Checked before issuing, so a refused call stores no note and tells the
                     // listener nothing.
                     if (jsonText(call.frame, "originalKey").empty()) {
                       return RpcReply::error("validation", "Chave da nota original ausente");
                     }
                     std::optional<json::object> document = issue(call, 9);
                     if (!document) {
                       return RpcReply::error("validation", "Pedido, série ou número ausente");
                     }
                     return RpcReply::result(json::object{{"document", std::move(*document)}});
                   });

  server.handleRpc("fiscal-cancel", [weak](const RpcCall& call) -> std::optional<RpcReply> {
    auto self = weak.lock();
    if (!self) {
      return RpcReply::error("unavailable", "Serviço fiscal fora do ar");
    }
    const auto found = self->documents_.find(jsonText(call.frame, "documentId"));
    if (found == self->documents_.end()) {
      return RpcReply::error("not_found", "Nota não encontrada");
    }
    // A reference into the table: the changes below stay in the stored note, and the reply carries
    // a copy of it.
    json::object& document = found->second;
    // A contingency note has the status "contingency" and a cancelled one "canceled", so both are
    // refused here, including a repeated cancel of the same note.
    if (jsonText(document, "status_current") != "issued") {
      return RpcReply::error("precondition_failed", "Só uma nota autorizada pode ser cancelada");
    }
    const std::string now = UtcDateTimeConverter::toJson(self->server_.now());
    document["status_current"] = "canceled";
    document["canceled_at"] = now;
    document["updated_at"] = now;
    return RpcReply::result(json::object{{"document", document}});
  });
  return calls;
}

// Builds the whole reply once, so the handler only has to look it up. An empty serial or expiry
// leaves its key out, and a second call for the same store replaces the earlier certificate.
void FiscalCalls::setCertificate(const std::string& storeId, std::string contentBase64,
                                 std::string password, std::string serial, std::string expiresAt) {
  json::object reply{
      {"certificate",
       {{"content_base64", std::move(contentBase64)}, {"password", std::move(password)}}}};
  if (!serial.empty()) {
    reply["serial"] = std::move(serial);
  }
  if (!expiresAt.empty()) {
    reply["expires_at"] = std::move(expiresAt);
  }
  certificates_[storeId] = std::move(reply);
}

void FiscalCalls::removeCertificate(const std::string& storeId) {
  certificates_.erase(storeId);
}

}  // namespace pdv::standin
