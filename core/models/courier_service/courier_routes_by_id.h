#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/models/courier_service/courier_route.h"

namespace pdv {

// Routes by id, in insertion order: a new id goes to the end, an existing
// id keeps its place when its route is replaced. A board holds tens of
// routes, so look-ups walk the list.
class CourierRoutesById {
 public:
  CourierRoutesById() = default;
  // The routes keyed by id in the order given; a later route with an id
  // already seen replaces the earlier one in its place.
  explicit CourierRoutesById(const std::vector<CourierRoute>& routes);

  const CourierRoute* find(std::string_view id) const;
  void put(CourierRoute route);

  const std::vector<CourierRoute>& inOrder() const { return routes_; }
  std::vector<CourierRoute>::const_iterator begin() const { return routes_.begin(); }
  std::vector<CourierRoute>::const_iterator end() const { return routes_.end(); }
  std::size_t size() const { return routes_.size(); }
  bool empty() const { return routes_.empty(); }

  bool operator==(const CourierRoutesById&) const = default;

 private:
  std::vector<CourierRoute> routes_;
};

}  // namespace pdv
