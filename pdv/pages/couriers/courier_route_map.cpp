/*
 * Shows one route on a map inside a dialog, with a link that opens the courier's position outside
 * the application. The screen holds the route, store, shape, track and position, and the canvas
 * reads them at each draw and works out its camera from them, so a moved courier needs only a
 * redraw. Shape, track and position are loaded once; after that a timer asks for the position
 * alone. The canvas paints from back to front: background, tiles, shape, track, markers and the
 * map notice. A missing tile is requested during the draw and brings about another draw when it
 * arrives.
 */
#include "pdv/pages/couriers/courier_route_map.h"

#include <algorithm>
#include <cmath>

#include "core/logging/logger.h"
#include "core/providers/time_providers.h"
#include "pdv/couriers/courier_map_link.h"
#include "pdv/display/date_time_display.h"
#include "pdv/pages/board/board_style.h"
#include "pdv/pages/couriers/courier_view_parts.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "pdv/widgets/kit/two_wheeler_icon.h"
#include "ui/overlay/overlay_host.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/widget_disposal.h"
#include "ui/widgets/widget_style.h"

namespace pdv {

namespace {

// Has to match the 16px border radius in the screen's style, or the map's lower corners would not
// follow the dialog's edge.
constexpr double kMapCornerRadius = 16.0;

// Splits a colour stored as alpha, red, green and blue bytes, highest first, into cairo's range of
// 0 to 1. In 0xFF737373 each colour byte is 0x73 = 115, giving 115 / 255 = 0.45. The extra alpha
// multiplies the colour's own.
void courierMapSource(const Cairo::RefPtr<Cairo::Context>& cr, Argb colour, double alpha = 1.0) {
  cr->set_source_rgba(((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                      (colour & 0xFF) / 255.0, ((colour >> 24) & 0xFF) / 255.0 * alpha);
}

// The theme's colours are CSS "#RRGGBB" texts.
Argb courierMapColourOf(const std::string& css, Argb fallback) {
  if (css.size() != 7 || css[0] != '#') {
    return fallback;
  }
  try {
    // The text has no alpha, so full opacity is added: "#737373" gives 0x737373 and then
    // 0xFF737373. stoul throws when no hex digit follows the "#", and the fallback is used.
    return 0xFF000000u | static_cast<Argb>(std::stoul(css.substr(1), nullptr, 16));
  } catch (const std::exception&) {
    return fallback;
  }
}

// Adds the outline to the path without painting it. Cairo joins each arc to the end of the
// previous one with a straight line, so the four sides need no calls of their own. The new
// sub-path keeps the first arc from being joined to an earlier point.
void courierMapRoundedRect(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, double w,
                           double h, double r) {
  cr->begin_new_sub_path();
  cr->arc(x + w - r, y + r, r, -M_PI / 2, 0);
  cr->arc(x + w - r, y + h - r, r, 0, M_PI / 2);
  cr->arc(x + r, y + h - r, r, M_PI / 2, M_PI);
  cr->arc(x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cr->close_path();
}

// A storefront: an awning of three scallops over a shop with its door, in
// a box of `size`.
void paintStorefront(const Cairo::RefPtr<Cairo::Context>& cr, double cx, double cy, double size,
                     Argb colour) {
  // The shape is drawn on a grid of 24 units and scaled as a whole, line widths included: at size
  // 28 the factor is 1.17, so the line of 2 units becomes about 2.3 pixels.
  const double s = size / 24.0;
  cr->save();
  cr->translate(cx - size / 2, cy - size / 2);
  cr->scale(s, s);
  courierMapSource(cr, AppPalette::white);
  courierMapRoundedRect(cr, 0, 0, 24, 24, 6);
  cr->fill();
  courierMapSource(cr, colour);
  cr->move_to(3, 4);
  cr->line_to(21, 4);
  cr->line_to(22, 9);
  cr->line_to(2, 9);
  cr->close_path();
  cr->fill();
  for (int i = 0; i < 3; ++i) {
    // The centres are 5.33, 12 and 18.67 with radius 3.33, so the three half circles run from 2 to
    // 22, exactly the awning's lower edge. Cairo's y axis points down, so the angles 0 to pi give
    // the lower half.
    cr->arc(5.33 + i * 6.67, 9, 3.33, 0, M_PI);
    cr->fill();
  }
  cr->rectangle(4, 13, 16, 8);
  cr->set_line_width(2);
  cr->stroke();
  cr->rectangle(10, 15, 4, 6);
  cr->fill();
  cr->restore();
}

void paintDisc(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, double diameter,
               Argb fill) {
  // A fresh path: the text drawn before leaves a current point the circle
  // would otherwise be joined to.
  cr->begin_new_path();
  cr->arc(x, y, diameter / 2, 0, 2 * M_PI);
  courierMapSource(cr, fill);
  // Keeps the circle's path for the white rim. The rim's line is centred on the edge, so a disc of
  // diameter 30 takes up 32 pixels.
  cr->fill_preserve();
  courierMapSource(cr, AppPalette::white);
  cr->set_line_width(2);
  cr->stroke();
}

// Awaits a call and turns an exception into an empty result with a warning in the log, so that one
// failed request does not lose the others. When T is itself optional, an empty outer value means
// failure and an empty inner one an answer without data.
template <class T>
Task<std::optional<T>> courierMapQuietly(Task<T> call) {
  try {
    T value = co_await std::move(call);
    co_return std::optional<T>(std::move(value));
  } catch (const std::exception& e) {
    createLogger("CourierRouteMap")->warn("Courier map data failed: {}", e.what());
  }
  co_return std::nullopt;
}

std::string courierMapTrimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

// A name that is empty or only blanks gives the bare title, without the separator.
std::string courierRouteMapTitle(const std::string& courierName) {
  const std::string name = courierMapTrimmed(courierName);
  return name.empty() ? "Rota" : "Rota \xC2\xB7 " + name;
}

// These points decide both what the camera has to show and whether there is anything to show. They
// are the same places that get markers: the store, the stops with both coordinates, and the
// courier. The shape and the track do not count.
std::vector<MapPoint> courierRouteMapPoints(const CourierRoute& route,
                                            const std::optional<MapPoint>& store,
                                            const std::optional<CourierPositionFix>& courier) {
  std::vector<MapPoint> points;
  if (store) {
    points.push_back(*store);
  }
  for (const CourierRouteStop& stop : route.stops) {
    if (stop.lat && stop.lng) {
      points.push_back(MapPoint{*stop.lat, *stop.lng});
    }
  }
  if (courier) {
    points.push_back(MapPoint{courier->lat, courier->lng});
  }
  return points;
}

// ---- The screen ----

CourierRouteMap::CourierRouteMap(ProviderContainer& container, CourierRoute route,
                                 std::optional<MapPoint> store, bool fullScreen)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      route_(std::move(route)),
      store_(store),
      fullScreen_(fullScreen) {
  set_name("courier-route-map");
  const ThemeData& theme = boardTheme(container);
  // A full-screen map reaches the window's edges, so it gets square corners.
  setWidgetStyle(*this, "box { background-color: " + theme.dialog + "; border-radius: " +
                            (fullScreen ? std::string("0") : std::string("16px")) + "; }");

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->set_margin_start(16);
  header->set_margin_end(8);
  header->set_margin_top(8);
  title_.set_text(courierRouteMapTitle(route_.courierName));
  title_.set_xalign(0);
  title_.set_ellipsize(Pango::ELLIPSIZE_END);
  title_.get_style_context()->add_class("title-large");
  title_.get_style_context()->add_class("bold");
  header->pack_start(title_, true, true);
  close_.set_image(*boardIcon("window-close-symbolic", 20));
  close_.set_relief(Gtk::RELIEF_NONE);
  setIconTooltip(close_, "Fechar");
  close_.set_name("route-map-close");
  close_.signal_clicked().connect([this] { closeMap(); });
  header->pack_start(close_, false, false);
  pack_start(*header, false, false);

  auto* info = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  info->set_margin_start(16);
  info->set_margin_end(8);
  info->set_margin_bottom(8);
  positionLabel_.set_xalign(0);
  positionLabel_.get_style_context()->add_class("body-medium");
  positionLabel_.set_name("route-map-position");
  info->pack_start(positionLabel_, true, true);
  auto* openLine = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  openLine->pack_start(*boardIcon("document-open-symbolic", 16), false, false);
  openLine->pack_start(*boardLabel("Abrir no Google Maps", {"label-large"}), false, false);
  open_.add(*openLine);
  open_.set_relief(Gtk::RELIEF_NONE);
  open_.set_name("route-map-open");
  open_.signal_clicked().connect([this] {
    // The position is read at the click, so the link opens the latest one rather than the one
    // known when the button was made.
    if (position_) {
      CourierMapLink link = container_.read(courierMapLinkProvider);
      link(courierPositionUri(position_->lat, position_->lng)).detach();
    }
  });
  info->pack_start(open_, false, false);
  pack_start(*info, false, false);
  area_.set_vexpand(true);
  pack_start(area_, true, true);
  // Nothing is loaded yet, so this first rebuild shows the spinner; runLoad() replaces it later.
  rebuild();
  runLoad(this, alive_.guard()).detach();
}

CourierRouteMap::~CourierRouteMap() { refresh_.cancel(); }

// Chooses the layout from the window's width, puts the screen into the overlay host and waits
// until it closes. Without a host nothing is shown and the call ends at once.
Task<void> CourierRouteMap::show(Gtk::Widget& context, ProviderContainer& container,
                                 CourierRoute route, std::optional<MapPoint> store) {
  OverlayHost* host = OverlayHost::of(context);
  if (host == nullptr) {
    co_return;
  }
  const Gtk::Widget* window = context.get_toplevel();
  const int width = window ? window->get_allocated_width() : 0;
  const int height = window ? window->get_allocated_height() : 0;
  // A width that cannot be measured counts as wide.
  const bool wide = width <= 1 || width >= kDialogFromWidth;
  auto* map = Gtk::make_managed<CourierRouteMap>(container, std::move(route), store, !wide);
  if (wide) {
    // The dialog stays 48 pixels smaller than the window, which leaves 24 on each side of the
    // centred box, and never exceeds the maximum. A size that cannot be measured gives the
    // maximum.
    const int w = width > 1 ? std::min(kDialogMaxWidth, width - 48) : kDialogMaxWidth;
    const int h = height > 1 ? std::min(kDialogMaxHeight, height - 48) : kDialogMaxHeight;
    map->set_size_request(w, h);
    map->set_halign(Gtk::ALIGN_CENTER);
    map->set_valign(Gtk::ALIGN_CENTER);
  }
  DialogOptions options;
  // A click beside the map closes it only in the wide layout; the narrow one fills the window and
  // leaves nothing beside it to click.
  options.barrierDismissible = wide;
  Task<OverlayHost::Result> shown = host->showDialog(map, options);
  if (!wide) {
    // The whole window: the host centres dialogs within margins.
    map->set_halign(Gtk::ALIGN_FILL);
    map->set_valign(Gtk::ALIGN_FILL);
    map->set_margin_start(0);
    map->set_margin_end(0);
    map->set_margin_top(0);
    map->set_margin_bottom(0);
  }
  map->show_all();
  // The caller's coroutine goes on only after the dialog has closed.
  co_await std::move(shown);
}

void CourierRouteMap::closeMap() {
  // The timer is stopped before the host closes the dialog, so no further refresh starts for a
  // closing screen.
  refresh_.cancel();
  if (OverlayHost* host = OverlayHost::of(*this)) {
    host->close(*this);
  }
}

// Checked after every wait, before the loaded data is stored. The screen can be destroyed, or
// still exist but no longer be open; in the second case the timer is stopped as well.
bool CourierRouteMap::stillOpen(const AliveToken::Guard& guard) {
  if (!guard.alive()) {
    return false;
  }
  if (!courierScreenOpen(*this)) {
    refresh_.cancel();
    return false;
  }
  return true;
}

Task<void> CourierRouteMap::runLoad(CourierRouteMap* self, AliveToken::Guard guard) {
  std::shared_ptr<CourierAppService> service = self->container_.read(courierAppServiceProvider);
  const std::string routeId = self->route_.id;
  // The three start together; each failure is nothing.
  Task<std::optional<std::optional<std::vector<RouteShapePoint>>>> shape =
      courierMapQuietly(service->routeShape(routeId));
  Task<std::optional<std::vector<TrackPointView>>> track =
      courierMapQuietly(service->routeTrack(routeId));
  Task<std::optional<std::optional<CourierPositionFix>>> position =
      courierMapQuietly(service->position(routeId));
  // All three results are awaited before anything is stored, so the spinner stays until the
  // slowest one is in.
  std::optional<std::optional<std::vector<RouteShapePoint>>> shapeValue =
      co_await std::move(shape);
  std::optional<std::vector<TrackPointView>> trackValue = co_await std::move(track);
  std::optional<std::optional<CourierPositionFix>> positionValue = co_await std::move(position);
  if (!self->stillOpen(guard)) {
    co_return;
  }
  // A failed request and an answer without data both end as an empty field; the map is then drawn
  // without that part.
  self->shape_ = shapeValue ? std::move(*shapeValue) : std::nullopt;
  self->track_ = trackValue ? std::move(*trackValue) : std::vector<TrackPointView>{};
  self->position_ = positionValue ? *positionValue : std::nullopt;
  // Must be set before rebuild(), which would otherwise show the spinner again.
  self->loaded_ = true;
  std::shared_ptr<Scheduler> scheduler = self->container_.read(schedulerProvider);
  // The timer starts only after the first load, so a refresh cannot be overtaken by it. The
  // callback holds a plain pointer, so it tests the guard before starting a refresh.
  self->refresh_ = scheduler->every(kRefresh, [self, guard] {
    if (guard.alive()) {
      runRefresh(self, guard).detach();
    }
  });
  self->rebuild();
}

// Asks for the position alone; the shape and the track stay as first loaded.
Task<void> CourierRouteMap::runRefresh(CourierRouteMap* self, AliveToken::Guard guard) {
  std::shared_ptr<CourierAppService> service = self->container_.read(courierAppServiceProvider);
  std::optional<std::optional<CourierPositionFix>> fresh =
      co_await courierMapQuietly(service->position(self->route_.id));
  if (!self->stillOpen(guard)) {
    co_return;
  }
  // Nothing new keeps the last known position on screen.
  if (fresh && *fresh) {
    self->position_ = **fresh;
    self->rebuild();
  }
}

std::optional<std::string> CourierRouteMap::positionText() const {
  if (!positionLabel_.get_visible() || positionLabel_.get_text().empty()) {
    return std::nullopt;
  }
  return std::string(positionLabel_.get_text());
}

// False while loading, so the missing-location text cannot appear before the answers are in.
bool CourierRouteMap::showsNoLocation() const {
  return loaded_ && courierRouteMapPoints(route_, store_, position_).empty();
}

// Empty as long as no canvas exists, that is while the spinner or the missing-location text is
// shown.
std::optional<MapCamera> CourierRouteMap::camera() const {
  return canvas_ != nullptr ? canvas_->camera() : std::nullopt;
}

std::vector<CourierMapMarker> CourierRouteMap::markers() const {
  return canvas_ != nullptr ? canvas_->markers() : std::vector<CourierMapMarker>{};
}

void CourierRouteMap::rebuild() {
  if (position_) {
    positionLabel_.set_text("Posição às " +
                            DateTimeDisplayExtensions::localTime(position_->at,
                                                                 courierZone(container_)));
  } else {
    positionLabel_.set_text("");
  }
  open_.set_sensitive(position_.has_value());
  // The canvas reads the data when it draws, so an existing one only needs a redraw. Replacing it
  // on every refresh would also lose its record of the tiles already requested.
  if (canvas_ != nullptr && loaded_ && !showsNoLocation()) {
    canvas_->queue_draw();
    return;
  }
  for (Gtk::Widget* child : area_.get_children()) {
    discardWidgetLater(child);
  }
  // Cleared with the widgets it pointed into; only the last branch sets it again. A route without
  // any location gets its canvas this way once a refresh brings the courier's position.
  canvas_ = nullptr;
  if (!loaded_) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->start();
    spinner->set_size_request(32, 32);
    spinner->set_halign(Gtk::ALIGN_CENTER);
    spinner->set_valign(Gtk::ALIGN_CENTER);
    area_.pack_start(*spinner, true, true);
  } else if (showsNoLocation()) {
    Gtk::Label* none = boardLabel("Sem localização para mostrar no mapa", {"body-large"},
                                  "color: " + boardTheme(container_).outline + ";");
    none->set_name("route-map-no-location");
    none->set_halign(Gtk::ALIGN_CENTER);
    none->set_valign(Gtk::ALIGN_CENTER);
    area_.pack_start(*none, true, true);
  } else {
    const ThemeData& theme = boardTheme(container_);
    canvas_ = Gtk::make_managed<CourierMapCanvas>(
        *this, container_.read(courierTileProviderProvider), AppPalette::accent,
        courierMapColourOf(theme.outline, 0xFF737373), courierMapColourOf(theme.surface,
                                                                           AppPalette::white));
    canvas_->set_name("route-map-canvas");
    canvas_->set_hexpand(true);
    canvas_->set_vexpand(true);
    area_.pack_start(*canvas_, true, true);
  }
  area_.show_all();
}

// ---- The painted map ----

CourierMapCanvas::CourierMapCanvas(CourierRouteMap& map, std::shared_ptr<CourierTileSource> tiles,
                                   Argb primary, Argb outline, Argb surface)
    : map_(map), tiles_(std::move(tiles)), primary_(primary), outline_(outline), surface_(surface) {
  set_size_request(200, 160);
}

// Worked out anew on each call from the current points and the widget's current size, so the view
// follows a resized window and a moved courier.
std::optional<MapCamera> CourierMapCanvas::camera() const {
  return courierMapCamera(courierRouteMapPoints(map_.route_, map_.store_, map_.position_),
                          get_allocated_width(), get_allocated_height());
}

// Places the markers in widget pixels under the current camera. Their order is the painting order:
// the store first, then the stops, and the courier last, on top of the others.
std::vector<CourierMapMarker> CourierMapCanvas::markers() const {
  std::vector<CourierMapMarker> out;
  const std::optional<MapCamera> cam = camera();
  if (!cam) {
    return out;
  }
  const double w = get_allocated_width();
  const double h = get_allocated_height();
  if (map_.store_) {
    const auto [x, y] = courierMapProject(*cam, *map_.store_, w, h);
    out.push_back({"store-marker", x, y, primary_, ""});
  }
  for (const CourierRouteStop& stop : map_.route_.stops) {
    if (!stop.lat || !stop.lng) {
      continue;
    }
    const auto [x, y] = courierMapProject(*cam, MapPoint{*stop.lat, *stop.lng}, w, h);
    // A stop that is neither delivered nor failed takes the neutral outline colour.
    const Argb colour = stop.status == CourierStopStatus::delivered ? kMapDeliveredGreen
                        : stop.status == CourierStopStatus::failed  ? kMapFailedRed
                                                                    : outline_;
    // The number is the stop's own position, not a running count. If the second of three stops has
    // no coordinates, the markers read 1 and 3.
    const std::string number = std::to_string(stop.position);
    out.push_back({"stop-marker-" + number, x, y, colour, number});
  }
  if (map_.position_) {
    const auto [x, y] =
        courierMapProject(*cam, MapPoint{map_.position_->lat, map_.position_->lng}, w, h);
    out.push_back({"courier-marker", x, y, kMapCourierViolet, ""});
  }
  return out;
}

bool CourierMapCanvas::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double w = get_allocated_width();
  const double h = get_allocated_height();
  // Paired with a restore on both ways out, so the clip and the line settings do not leak into
  // later drawing.
  cr->save();
  if (!map_.fullScreen()) {
    // The dialog's rounded shape: its lower corners cut the map too.
    cr->begin_new_path();
    // Only the lower corners are rounded; the header lies above the map, so its upper edge stays
    // straight.
    cr->move_to(0, 0);
    cr->line_to(w, 0);
    cr->arc(w - kMapCornerRadius, h - kMapCornerRadius, kMapCornerRadius, 0, M_PI / 2);
    cr->arc(kMapCornerRadius, h - kMapCornerRadius, kMapCornerRadius, M_PI / 2, M_PI);
    cr->close_path();
    cr->clip();
  }
  courierMapSource(cr, kMapBackground);
  // Fills the clipped area first, and stays visible wherever a tile is missing.
  cr->paint();
  const std::optional<MapCamera> cam = camera();
  if (!cam) {
    cr->restore();
    return true;
  }
  drawTiles(cr, *cam, w, h);

  cr->set_line_join(Cairo::LINE_JOIN_ROUND);
  cr->set_line_cap(Cairo::LINE_CAP_ROUND);
  // A line needs at least two points; a shorter shape draws nothing.
  if (map_.shape_ && map_.shape_->size() > 1) {
    courierMapSource(cr, primary_);
    cr->set_line_width(4);
    bool first = true;
    for (const auto& [lat, lng] : *map_.shape_) {
      const auto [x, y] = courierMapProject(*cam, MapPoint{lat, lng}, w, h);
      first ? cr->move_to(x, y) : cr->line_to(x, y);
      first = false;
    }
    cr->stroke();
  }
  if (map_.track_.size() > 1) {
    courierMapSource(cr, outline_);
    cr->set_line_width(2);
    // Round caps would lengthen each dash by half the line width at both ends, here 1 pixel each,
    // and narrow the gaps from 6 to 4.
    cr->set_line_cap(Cairo::LINE_CAP_BUTT);
    // Dashes of 8 and gaps of 6, stretched so each segment starts and ends
    // on a dash.
    for (std::size_t i = 1; i < map_.track_.size(); ++i) {
      const auto [x0, y0] = courierMapProject(
          *cam, MapPoint{map_.track_[i - 1].lat, map_.track_[i - 1].lng}, w, h);
      const auto [x1, y1] =
          courierMapProject(*cam, MapPoint{map_.track_[i].lat, map_.track_[i].lng}, w, h);
      const double length = std::hypot(x1 - x0, y1 - y0);
      // Two equal track points give no line, and a scale of 0 would make an all-zero dash pattern,
      // which cairo treats as an error.
      if (length <= 0) {
        continue;
      }
      // A segment with n dashes has n - 1 gaps and so measures 14n - 6. For a length of 100, 106 /
      // 14 = 7.57 rounds to 8 dashes measuring 106, and the scale 100 / 106 = 0.94 makes them fit.
      // The minimum of 1 matters below a length of 1, where rounding gives 0 and the divisor would
      // be negative.
      const double dashes = std::max(1.0, std::round((length + 6.0) / 14.0));
      const double scale = length / (dashes * 14.0 - 6.0);
      cr->set_dash(std::vector<double>{8.0 * scale, 6.0 * scale}, 0);
      cr->move_to(x0, y0);
      cr->line_to(x1, y1);
      cr->stroke();
    }
    // The markers drawn next have outlines that must be solid.
    cr->unset_dash();
  }

  for (const CourierMapMarker& marker : markers()) {
    if (marker.key == "store-marker") {
      paintStorefront(cr, marker.x, marker.y, 28, primary_);
    } else if (marker.key == "courier-marker") {
      paintDisc(cr, marker.x, marker.y, 36, kMapCourierViolet);
      cr->save();
      // The icon is drawn on a 24-unit grid and shrunk to 20 pixels, so moving back by 10 centres
      // it on the disc.
      cr->translate(marker.x - 10, marker.y - 10);
      cr->scale(20.0 / 24.0, 20.0 / 24.0);
      TwoWheelerIcon::paint(cr, AppPalette::white);
      cr->restore();
    } else {
      paintDisc(cr, marker.x, marker.y, 30, marker.colour);
      courierMapSource(cr, AppPalette::white);
      cr->select_font_face("Sans", Cairo::FONT_SLANT_NORMAL, Cairo::FONT_WEIGHT_BOLD);
      cr->set_font_size(13);
      Cairo::TextExtents extents;
      cr->get_text_extents(marker.label, extents);
      // Centres the visible ink rather than the text's origin, which differ by the bearing. With a
      // width of 8 and a bearing of 1 the text starts at x - 5 and its ink runs from x - 4 to x +
      // 4.
      cr->move_to(marker.x - extents.width / 2 - extents.x_bearing,
                  marker.y - extents.height / 2 - extents.y_bearing);
      cr->show_text(marker.label);
      cr->begin_new_path();
    }
  }
  // Painted last, so no marker can cover the notice.
  drawAttribution(cr, w, h);
  cr->restore();
  return true;
}

void CourierMapCanvas::drawTiles(const Cairo::RefPtr<Cairo::Context>& cr, const MapCamera& camera,
                                 double width, double height) {
  if (!tiles_) {
    return;
  }
  // Tiles exist for whole zoom levels only, so the level below is used and enlarged. A zoom of
  // 14.5 takes level 14 with a scale of 1.41. Beyond 19 the tiles of level 19 are enlarged
  // further.
  const int z = std::clamp(static_cast<int>(std::floor(camera.zoom)), 0, 19);
  const double scale = std::exp2(camera.zoom - z);
  const double world = kMapTileSize * std::exp2(z);
  const double cx = mercatorX(camera.center.lng) * world;
  const double cy = mercatorY(camera.center.lat) * world;
  // left and top are in the level's own pixels, before scaling, so half the widget is divided by
  // the scale: 800 pixels at 1.41 cover about 283 on each side of the centre.
  const double left = cx - width / 2 / scale;
  const double top = cy - height / 2 / scale;
  const int count = 1 << z;
  // The range is limited to the tiles of this level, 0 to 3 for level 2, where count is 4. The map
  // does not repeat past the world's edge; the background shows there.
  const int firstX = std::max(0, static_cast<int>(std::floor(left / kMapTileSize)));
  const int lastX =
      std::min(count - 1, static_cast<int>(std::floor((cx + width / 2 / scale) / kMapTileSize)));
  const int firstY = std::max(0, static_cast<int>(std::floor(top / kMapTileSize)));
  const int lastY =
      std::min(count - 1, static_cast<int>(std::floor((cy + height / 2 / scale) / kMapTileSize)));
  for (int ty = firstY; ty <= lastY; ++ty) {
    for (int tx = firstX; tx <= lastX; ++tx) {
      const TileKey key{z, tx, ty};
      Cairo::RefPtr<Cairo::ImageSurface> tile = tiles_->cached(key);
      if (!tile) {
        // The insert succeeds only for a key not yet in the set, so the many draws during a
        // request do not start another one.
        if (asked_.insert(key).second) {
          fetchTile(this, alive_.guard(), tiles_, key).detach();
        }
        continue;
      }
      cr->save();
      cr->translate((tx * kMapTileSize - left) * scale, (ty * kMapTileSize - top) * scale);
      // Divides by the image's real size, so a tile delivered with twice the pixels still covers
      // the same square.
      cr->scale(scale * kMapTileSize / tile->get_width(), scale * kMapTileSize / tile->get_height());
      cr->set_source(tile, 0, 0);
      cr->paint();
      cr->restore();
    }
  }
}

// Holds its own shared pointer to the tile source, so the source outlives the canvas if that goes
// away during the request.
Task<void> CourierMapCanvas::fetchTile(CourierMapCanvas* self, AliveToken::Guard guard,
                                       std::shared_ptr<CourierTileSource> tiles, TileKey key) {
  Cairo::RefPtr<Cairo::ImageSurface> tile = co_await tiles->fetch(key);
  if (!guard.alive()) {
    co_return;
  }
  // Only a loaded tile asks for a new draw. A failure does not, so an unreachable server cannot
  // set off an endless round of draws and requests.
  if (tile) {
    self->queue_draw();
  } else {
    // Asked again on a later draw; a tile server that is down only leaves
    // the background.
    self->asked_.erase(key);
  }
}

void CourierMapCanvas::drawAttribution(const Cairo::RefPtr<Cairo::Context>& cr, double width,
                                       double height) {
  const std::string text = attribution();
  if (text.empty()) {
    return;
  }
  Glib::RefPtr<Pango::Layout> layout = create_pango_layout(text);
  Pango::FontDescription font("Sans 10");
  // Replaces the size in points with 10 pixels, so the notice does not grow with the screen's font
  // resolution.
  font.set_absolute_size(10 * PANGO_SCALE);
  layout->set_font_description(font);
  int textWidth = 0;
  int textHeight = 0;
  layout->get_pixel_size(textWidth, textHeight);
  const double padding = 4;
  // Text wider than 260 pixels is scaled down to that width: 520 gives a factor of 0.5 and a box
  // of 260 + 8 = 268. Shorter text keeps its size.
  const double shrink = textWidth > 260 ? 260.0 / textWidth : 1.0;
  const double boxW = textWidth * shrink + 2 * padding;
  const double boxH = textHeight * shrink + 2 * padding;
  // In the dialog the box moves 8 pixels to the left, half the corner radius, to keep clear of
  // most of the rounded corner.
  const double x = width - boxW - (map_.fullScreen() ? 0 : kMapCornerRadius / 2);
  const double y = height - boxH;
  courierMapSource(cr, surface_, 0.8);
  cr->rectangle(x, y, boxW, boxH);
  cr->fill();
  cr->save();
  // Moved before scaling, so the padding stays 4 pixels even when the text is shrunk.
  cr->translate(x + padding, y + padding);
  cr->scale(shrink, shrink);
  courierMapSource(cr, outline_);
  layout->show_in_cairo_context(cr);
  cr->restore();
}

}  // namespace pdv
