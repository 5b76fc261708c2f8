#pragma once
// The "config" block of a store: which order types the store takes, how tables
// and command tabs behave, the open or closed state of the delivery and counter
// channels, cash-register control and the server's order numbering. The small
// blocks live here with the block that owns them.

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace pdv {

struct StoreConfigTable {
  bool enable = false;
  std::optional<bool> enableName;
  std::optional<bool> enableCommand;
  std::optional<bool> serviceChargeEnable;
  std::optional<std::int64_t> serviceChargeFeeBps;

  static StoreConfigTable fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

struct StoreConfigCommand {
  bool enable = false;

  static StoreConfigCommand fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

struct StoreConfigTracker {
  bool store = false;
  bool site = false;

  static StoreConfigTracker fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

// Open/closed state of a channel as the owner set it. Only "opened" is open
// and only "auto" follows the opening windows; anything else is closed or
// manual.
struct StoreConfigDelivery {
  std::string status;
  std::string statusMode;

  static StoreConfigDelivery fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  bool isOpen() const { return status == "opened"; }
  bool followsSchedule() const { return statusMode == "auto"; }
};

struct StoreConfigBalcony {
  std::string status;
  std::string statusMode;
  std::int64_t minTime = 0;
  std::int64_t maxTime = 0;

  static StoreConfigBalcony fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  bool isOpen() const { return status == "opened"; }
  bool followsSchedule() const { return statusMode == "auto"; }
};

struct StoreConfigCashier {
  bool enabled = false;

  static StoreConfigCashier fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

struct StoreConfigOrderSequence {
  bool enable = false;
  std::int64_t start = 1;

  static StoreConfigOrderSequence fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

struct StoreConfig {
  StoreConfigTable table;
  StoreConfigCommand command;
  StoreConfigTracker tracker;
  StoreConfigDelivery delivery;
  StoreConfigBalcony balcony;
  StoreConfigCashier cashier;
  std::optional<StoreConfigOrderSequence> orderSequence;

  static StoreConfig fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
