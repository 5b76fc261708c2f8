#include "tests/e2e/support/contrast_audit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <unordered_map>

#include "pdv/widgets/auth/auth_brand_panel.h"
#include "tests/support/build_paths.h"
#include "tests/support/gtk_children.h"

namespace pdv::test {

namespace {

// The light patch threshold: white and the light greys of the light theme
// (0xFFE5E5E5 is 0.78) lie above it; every colour the palette gives a
// meaning to lies below it.
constexpr double kLightPatch = 0.7;
constexpr double kReadable = 3.0;
// How far apart two backgrounds of one element may lie in luminance before
// the surface counts as another one; the light theme's surfaces differ by
// less (white to 0xFFE5E5E5 is 0.22), a surface left dark by far more.
constexpr double kOtherSurface = 0.25;
// A fifth of the contrast lost after the trip back is a colour that did not
// come back; the same text drawn twice differs by far less.
constexpr double kLostInk = 0.8;
// More than one element in this many gone after the trip back is a screen
// that did not come back whole.
constexpr std::size_t kMissingShare = 5;
// Ring around an element the background is read from, in pixels.
constexpr int kRing = 3;
// A pixel belongs to the ink when one of its channels lies this far from
// the background's: anti-aliased edges are ink, the small steps of a
// gradient or a blurred backdrop are not.
constexpr int kInkStep = 24;
// Less ink than this is no text: a speck, or nothing at all.
constexpr int kMinInkPixels = 6;
constexpr int kMinInkShare = 100;  // one pixel in a hundred of the area

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  Rect intersect(const Rect& o) const {
    const int left = std::max(x, o.x);
    const int top = std::max(y, o.y);
    const int right = std::min(x + width, o.x + o.width);
    const int bottom = std::min(y + height, o.y + o.height);
    return {left, top, right - left, bottom - top};
  }
  Rect widened(int by) const { return {x - by, y - by, width + 2 * by, height + 2 * by}; }
  bool contains(int px, int py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
};

struct Image {
  const unsigned char* data = nullptr;
  int stride = 0;
  int width = 0;
  int height = 0;
  std::uint32_t at(int x, int y) const {
    return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4) & 0xFFFFFFu;
  }
};

double channel(int value) {
  const double c = value / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminanceOf(std::uint32_t rgb) {
  return relativeLuminance(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                           static_cast<int>(rgb & 0xFF));
}

int channelDistance(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift : {0, 8, 16}) {
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                   static_cast<int>((b >> shift) & 0xFF)));
  }
  return most;
}

std::string cssOf(std::uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", rgb);
  return text;
}

// `widget`'s rectangle (x, y, width, height of its own coordinates) in the
// toplevel's coordinates.
Rect inTop(GtkWidget* widget, GtkWidget* top, Rect local) {
  int x = 0;
  int y = 0;
  if (!gtk_widget_translate_coordinates(widget, top, local.x, local.y, &x, &y)) {
    return {};
  }
  return {x, y, local.width, local.height};
}

Rect allocationInTop(GtkWidget* widget, GtkWidget* top) {
  return inTop(widget, top,
               {0, 0, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget)});
}

// What of the toplevel the ancestors of `widget` leave visible.
Rect clipOf(GtkWidget* widget, GtkWidget* top) {
  Rect clip{0, 0, gtk_widget_get_allocated_width(top), gtk_widget_get_allocated_height(top)};
  for (GtkWidget* up = gtk_widget_get_parent(widget); up != nullptr && up != top;
       up = gtk_widget_get_parent(up)) {
    clip = clip.intersect(allocationInTop(up, top));
  }
  return clip;
}

double opacityOf(GtkWidget* widget) {
  double opacity = 1;
  for (GtkWidget* up = widget; up != nullptr; up = gtk_widget_get_parent(up)) {
    opacity *= gtk_widget_get_opacity(up);
  }
  return opacity;
}

struct Found {
  std::string kind;
  std::string text;
  Rect rect;  // in the toplevel
  Rect clip;
};

// The ink rectangle of `layout` drawn at (x, y) of the window `widget`
// draws on, in the toplevel's coordinates.
Rect layoutInTop(GtkWidget* widget, GtkWidget* top, PangoLayout* layout, int x, int y) {
  PangoRectangle ink{};
  pango_layout_get_pixel_extents(layout, &ink, nullptr);
  GtkAllocation allocation;
  gtk_widget_get_allocation(widget, &allocation);
  // The offsets are in the coordinates of the window the widget draws on.
  return inTop(widget, top,
               {x - allocation.x + ink.x, y - allocation.y + ink.y, ink.width, ink.height});
}

