/*
 * Binds the generic entity repository to kitchen ticket records; reads and writes are those of the
 * base class.
 */
#pragma once

#include "core/models/kitchen/kitchen_ticket_model.h"
#include "core/repositories/base_repository.h"

namespace pdv {

class KitchenTicketRepository : public BaseRepository<KitchenTicketModel> {
 public:
  explicit KitchenTicketRepository(EntityStore<KitchenTicketModel>& store)
      : BaseRepository(store, "KitchenTicketRepository") {}
};

}  // namespace pdv
