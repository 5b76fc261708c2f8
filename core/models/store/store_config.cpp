/*
 * Converts the config block of a store between JSON and plain structs, with a fromJson and toJson
 * pair for each block. StoreConfig is the entry point: it requests its nested blocks from the
 * reader by type and hands them back to the writer under the same keys. Texts and numbers are
 * carried over as read, without a check of their meaning. A key is spelled once per direction, so
 * both spellings have to change together.
 */
#include "core/models/store/store_config.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

StoreConfigTable StoreConfigTable::fromJson(const boost::json::object& json) {
  RecordReader r(json, "StoreConfigTable");
  StoreConfigTable out;
  // Only enable is a plain bool; the rest are optionals, so a block that leaves them out stays
  // distinct from one that says false or 0.
  out.enable = r.boolean("enable");
  out.enableName = r.optBoolean("enable_name");
  out.enableCommand = r.optBoolean("enable_command");
  out.serviceChargeEnable = r.optBoolean("service_charge_enable");
  out.serviceChargeFeeBps = r.optInteger("service_charge_fee_bps");
  return out;
}

boost::json::object StoreConfigTable::toJson() const {
  return RecordWriter()
      .boolean("enable", enable)
      .boolean("enable_name", enableName)
      .boolean("enable_command", enableCommand)
      .boolean("service_charge_enable", serviceChargeEnable)
      .integer("service_charge_fee_bps", serviceChargeFeeBps)
      .take();
}

StoreConfigCommand StoreConfigCommand::fromJson(const boost::json::object& json) {
  RecordReader r(json, "StoreConfigCommand");
  StoreConfigCommand out;
  out.enable = r.boolean("enable");
  return out;
}

boost::json::object StoreConfigCommand::toJson() const {
  return RecordWriter().boolean("enable", enable).take();
}

StoreConfigTracker StoreConfigTracker::fromJson(const boost::json::object& json) {
  RecordReader r(json, "StoreConfigTracker");
  StoreConfigTracker out;
  out.store = r.boolean("store");
  out.site = r.boolean("site");
  return out;
}

boost::json::object StoreConfigTracker::toJson() const {
  return RecordWriter().boolean("store", store).boolean("site", site).take();
}

StoreConfigDelivery StoreConfigDelivery::fromJson(const boost::json::object& json) {
  RecordReader r(json, "StoreConfigDelivery");
  StoreConfigDelivery out;
  // Both texts are kept word for word, even unknown ones: a status of "paused" makes isOpen()
  // false, yet it is written back as "paused".
  out.status = r.text("status");
  out.statusMode = r.text("status_mode");
  return out;
}

boost::json::object StoreConfigDelivery::toJson() const {
  return RecordWriter().text("status", status).text("status_mode", statusMode).take();
}

StoreConfigBalcony StoreConfigBalcony::fromJson(const boost::json::object& json) {
  RecordReader r(json, "StoreConfigBalcony");
  StoreConfigBalcony out;
  out.status = r.text("status");
  out.statusMode = r.text("status_mode");
  // The two times are copied independently and nothing here compares them, so a user of the range
  // cannot assume minTime <= maxTime.
  out.minTime = r.integer("min_time");
  out.maxTime = r.integer("max_time");
  return out;
}

boost::json::object StoreConfigBalcony::toJson() const {
  return RecordWriter()
      .text("status", status)
      .text("status_mode", statusMode)
      .integer("min_time", minTime)
      .integer("max_time", maxTime)
      .take();
}

StoreConfigCashier StoreConfigCashier::fromJson(const boost::json::object& json) {
  RecordReader r(json, "StoreConfigCashier");
  StoreConfigCashier out;
  // The key is "enabled" in this block, whereas the table, command and order sequence blocks use
  // "enable".
  out.enabled = r.boolean("enabled");
  return out;
}

boost::json::object StoreConfigCashier::toJson() const {
  return RecordWriter().boolean("enabled", enabled).take();
}

StoreConfigOrderSequence StoreConfigOrderSequence::fromJson(const boost::json::object& json) {
  RecordReader r(json, "StoreConfigOrderSequence");
  StoreConfigOrderSequence out;
  // The fallbacks repeat the member initializers in the header, off and starting at 1, so that a
  // block without these keys equals a default-built one. Change both places together.
  out.enable = r.booleanOr("enable", false);
  out.start = r.integerOr("start", 1);
  return out;
}

boost::json::object StoreConfigOrderSequence::toJson() const {
  return RecordWriter().boolean("enable", enable).integer("start", start).take();
}

StoreConfig StoreConfig::fromJson(const boost::json::object& json) {
  RecordReader r(json, "StoreConfig");
  StoreConfig out;
  out.table = r.record<StoreConfigTable>("table");
  out.command = r.record<StoreConfigCommand>("command");
  out.tracker = r.record<StoreConfigTracker>("tracker");
  out.delivery = r.record<StoreConfigDelivery>("delivery");
  out.balcony = r.record<StoreConfigBalcony>("balcony");
  out.cashier = r.record<StoreConfigCashier>("cashier");
  // Unlike the blocks above, this one may be absent; an empty orderSequence is not the same as a
  // present block with enable false.
  out.orderSequence = r.optRecord<StoreConfigOrderSequence>("order_sequence");
  return out;
}

boost::json::object StoreConfig::toJson() const {
  return RecordWriter()
      .record("table", table)
      .record("command", command)
      .record("tracker", tracker)
      .record("delivery", delivery)
      .record("balcony", balcony)
      .record("cashier", cashier)
      .record("order_sequence", orderSequence)
      .take();
}

}  // namespace pdv
