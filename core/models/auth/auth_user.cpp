#include "core/models/auth/auth_user.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

AuthTenant AuthTenant::fromJson(const boost::json::object& json) {
  RecordReader r(json, "AuthTenant");
  AuthTenant out;
  out.id = r.text("id");
  out.name = r.text("name");
  out.company = r.text("company");
  return out;
}

boost::json::object AuthTenant::toJson() const {
  return RecordWriter().text("id", id).text("name", name).text("company", company).take();
}

AuthStore AuthStore::fromJson(const boost::json::object& json) {
  RecordReader r(json, "AuthStore");
  AuthStore out;
  out.id = r.text("id");
  out.name = r.text("name");
  return out;
}

boost::json::object AuthStore::toJson() const {
  return RecordWriter().text("id", id).text("name", name).take();
}

AuthUser AuthUser::fromJson(const boost::json::object& json) {
  RecordReader r(json, "AuthUser");
  AuthUser out;
  out.id = r.text("id");
  out.name = r.text("name");
  out.email = r.optText("email");
  out.username = r.optText("username");
  out.tenant = r.record<AuthTenant>("tenant");
  out.stores = r.recordsOr<AuthStore>("stores");
  out.isActive = r.booleanOr("isActive", true);
  return out;
}

boost::json::object AuthUser::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("name", name)
      .text("email", email)
      .text("username", username)
      .record("tenant", tenant)
      .records("stores", stores)
      .boolean("isActive", isActive)
      .take();
}

}  // namespace pdv
