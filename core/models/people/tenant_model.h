/*
 * Declares the tenant record that fromJson builds and toJson writes back. It is a plain value type
 * with public members and owns its strings, so copies are independent of each other and of the
 * JSON they came from.
 */
#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string>

#include "core/utils/utc_time.h"

namespace pdv {

// The operating company that owns stores (resource "tenants").
struct TenantModel {
  std::string id;
  std::string partnerId;
  std::string name;
  std::optional<std::string> description;
  std::optional<std::string> slug;
  std::optional<std::string> url;
  std::optional<std::string> partnerDomain;
  std::string palette;
  std::string colorScheme;
  std::optional<std::string> logo;
  std::optional<std::string> favicon;
  std::optional<std::string> imageDesktop;
  std::optional<std::string> imageMobile;
  std::optional<std::string> video;
  std::optional<std::string> youtube;
  // False until set, so a default-built tenant counts as inactive.
  bool isActive = false;
  UtcTime createdAt;
  UtcTime updatedAt;

  static TenantModel fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
