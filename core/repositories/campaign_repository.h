#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/catalog/campaign_model.h"
#include "core/repositories/base_repository.h"

namespace pdv {

class CampaignRepository : public BaseRepository<CampaignModel> {
 public:
  explicit CampaignRepository(EntityStore<CampaignModel>& store)
      : BaseRepository(store, "CampaignRepository") {}

  // The campaigns of the tenant running now with an active row for the store, in the store view, in
  // store order. Copies: the stored records keep every store's rows.
  std::vector<CampaignModel> getByStore(std::string_view tenantId, std::string_view storeId,
                                        std::optional<UtcTime> now = std::nullopt) const;
};

}  // namespace pdv
