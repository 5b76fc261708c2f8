/*
 * Answers the remote call "set-store-status" by editing one store row among the server's rows. The
 * handler works on a copy of all the rows, checks and applies each leg in turn, and puts the copy
 * back only when the whole call succeeds. The reply is the full updated row.
 */
#include "tools/standin-server/store_status_calls.h"

#include <array>
#include <boost/json.hpp>
#include <string_view>

#include "core/models/json/utc_date_time_converter.h"
#include "tools/standin-server/standin_server.h"

namespace pdv::standin {

namespace {

struct LegKeys {
  const char* configKey;
  const char* statusParam;
  const char* modeParam;
};

// Ties each block of the store's "config" to the two call parameters that change it; the handler
// loops over this table.
constexpr std::array<LegKeys, 2> kLegs{{
    {"delivery", "deliveryStatus", "deliveryStatusMode"},
    {"balcony", "balconyStatus", "balconyStatusMode"},
}};

bool isOneOf(std::string_view value, std::string_view a, std::string_view b) {
  return value == a || value == b;
}

}  // namespace

void installStoreStatusCalls(StandinServer& server) {
  server.handleRpc("set-store-status", [&server](const RpcCall& call) -> std::optional<RpcReply> {
    const std::string storeId = jsonText(call.frame, "storeId");
    if (storeId.empty()) {
      return RpcReply::error("invalid_params", "storeId é obrigatório");
    }
    // Since this is a copy, an error on the second leg also discards what the first leg already
    // changed.
    boost::json::array stores = server.rows(ResourceType::stores);
    boost::json::object* store = nullptr;
    for (auto& row : stores) {
      if (row.is_object() && jsonText(row.as_object(), "id") == storeId) {
        store = &row.as_object();
        break;
      }
    }
    if (store == nullptr) {
      return RpcReply::error("not_found", "Loja não encontrada");
    }
    bool changed = false;
    for (const LegKeys& leg : kLegs) {
      const std::string status = jsonText(call.frame, leg.statusParam);
      const std::string mode = jsonText(call.frame, leg.modeParam);
      // A leg with neither parameter is left as it was; jsonText also gives empty for a value that
      // is not text.
      if (status.empty() && mode.empty()) {
        continue;
      }
      if ((!status.empty() && !isOneOf(status, "opened", "closed")) ||
          (!mode.empty() && !isOneOf(mode, "auto", "manual"))) {
        return RpcReply::error("invalid_params", "Status ou modo inválido");
      }
      // Indexing adds a null when the key is absent, and the check below turns that, or any other
      // non-object, into an empty object. With only deliveryStatus "closed",
      // config.delivery.status changes and its status_mode is untouched.
      boost::json::value& config = (*store)["config"];
      if (!config.is_object()) {
        config = boost::json::object{};
      }
      boost::json::value& block = config.as_object()[leg.configKey];
      if (!block.is_object()) {
        block = boost::json::object{};
      }
      if (!status.empty()) {
        block.as_object()["status"] = status;
      }
      if (!mode.empty()) {
        block.as_object()["status_mode"] = mode;
      }
      changed = true;
    }
    if (!changed) {
      return RpcReply::error("invalid_params", "Nada a mudar");
    }
    (*store)["updated_at"] = UtcDateTimeConverter::toJson(server.now());
    // Copied before the rows are moved away, because `store` points into them.
    boost::json::object reply = *store;
    server.setRows(ResourceType::stores, std::move(stores));
    return RpcReply::result(std::move(reply));
  });
}

}  // namespace pdv::standin
