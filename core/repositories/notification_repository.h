/*
 * Binds the generic entity repository to notification records and passes its name to the base,
 * adding nothing else.
 */
#pragma once

#include "core/models/notification/notification_model.h"
#include "core/repositories/base_repository.h"

namespace pdv {

class NotificationRepository : public BaseRepository<NotificationModel> {
 public:
  explicit NotificationRepository(EntityStore<NotificationModel>& store)
      : BaseRepository(store, "NotificationRepository") {}
};

}  // namespace pdv
