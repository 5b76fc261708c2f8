/*
 * Binds the base repository to user records, with no queries of its own.
 */
#pragma once

#include "core/models/people/user_model.h"
#include "core/repositories/base_repository.h"

namespace pdv {

class UserRepository : public BaseRepository<UserModel> {
 public:
  explicit UserRepository(EntityStore<UserModel>& store)
      : BaseRepository(store, "UserRepository") {}
};

}  // namespace pdv
