/*
 * Maps a tenant to and from JSON, one key per member, with the same keys in both directions.
 * Nothing is derived or validated on the way: links, media and theme values pass through as text.
 * A new member needs a line in fromJson and one in toJson, or its value does not survive a write
 * followed by a read.
 */
#include "core/models/people/tenant_model.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

TenantModel TenantModel::fromJson(const boost::json::object& json) {
  RecordReader r(json, "TenantModel");
  TenantModel out;
  out.id = r.text("id");
  out.partnerId = r.text("partner_id");
  out.name = r.text("name");
  out.description = r.optText("description");
  out.slug = r.optText("slug");
  out.url = r.optText("url");
  out.partnerDomain = r.optText("partner_domain");
  // The palette and colour scheme are read as plain text, not as optional like the logo and
  // images, so the members have no empty state to mark a missing theme.
  out.palette = r.text("palette");
  out.colorScheme = r.text("color_scheme");
  out.logo = r.optText("logo");
  out.favicon = r.optText("favicon");
  out.imageDesktop = r.optText("image_desktop");
  out.imageMobile = r.optText("image_mobile");
  out.video = r.optText("video");
  out.youtube = r.optText("youtube");
  out.isActive = r.boolean("is_active");
  out.createdAt = r.dateTime("created_at");
  out.updatedAt = r.dateTime("updated_at");
  return out;
}

boost::json::object TenantModel::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("partner_id", partnerId)
      .text("name", name)
      .text("description", description)
      .text("slug", slug)
      .text("url", url)
      .text("partner_domain", partnerDomain)
      .text("palette", palette)
      .text("color_scheme", colorScheme)
      .text("logo", logo)
      .text("favicon", favicon)
      .text("image_desktop", imageDesktop)
      .text("image_mobile", imageMobile)
      .text("video", video)
      .text("youtube", youtube)
      .boolean("is_active", isActive)
      .dateTime("created_at", createdAt)
      .dateTime("updated_at", updatedAt)
      .take();
}

}  // namespace pdv