// The brand's wordmark: an image, but lettering that must read.
bool isWordmark(GtkWidget* widget) {
  GtkWidget* parent = gtk_widget_get_parent(widget);
  auto* brand = parent != nullptr ? dynamic_cast<BrandWordmark*>(Glib::wrap(parent)) : nullptr;
  return brand != nullptr && GTK_WIDGET(brand->wordmark().gobj()) == widget;
}

void collect(GtkWidget* widget, GtkWidget* top, std::vector<Found>& found) {
  if (!gtk_widget_get_mapped(widget) || !gtk_widget_get_child_visible(widget) ||
      opacityOf(widget) < 0.3) {
    return;
  }
  const Rect clip = clipOf(widget, top);
  if (GTK_IS_LABEL(widget)) {
    const char* text = gtk_label_get_text(GTK_LABEL(widget));
    if (text != nullptr && *text != '\0') {
      int x = 0;
      int y = 0;
      gtk_label_get_layout_offsets(GTK_LABEL(widget), &x, &y);
      found.push_back(
          {"label", text, layoutInTop(widget, top, gtk_label_get_layout(GTK_LABEL(widget)), x, y),
           clip});
    }
  } else if (GTK_IS_ENTRY(widget)) {
    const char* text = gtk_entry_get_text(GTK_ENTRY(widget));
    const char* hint = gtk_entry_get_placeholder_text(GTK_ENTRY(widget));
    const bool empty = text == nullptr || *text == '\0';
    std::string shown = !empty ? text : (hint != nullptr ? hint : "");
    // GTK hides the hint of a field that has the focus: an empty focused
    // field shows only its blinking caret, which is drawn in one shot and
    // not in the next.
    if (empty && gtk_widget_has_focus(widget)) {
      shown.clear();
    }
    if (!shown.empty()) {
      // The layout holds what the field draws, its hint included; its ink
      // is where the glyphs are, not the whole text area.
      GdkRectangle area{};
      gtk_entry_get_text_area(GTK_ENTRY(widget), &area);
      int x = 0;
      int y = 0;
      gtk_entry_get_layout_offsets(GTK_ENTRY(widget), &x, &y);
      PangoLayout* layout = gtk_entry_get_layout(GTK_ENTRY(widget));
      Rect glyphs = layoutInTop(widget, top, layout, x, y);
      const Rect textArea = inTop(widget, top, {area.x, area.y, area.width, area.height});
      glyphs = glyphs.intersect(textArea);
      found.push_back({"entry", shown, glyphs.empty() ? textArea : glyphs, clip});
    }
  } else if (GTK_IS_CELL_VIEW(widget)) {
    std::string shown;
    for (GtkWidget* up = gtk_widget_get_parent(widget); up != nullptr && shown.empty();
         up = gtk_widget_get_parent(up)) {
      if (GTK_IS_COMBO_BOX_TEXT(up)) {
        if (gchar* active = gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(up))) {
          shown = active;
          g_free(active);
        }
      }
    }
    found.push_back({"drop-down", shown, allocationInTop(widget, top), clip});
  } else if (isWordmark(widget)) {
    found.push_back({"wordmark", "", allocationInTop(widget, top), clip});
  } else if (GTK_IS_IMAGE(widget) &&
             gtk_image_get_storage_type(GTK_IMAGE(widget)) == GTK_IMAGE_ICON_NAME) {
    const char* name = nullptr;
    gtk_image_get_icon_name(GTK_IMAGE(widget), &name, nullptr);
    if (name != nullptr && std::string_view(name).ends_with("-symbolic")) {
      found.push_back({"icon", name, allocationInTop(widget, top), clip});
    }
  }
  for (GtkWidget* child : allChildrenOf(widget)) {
    collect(child, top, found);
  }
}

std::vector<Found> collectUnder(Gtk::Widget& root) {
  std::vector<Found> found;
  collect(root.gobj(), gtk_widget_get_toplevel(root.gobj()), found);
  return found;
}

struct InkPixel {
  double contrast;
  std::uint32_t rgb;
};

struct Reading {
  double contrast = 1;
  double strongest = 1;
  std::uint32_t ink = 0;
  std::uint32_t background = 0;
  double backgroundLuminance = 0;
  int inkPixels = 0;
};

