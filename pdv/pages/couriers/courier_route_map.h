#pragma once
// The map of one courier route: the store, the stops numbered in delivery
// order and coloured by their outcome, the planned line, the way the
// courier actually went and the courier's last position, over raster tiles
// painted with cairo. The position is asked for again every 30 seconds
// while the map is open; a refresh that brings nothing keeps the last one.

#include <gtkmm.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "base/time/scheduler.h"
#include "core/models/courier_service/courier_route.h"
#include "core/theme/app_palette.h"
#include "pdv/couriers/courier_app_service.h"
#include "pdv/couriers/courier_map_camera.h"
#include "pdv/pages/couriers/courier_map_tiles.h"

namespace pdv {

inline constexpr Argb kMapDeliveredGreen = 0xFF34D399;
inline constexpr Argb kMapFailedRed = 0xFFF87171;
inline constexpr Argb kMapCourierViolet = 0xFFA78BFA;
inline constexpr Argb kMapBackground = 0xFFE0E0E0;

// One marker as drawn: its identity key ("store-marker", "stop-marker-<n>",
// "courier-marker"), its centre in the map area and its fill.
struct CourierMapMarker {
  std::string key;
  double x = 0.0;
  double y = 0.0;
  Argb colour = 0;
  std::string label;
};

// "Rota · <name trimmed>", or "Rota" without a name.
std::string courierRouteMapTitle(const std::string& courierName);
// The located stops' points, in the route's order.
std::vector<MapPoint> courierRouteMapPoints(const CourierRoute& route,
                                            const std::optional<MapPoint>& store,
                                            const std::optional<CourierPositionFix>& courier);

class CourierMapCanvas;

class CourierRouteMap : public Gtk::Box {
 public:
  static constexpr int kDialogMaxWidth = 900;
  static constexpr int kDialogMaxHeight = 640;
  static constexpr int kDialogFromWidth = 700;
  static constexpr auto kRefresh = std::chrono::seconds(30);

  CourierRouteMap(ProviderContainer& container, CourierRoute route, std::optional<MapPoint> store,
                  bool fullScreen);
  ~CourierRouteMap() override;

  // Opens the map over `context`'s window and completes when it is closed.
  static Task<void> show(Gtk::Widget& context, ProviderContainer& container, CourierRoute route,
                         std::optional<MapPoint> store);

  bool loaded() const { return loaded_; }
  bool fullScreen() const { return fullScreen_; }
  const std::optional<CourierPositionFix>& position() const { return position_; }
  const std::optional<std::vector<RouteShapePoint>>& shape() const { return shape_; }
  const std::vector<TrackPointView>& track() const { return track_; }
  // The camera of the map area as it is now; nothing without points.
  std::optional<MapCamera> camera() const;
  std::vector<CourierMapMarker> markers() const;
  std::string titleText() const { return title_.get_text(); }
  // "Posição às HH:mm", or none.
  std::optional<std::string> positionText() const;
  Gtk::Button& openButton() { return open_; }
  Gtk::Button& closeButton() { return close_; }
  bool showsNoLocation() const;

 private:
  friend class CourierMapCanvas;
  static Task<void> runLoad(CourierRouteMap* self, AliveToken::Guard guard);
  static Task<void> runRefresh(CourierRouteMap* self, AliveToken::Guard guard);
  bool stillOpen(const AliveToken::Guard& guard);
  void rebuild();
  void closeMap();

  ProviderContainer& container_;
  CourierRoute route_;
  std::optional<MapPoint> store_;
  bool fullScreen_ = false;
  bool loaded_ = false;
  bool closed_ = false;
  std::optional<std::vector<RouteShapePoint>> shape_;
  std::vector<TrackPointView> track_;
  std::optional<CourierPositionFix> position_;
  Timer refresh_;
  Gtk::Label title_;
  Gtk::Button close_;
  Gtk::Label positionLabel_;
  Gtk::Button open_;
  Gtk::Box area_{Gtk::ORIENTATION_VERTICAL, 0};
  CourierMapCanvas* canvas_ = nullptr;
  AliveToken alive_;
};

// The painted map; it reads what to draw from its CourierRouteMap.
class CourierMapCanvas : public Gtk::DrawingArea {
 public:
  CourierMapCanvas(CourierRouteMap& map, std::shared_ptr<CourierTileSource> tiles, Argb primary,
                   Argb outline, Argb surface);

  std::optional<MapCamera> camera() const;
  std::vector<CourierMapMarker> markers() const;
  std::string attribution() const { return tiles_ ? tiles_->attribution() : ""; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  static Task<void> fetchTile(CourierMapCanvas* self, AliveToken::Guard guard,
                              std::shared_ptr<CourierTileSource> tiles, TileKey key);
  void drawTiles(const Cairo::RefPtr<Cairo::Context>& cr, const MapCamera& camera, double width,
                 double height);
  void drawAttribution(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height);

  CourierRouteMap& map_;
  std::shared_ptr<CourierTileSource> tiles_;
  Argb primary_;
  Argb outline_;
  Argb surface_;
  std::set<TileKey> asked_;
  AliveToken alive_;
};

}  // namespace pdv
