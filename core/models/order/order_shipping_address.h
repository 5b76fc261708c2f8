#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string>

#include "core/models/customer/customer_address.h"
#include "core/models/order/order_address_place.h"

namespace pdv {

// The delivery address of an order, a snapshot of the customer's address.
struct OrderShippingAddress {
  std::optional<std::string> id;                 // the address's own id, when the order has one
  std::optional<std::string> customerAddressId;  // the saved address it came from
  std::optional<std::string> name;               // the customer's label
  std::string street;
  std::optional<std::string> number;  // some sources send a number: read as its text
  std::optional<std::string> complement;
  std::optional<std::string> reference;
  std::optional<std::string> neighborhood;
  std::string city;
  std::optional<std::string> state;
  std::optional<std::string> zipcode;
  std::optional<std::string> freightPlaceId;  // the named delivery place …
  std::optional<std::string> placeName;       // … and its name
  std::optional<OrderAddressPlace> place;     // the same place as a block
  // Meant to be a GeoJSON point; kept exactly as received.
  std::optional<boost::json::object> location;

  static OrderShippingAddress fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // A GeoJSON point (longitude first) from both coordinates; either one
  // missing clears the location.
  void setCoordinates(std::optional<double> latitude, std::optional<double> longitude);

  // The point in `location` (GeoJSON or {"lat","lng"}); nothing when there
  // is no location or it cannot be read as a point.
  std::optional<double> latitude() const;
  std::optional<double> longitude() const;

  // The first of place name, place name text and neighbourhood that is not
  // blank, as stored (blanks included).
  std::optional<std::string> deliveryArea() const;

  // The address as a customer's saved address, to offer saving it back.
  CustomerAddress toCustomerAddress() const;
};

}  // namespace pdv