// Background: the commonest colour of `ring` outside `inside`; ink: the
// pixels of `inside` that stand apart from it, read as a body.
std::optional<Reading> readInk(const Image& image, const Rect& inside, const Rect& ring,
                               bool lettering = false) {
  std::unordered_map<std::uint32_t, int> counts;
  for (int y = ring.y; y < ring.y + ring.height; ++y) {
    for (int x = ring.x; x < ring.x + ring.width; ++x) {
      if (!inside.contains(x, y)) {
        ++counts[image.at(x, y)];
      }
    }
  }
  if (counts.empty()) {
    return std::nullopt;
  }
  Reading read;
  read.background =
      std::max_element(counts.begin(), counts.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; })
          ->first;
  read.ink = read.background;
  read.backgroundLuminance = luminanceOf(read.background);
  std::vector<InkPixel> ink;
  for (int y = inside.y; y < inside.y + inside.height; ++y) {
    for (int x = inside.x; x < inside.x + inside.width; ++x) {
      const std::uint32_t pixel = image.at(x, y);
      if (channelDistance(pixel, read.background) >= kInkStep) {
        ink.push_back({contrastRatio(luminanceOf(pixel), read.backgroundLuminance), pixel});
      }
    }
  }
  read.inkPixels = static_cast<int>(ink.size());
  for (const InkPixel& pixel : ink) {
    read.strongest = std::max(read.strongest, pixel.contrast);
  }
  const int area = inside.width * inside.height;
  const auto enough = static_cast<std::size_t>(std::max(kMinInkPixels, area / kMinInkShare));
  if (ink.size() >= enough && lettering) {
    // Lettering drawn in more than one colour (the wordmark's name and its
    // accent) reads as its larger part: the median of its ink.
    const auto middle = ink.begin() + static_cast<std::ptrdiff_t>(ink.size() / 2);
    std::nth_element(ink.begin(), middle, ink.end(),
                     [](const InkPixel& a, const InkPixel& b) { return a.contrast < b.contrast; });
    read.ink = middle->rgb;
    read.contrast = middle->contrast;
  } else if (ink.size() >= enough) {
    // The stronger half of the ink: the strokes' cores and their nearest
    // edges, without the faint fringe that outnumbers them in small text.
    const auto middle = ink.begin() + static_cast<std::ptrdiff_t>(ink.size() / 2);
    std::nth_element(ink.begin(), middle, ink.end(),
                     [](const InkPixel& a, const InkPixel& b) { return a.contrast < b.contrast; });
    std::unordered_map<std::uint32_t, int> inkCounts;
    for (auto pixel = middle; pixel != ink.end(); ++pixel) {
      ++inkCounts[pixel->rgb];
    }
    // The text's own colour is what every fully covered pixel of its
    // strokes shows: among the colours common in that half (half as common
    // as the commonest or more; a short text's strokes may fall across
    // pixel edges more often than on them), the one farthest from the
    // background. A speck or a caret of another colour is outnumbered.
    int most = 0;
    for (const auto& [rgb, count] : inkCounts) {
      most = std::max(most, count);
    }
    std::uint32_t dominant = middle->rgb;
    double strongest = 0;
    for (const auto& [rgb, count] : inkCounts) {
      const double contrast = contrastRatio(luminanceOf(rgb), read.backgroundLuminance);
      if (2 * count >= most && (contrast > strongest || (contrast == strongest && rgb < dominant))) {
        strongest = contrast;
        dominant = rgb;
      }
    }
    read.ink = dominant;
    read.contrast = contrastRatio(luminanceOf(dominant), read.backgroundLuminance);
  }
  return read;
}

void fill(ShownElement& out, const Reading& read, const Rect& rect) {
  out.contrast = read.contrast;
  out.strongestPixel = read.strongest;
  out.backgroundLuminance = read.backgroundLuminance;
  out.foreground = cssOf(read.ink);
  out.background = cssOf(read.background);
  out.inkPixels = read.inkPixels;
  out.x = rect.x;
  out.y = rect.y;
  out.width = rect.width;
  out.height = rect.height;
}

bool measure(const Image& image, const Found& item, ShownElement& out) {
  const Rect bounds{0, 0, image.width, image.height};
  const Rect clip = item.clip.intersect(bounds);
  const Rect inside = item.rect.intersect(clip);
  if (inside.width < 2 || inside.height < 2) {
    return false;
  }
  const auto read =
      readInk(image, inside, item.rect.widened(kRing).intersect(clip), item.kind == "wordmark");
  if (!read) {
    return false;
  }
  fill(out, *read, item.rect);
  return true;
}

std::string describe(const ShownElement& e) {
  std::ostringstream text;
  text.precision(3);
  text << e.key << " at " << e.x << "," << e.y << " " << e.width << "x" << e.height << ": "
       << e.foreground << " on " << e.background << " (" << e.contrast << ":1, " << e.inkPixels
       << " ink pixels)";
  return text.str();
}

}  // namespace

