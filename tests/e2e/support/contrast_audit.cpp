#include "tests/e2e/support/contrast_audit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <unordered_map>

#include "tests/support/build_paths.h"

namespace pdv::test {

namespace {

// The light patch threshold: white and the light greys of the light theme
// (0xFFE5E5E5 is 0.78) lie above it; every colour the palette gives a
// meaning to lies below it.
constexpr double kLightPatch = 0.7;
constexpr double kReadable = 3.0;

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

void collect(GtkWidget* widget, GtkWidget* top, std::vector<Found>& found) {
  if (!gtk_widget_get_mapped(widget) || !gtk_widget_get_child_visible(widget) ||
      opacityOf(widget) < 0.3) {
    return;
  }
  const Rect clip = clipOf(widget, top);
  if (GTK_IS_LABEL(widget)) {
    const char* text = gtk_label_get_text(GTK_LABEL(widget));
    if (text != nullptr && *text != '\0') {
      PangoLayout* layout = gtk_label_get_layout(GTK_LABEL(widget));
      PangoRectangle ink{};
      pango_layout_get_pixel_extents(layout, &ink, nullptr);
      int lx = 0;
      int ly = 0;
      gtk_label_get_layout_offsets(GTK_LABEL(widget), &lx, &ly);
      GtkAllocation allocation;
      gtk_widget_get_allocation(widget, &allocation);
      // The offsets are in the coordinates of the window the label draws on.
      const Rect local{lx - allocation.x + ink.x, ly - allocation.y + ink.y, ink.width,
                       ink.height};
      found.push_back({"label", text, inTop(widget, top, local), clip});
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
      GdkRectangle area{};
      gtk_entry_get_text_area(GTK_ENTRY(widget), &area);
      found.push_back({"entry", shown, inTop(widget, top, {area.x, area.y, area.width, area.height}),
                       clip});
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
  } else if (GTK_IS_IMAGE(widget) && gtk_image_get_storage_type(GTK_IMAGE(widget)) == GTK_IMAGE_ICON_NAME) {
    const char* name = nullptr;
    gtk_image_get_icon_name(GTK_IMAGE(widget), &name, nullptr);
    if (name != nullptr && std::string_view(name).ends_with("-symbolic")) {
      found.push_back({"icon", name, allocationInTop(widget, top), clip});
    }
  }
  if (GTK_IS_CONTAINER(widget)) {
    struct Walk {
      GtkWidget* top;
      std::vector<Found>* found;
    } walk{top, &found};
    gtk_container_forall(
        GTK_CONTAINER(widget),
        [](GtkWidget* child, gpointer data) {
          auto* w = static_cast<Walk*>(data);
          collect(child, w->top, *w->found);
        },
        &walk);
  }
}

// Background: the commonest colour of the ring 1 to 3 pixels outside
// `rect`; colour: the pixel inside that stands out most from it.
bool measure(const Image& image, const Found& item, ShownElement& out) {
  const Rect bounds{0, 0, image.width, image.height};
  const Rect clip = item.clip.intersect(bounds);
  const Rect inside = item.rect.intersect(clip);
  if (inside.width < 2 || inside.height < 2) {
    return false;
  }
  const Rect ring = Rect{item.rect.x - 3, item.rect.y - 3, item.rect.width + 6,
                         item.rect.height + 6}
                        .intersect(clip);
  std::unordered_map<std::uint32_t, int> counts;
  for (int y = ring.y; y < ring.y + ring.height; ++y) {
    for (int x = ring.x; x < ring.x + ring.width; ++x) {
      const bool within = x >= item.rect.x && x < item.rect.x + item.rect.width &&
                          y >= item.rect.y && y < item.rect.y + item.rect.height;
      if (!within) {
        ++counts[image.at(x, y)];
      }
    }
  }
  if (counts.empty()) {
    return false;
  }
  const std::uint32_t background =
      std::max_element(counts.begin(), counts.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; })
          ->first;
  const double backgroundLuminance = luminanceOf(background);
  double best = 1;
  std::uint32_t foreground = background;
  for (int y = inside.y; y < inside.y + inside.height; ++y) {
    for (int x = inside.x; x < inside.x + inside.width; ++x) {
      const std::uint32_t pixel = image.at(x, y);
      const double ratio = contrastRatio(luminanceOf(pixel), backgroundLuminance);
      if (ratio > best) {
        best = ratio;
        foreground = pixel;
      }
    }
  }
  out.contrast = best;
  out.backgroundLuminance = backgroundLuminance;
  out.foreground = cssOf(foreground);
  out.background = cssOf(background);
  out.x = item.rect.x;
  out.y = item.rect.y;
  out.width = item.rect.width;
  out.height = item.rect.height;
  return true;
}

std::string describe(const ShownElement& e) {
  std::ostringstream text;
  text.precision(3);
  text << e.key << " at " << e.x << "," << e.y << " " << e.width << "x" << e.height << ": "
       << e.foreground << " on " << e.background << " (" << e.contrast << ":1)";
  return text.str();
}

}  // namespace

double relativeLuminance(int r, int g, int b) {
  return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

double contrastRatio(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

ContrastShot measureContrast(Gtk::Widget& root, const std::string& name) {
  ContrastShot shot;
  GtkWidget* top = gtk_widget_get_toplevel(root.gobj());
  // A change still waiting for the next frame's layout (a toast sliding in,
  // a label that just changed) would leave the drawing empty: lay the window
  // out first, as the frame clock does before it paints.
  if (GTK_IS_CONTAINER(top)) {
    gtk_container_check_resize(GTK_CONTAINER(top));
  }
  const int width = gtk_widget_get_allocated_width(top);
  const int height = gtk_widget_get_allocated_height(top);
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, width, height);
  {
    auto cr = Cairo::Context::create(surface);
    gtk_widget_draw(top, cr->cobj());
  }
  surface->flush();
  const auto dir = binaryDir() / "artifacts";
  std::filesystem::create_directories(dir);
  shot.image = dir / (name + ".png");
  surface->write_to_png(shot.image.string());

  std::vector<Found> found;
  collect(root.gobj(), top, found);
  const Image image{surface->get_data(), surface->get_stride(), width, height};
  std::map<std::string, int> seen;
  for (const Found& item : found) {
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
    if (inDark.contrast < kReadable && inLight.contrast >= kReadable) {
      faults.push_back("unreadable in the dark theme: " + describe(inDark) + "; light theme " +
                       describe(inLight));
    } else if (inDark.backgroundLuminance > kLightPatch &&
               inLight.backgroundLuminance > kLightPatch) {
      faults.push_back("a light patch in the dark theme: " + describe(inDark));
    }
  }
  return faults;
}

}  // namespace pdv::test
