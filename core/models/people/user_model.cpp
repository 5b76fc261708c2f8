/*
 * Maps a user to and from JSON under the same keys in both directions, without linking to grants
 * or groups; a PermissionModel refers to a user by user id.
 */
#include "core/models/people/user_model.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

UserModel UserModel::fromJson(const boost::json::object& json) {
  RecordReader r(json, "UserModel");
  UserModel out;
  out.id = r.text("id");
  out.name = r.text("name");
  // Email and username are each optional, and a user with neither is not rejected here, so callers
  // must handle both being empty.
  out.email = r.optText("email");
  out.username = r.optText("username");
  out.isActive = r.boolean("is_active");
  out.createdAt = r.dateTime("created_at");
  out.updatedAt = r.dateTime("updated_at");
  return out;
}

boost::json::object UserModel::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("name", name)
      .text("email", email)
      .text("username", username)
      .boolean("is_active", isActive)
      .dateTime("created_at", createdAt)
      .dateTime("updated_at", updatedAt)
      .take();
}

}  // namespace pdv