double relativeLuminance(int r, int g, int b) {
  return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

double contrastRatio(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::vector<Gdk::Rectangle> measuredAreas(Gtk::Widget& root) {
  std::vector<Gdk::Rectangle> areas;
  for (const Found& item : collectUnder(root)) {
    const Rect area = item.rect.widened(kRing).intersect(item.clip);
    if (!area.empty()) {
      areas.emplace_back(area.x, area.y, area.width, area.height);
    }
  }
  return areas;
}

Cairo::RefPtr<Cairo::ImageSurface> drawToplevelOf(Gtk::Widget& root) {
  GtkWidget* top = gtk_widget_get_toplevel(root.gobj());
  // A change still waiting for the next frame's layout (a label that just
  // changed) would leave the drawing empty: lay the window out first, as
  // the frame clock does before it paints.
  if (GTK_IS_CONTAINER(top)) {
    gtk_container_check_resize(GTK_CONTAINER(top));
  }
  auto surface =
      Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, gtk_widget_get_allocated_width(top),
                                  gtk_widget_get_allocated_height(top));
  {
    auto cr = Cairo::Context::create(surface);
    gtk_widget_draw(top, cr->cobj());
  }
  surface->flush();
  return surface;
}

ShownElement measureArea(const Cairo::RefPtr<Cairo::ImageSurface>& drawing,
                         const Gdk::Rectangle& glyphs) {
  drawing->flush();
  const Image image{drawing->get_data(), drawing->get_stride(), drawing->get_width(),
                    drawing->get_height()};
  const Rect bounds{0, 0, image.width, image.height};
  const Rect rect{glyphs.get_x(), glyphs.get_y(), glyphs.get_width(), glyphs.get_height()};
  ShownElement element;
  element.key = "area";
  if (const auto read = readInk(image, rect.intersect(bounds), rect.widened(kRing).intersect(bounds))) {
    fill(element, *read, rect);
  }
  return element;
}

ContrastShot measureContrast(Gtk::Widget& root, const std::string& name) {
  ContrastShot shot;
  const auto surface = drawToplevelOf(root);
  const auto dir = binaryDir() / "artifacts";
  std::filesystem::create_directories(dir);
  shot.image = dir / (name + ".png");
  surface->write_to_png(shot.image.string());

  const Image image{surface->get_data(), surface->get_stride(), surface->get_width(),
                    surface->get_height()};
  std::map<std::string, int> seen;
  for (const Found& item : collectUnder(root)) {
    ShownElement element;
    if (!measure(image, item, element)) {
      continue;
    }
    const std::string base = item.kind + "|" + item.text;
    element.key = base + "|" + std::to_string(seen[base]++);
    shot.elements.emplace(element.key, element);
  }
  return shot;
}

std::vector<std::string> darkThemeFaults(const ContrastShot& dark, const ContrastShot& light) {
  std::vector<std::string> faults;
  for (const auto& [key, inDark] : dark.elements) {
    const auto match = light.elements.find(key);
    if (match == light.elements.end()) {
      continue;
    }
    const ShownElement& inLight = match->second;
    // Lettering drawn in the background's own colour leaves only its other
    // colours as ink (the wordmark's accent): it reads, but half of it is
    // gone.
    const bool lettering = key.starts_with("wordmark|");
    if (lettering && inLight.contrast >= kReadable && 2 * inDark.inkPixels < inLight.inkPixels) {
      faults.push_back("lettering lost in the dark theme: " + describe(inDark) + "; light theme " +
                       describe(inLight));
    } else if (inDark.contrast < kReadable && inLight.contrast >= kReadable) {
      faults.push_back("unreadable in the dark theme: " + describe(inDark) + "; light theme " +
                       describe(inLight));
    } else if (inDark.backgroundLuminance > kLightPatch &&
               inLight.backgroundLuminance > kLightPatch) {
      faults.push_back("a light patch in the dark theme: " + describe(inDark));
    }
  }
  return faults;
}

std::vector<std::string> backToLightFaults(const ContrastShot& before, const ContrastShot& after) {
  std::vector<std::string> faults;
  std::vector<std::string> missing;
  for (const auto& [key, first] : before.elements) {
    const auto match = after.elements.find(key);
    if (match == after.elements.end()) {
      missing.push_back(key);
      continue;
    }
    const ShownElement& again = match->second;
    const std::string both = describe(again) + "; before the dark theme " + describe(first);
    if (first.contrast >= kReadable && again.contrast < kReadable) {
      faults.push_back("unreadable back in the light theme: " + both);
    } else if (std::abs(again.backgroundLuminance - first.backgroundLuminance) > kOtherSurface) {
      faults.push_back("another surface back in the light theme: " + both);
    } else if (first.contrast >= kReadable && again.contrast < first.contrast * kLostInk) {
      faults.push_back("fainter back in the light theme: " + both);
    }
  }
  // A text that tells the time may change between the drawings; a screen
  // that came back without a good part of what it showed did not come back.
  if (missing.size() * kMissingShare > before.elements.size()) {
    std::string list;
    for (std::size_t i = 0; i < missing.size() && i < 8; ++i) {
      list += (i > 0 ? ", " : "") + missing[i];
    }
    faults.push_back("not shown back in the light theme: " + std::to_string(missing.size()) +
                     " of " + std::to_string(before.elements.size()) + " elements (" + list + ")");
  }
  return faults;
}

}  // namespace pdv::test
