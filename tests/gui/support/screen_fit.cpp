#include "tests/gui/support/screen_fit.h"

#include <pango/pango.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "tests/support/gtk_children.h"
#include "tests/support/gtk_settle.h"
#include "tests/support/main_loop_pump.h"
#include "ui/widgets/padded_event_box.h"

namespace pdv::test {

namespace {

// A short description of a widget for failure messages: its type, its name
// and the first text found in it.
std::string describeForFit(GtkWidget* widget) {
  std::string text = G_OBJECT_TYPE_NAME(widget);
  const char* name = gtk_widget_get_name(widget);
  if (name != nullptr && *name != '\0' && std::string(name) != G_OBJECT_TYPE_NAME(widget)) {
    text += " #" + std::string(name);
  }
  std::string shown;
  std::vector<GtkWidget*> pending{widget};
  while (shown.empty() && !pending.empty()) {
    GtkWidget* current = pending.back();
    pending.pop_back();
    if (GTK_IS_LABEL(current)) {
      shown = gtk_label_get_text(GTK_LABEL(current));
    } else if (GTK_IS_CONTAINER(current)) {
      GList* children = gtk_container_get_children(GTK_CONTAINER(current));
      for (GList* it = g_list_last(children); it != nullptr; it = it->prev) {
        pending.push_back(GTK_WIDGET(it->data));
      }
      g_list_free(children);
    }
  }
  if (!shown.empty()) {
    text += " \"" + shown.substr(0, 40) + "\"";
  }
  // The nearest named ancestor says where it stands.
  for (GtkWidget* parent = gtk_widget_get_parent(widget); parent != nullptr;
       parent = gtk_widget_get_parent(parent)) {
    const char* parentName = gtk_widget_get_name(parent);
    if (parentName != nullptr && std::string(parentName) != G_OBJECT_TYPE_NAME(parent)) {
      text += " in #" + std::string(parentName);
      break;
    }
  }
  return text;
}

// The sizes around a fault: each ancestor's allocated and minimum width,
// nearest first.
std::string ancestryForFit(GtkWidget* widget) {
  std::string text;
  int depth = 0;
  for (GtkWidget* parent = gtk_widget_get_parent(widget); parent != nullptr && depth < 6;
       parent = gtk_widget_get_parent(parent), ++depth) {
    int minimum = 0;
    int natural = 0;
    gtk_widget_get_preferred_width(parent, &minimum, &natural);
    text += std::string(depth == 0 ? " [" : " < ") + G_OBJECT_TYPE_NAME(parent);
    const char* name = gtk_widget_get_name(parent);
    if (name != nullptr && std::string(name) != G_OBJECT_TYPE_NAME(parent)) {
      text += "#" + std::string(name);
    }
    text += " got " + std::to_string(gtk_widget_get_allocated_width(parent)) + " needs " +
            std::to_string(minimum);
  }
  return text.empty() ? text : text + "]";
}

void collectOverflow(GtkWidget* widget, GtkWidget* top, int windowWidth,
                     std::vector<std::string>& found) {
  if (!gtk_widget_get_mapped(widget)) {
    return;
  }
  GtkAllocation allocation;
  gtk_widget_get_allocation(widget, &allocation);
  int left = 0;
  int unused = 0;
  if (widget != top && allocation.width > 1 &&
      gtk_widget_translate_coordinates(widget, top, 0, 0, &left, &unused)) {
    const int right = left + allocation.width;
    if (left < 0 || right > windowWidth) {
      found.push_back(describeForFit(widget) + " spans x " + std::to_string(left) + ".." +
                      std::to_string(right) + " of a window " + std::to_string(windowWidth) +
                      " wide");
      // What lies inside is out too; one line per branch is enough.
      return;
    }
  }
  int minimum = 0;
  int natural = 0;
  gtk_widget_get_preferred_width(widget, &minimum, &natural);
  // The request counts the widget's margins; its allocation does not. A
  // container without a window of its own also leaves its border width out
  // of its allocation.
  minimum -= gtk_widget_get_margin_start(widget) + gtk_widget_get_margin_end(widget);
  if (GTK_IS_CONTAINER(widget) && !gtk_widget_get_has_window(widget)) {
    minimum -= 2 * static_cast<int>(gtk_container_get_border_width(GTK_CONTAINER(widget)));
  }
  if (widget != top && minimum > allocation.width) {
    found.push_back(describeForFit(widget) + " needs " + std::to_string(minimum) +
                    " wide and got " + std::to_string(allocation.width) + ancestryForFit(widget));
    return;
  }
  if (GTK_IS_SCROLLED_WINDOW(widget)) {
    GtkPolicyType horizontal = GTK_POLICY_NEVER;
    GtkPolicyType vertical = GTK_POLICY_NEVER;
    gtk_scrolled_window_get_policy(GTK_SCROLLED_WINDOW(widget), &horizontal, &vertical);
    if (horizontal == GTK_POLICY_AUTOMATIC || horizontal == GTK_POLICY_ALWAYS) {
      return;
    }
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(widget));
    if (child != nullptr && gtk_widget_get_visible(child)) {
      int childMinimum = 0;
      int childNatural = 0;
      gtk_widget_get_preferred_width(child, &childMinimum, &childNatural);
      if (childMinimum > allocation.width) {
        found.push_back(describeForFit(child) + " needs " + std::to_string(childMinimum) +
                        " wide inside a scrolled area " + std::to_string(allocation.width) +
                        " wide that does not scroll sideways");
        return;
      }
    }
  }
  for (GtkWidget* child : test::allChildrenOf(widget)) {
    collectOverflow(child, top, windowWidth, found);
  }
}

}  // namespace

namespace {

// What makes `widget` need its minimum width: from it down to a leaf, at
// each level the visible child that needs the most, with the minimums.
std::string widestMinimumChain(GtkWidget* widget) {
  std::string text;
  for (int depth = 0; widget != nullptr && depth < 40; ++depth) {
    int minimum = 0;
    int natural = 0;
    gtk_widget_get_preferred_width(widget, &minimum, &natural);
    text += std::string(depth == 0 ? "" : " > ") + G_OBJECT_TYPE_NAME(widget);
    const char* name = gtk_widget_get_name(widget);
    if (name != nullptr && std::string(name) != G_OBJECT_TYPE_NAME(widget)) {
      text += "#" + std::string(name);
    }
    if (GTK_IS_LABEL(widget)) {
      text += " \"" + std::string(gtk_label_get_text(GTK_LABEL(widget))).substr(0, 30) + "\"";
    }
    text += " " + std::to_string(minimum);
    GtkWidget* widest = nullptr;
    int widestMinimum = 0;
    if (GTK_IS_CONTAINER(widget)) {
      GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
      for (GList* it = children; it != nullptr; it = it->next) {
        auto* child = GTK_WIDGET(it->data);
        if (!gtk_widget_get_visible(child)) {
          continue;
        }
        int childMinimum = 0;
        int childNatural = 0;
        gtk_widget_get_preferred_width(child, &childMinimum, &childNatural);
        if (childMinimum > widestMinimum) {
          widest = child;
          widestMinimum = childMinimum;
        }
      }
      g_list_free(children);
    }
    widget = widest;
  }
  return text;
}

}  // namespace

std::vector<std::string> horizontalOverflow(Gtk::Window& window, int width) {
  std::vector<std::string> found;
  if (window.get_allocated_width() != width) {
    found.push_back("the window is " + std::to_string(window.get_allocated_width()) +
                    " wide instead of " + std::to_string(width) + ", needed by " +
                    widestMinimumChain(GTK_WIDGET(window.gobj())));
  }
  GtkWidget* top = GTK_WIDGET(window.gobj());
  collectOverflow(top, top, width, found);
  return found;
}

namespace {

// Runs `visit` on every mapped widget under `root`, the containers'
// internal children included.
template <class Visit>
void forEachMappedWidget(Gtk::Widget& root, Visit visit) {
  std::vector<GtkWidget*> pending{GTK_WIDGET(root.gobj())};
  while (!pending.empty()) {
    GtkWidget* widget = pending.back();
    pending.pop_back();
    if (!gtk_widget_get_mapped(widget)) {
      continue;
    }
    visit(widget);
    const std::vector<GtkWidget*> children = test::allChildrenOf(widget);
    pending.insert(pending.end(), children.begin(), children.end());
  }
}

template <class Visit>
void forEachMappedLabel(Gtk::Widget& root, Visit visit) {
  forEachMappedWidget(root, [&visit](GtkWidget* widget) {
    if (GTK_IS_LABEL(widget)) {
      visit(GTK_LABEL(widget));
    }
  });
}

}  // namespace

std::vector<std::string> ignoredInsets(Gtk::Widget& root) {
  std::vector<std::string> found;
  forEachMappedWidget(root, [&found](GtkWidget* widget) {
    if (GTK_IS_EVENT_BOX(widget) &&
        g_object_get_data(G_OBJECT(widget), kPaddedEventBoxKey) == nullptr) {
      GtkStyleContext* style = gtk_widget_get_style_context(widget);
      const GtkStateFlags state = gtk_style_context_get_state(style);
      GtkBorder padding{};
      GtkBorder border{};
      gtk_style_context_get_padding(style, state, &padding);
      gtk_style_context_get_border(style, state, &border);
      const int sum = padding.left + padding.right + padding.top + padding.bottom + border.left +
                      border.right + border.top + border.bottom;
      if (sum > 0) {
        found.push_back("an event box does not make room for its padding and border: " +
                        describeForFit(widget));
      }
    }
    // A container draws its style's background inside its border width, so
    // a border width on a container with a background leaves its content on
    // the background's edge: the distance belongs in the style's padding.
    if (GTK_IS_CONTAINER(widget) && gtk_container_get_border_width(GTK_CONTAINER(widget)) > 0 &&
        !GTK_IS_WINDOW(widget)) {
      GtkStyleContext* style = gtk_widget_get_style_context(widget);
      GdkRGBA* background = nullptr;
      gtk_style_context_get(style, gtk_style_context_get_state(style), "background-color",
                            &background, nullptr);
      const bool painted = background != nullptr && background->alpha > 0;
      if (background != nullptr) {
        gdk_rgba_free(background);
      }
      if (painted) {
        found.push_back("a border width instead of padding around a background: " +
                        describeForFit(widget));
      }
    }
  });
  return found;
}

std::vector<std::string> ellipsizedLabels(Gtk::Widget& root) {
  std::vector<std::string> found;
  forEachMappedLabel(root, [&found](GtkLabel* label) {
    if (pango_layout_is_ellipsized(gtk_label_get_layout(label))) {
      found.emplace_back(gtk_label_get_text(label));
    }
  });
  return found;
}

std::vector<std::string> wordsBrokenInside(Gtk::Widget& root) {
  std::vector<std::string> found;
  forEachMappedLabel(root, [&found](GtkLabel* label) {
    PangoLayout* layout = gtk_label_get_layout(label);
    const char* text = pango_layout_get_text(layout);
    // A line that starts right after a letter, with no space or hyphen
    // between, begins inside a word.
    for (GSList* line = pango_layout_get_lines_readonly(layout); line != nullptr;
         line = line->next) {
      const int start = static_cast<PangoLayoutLine*>(line->data)->start_index;
      if (start == 0) {
        continue;
      }
      const char* before = g_utf8_find_prev_char(text, text + start);
      if (before != nullptr && g_unichar_isalnum(g_utf8_get_char(before)) &&
          g_unichar_isalnum(g_utf8_get_char(text + start))) {
        found.emplace_back(text);
        break;
      }
    }
  });
  return found;
}

std::vector<std::string> labelsCutByTheirBox(Gtk::Widget& root) {
  std::vector<std::string> found;
  GtkWidget* top = GTK_WIDGET(root.gobj());
  forEachMappedLabel(root, [&found, top](GtkLabel* label) {
    GtkWidget* widget = GTK_WIDGET(label);
    const int width = gtk_widget_get_allocated_width(widget);
    if (width <= 1 || *gtk_label_get_text(label) == '\0') {
      return;
    }
    // Up to the first area that scrolls sideways: what lies past its edge is
    // scrolled to, not cut.
    for (GtkWidget* box = gtk_widget_get_parent(widget); box != nullptr;
         box = gtk_widget_get_parent(box)) {
      if (GTK_IS_VIEWPORT(box) || GTK_IS_SCROLLED_WINDOW(box)) {
        return;
      }
      int left = 0;
      int unused = 0;
      if (!gtk_widget_translate_coordinates(widget, box, 0, 0, &left, &unused)) {
        return;
      }
      const int boxWidth = gtk_widget_get_allocated_width(box);
      if (left < 0 || left + width > boxWidth) {
        found.push_back(std::string("\"") + gtk_label_get_text(label) + "\" at x " +
                        std::to_string(left) + ".." + std::to_string(left + width) + " of " +
                        describeForFit(box) + ", " + std::to_string(boxWidth) + " wide");
        return;
      }
      if (box == top) {
        return;
      }
    }
  });
  return found;
}

void showBesideRail(Gtk::Window& window, const FitSize& size) {
  Gtk::Widget* content = window.get_child();
  if (content != nullptr && content->get_name() != "rail-row") {
    // The window's own reference would be the last one of a managed child.
    content->reference();
    window.remove();
    Gtk::Box* row = besideRail(*content);
    row->set_name("rail-row");
    window.add(*row);
    content->unreference();
  }
  // A window never gets smaller than its content needs: that is the size
  // to wait for, and the check then tells the difference. A page that
  // changes its arrangement at the size it got may then need less, as when
  // the operator drags the window's edge on: ask again until it holds.
  int width = 0;
  int height = 0;
  // The X server may settle on another size than the one asked for (a
  // height the content cannot shrink to at that width): its answer ends the
  // wait as well, once the window is laid out at it.
  std::optional<std::pair<int, int>> configured;
  sigc::connection answers = window.signal_configure_event().connect(
      [&configured](GdkEventConfigure* event) {
        configured = std::make_pair(event->width, event->height);
        return false;
      },
      false);
  for (int attempt = 0; attempt < 4; ++attempt) {
    configured.reset();
    window.resize(size.width, size.height);
    int minimumWidth = 0;
    int naturalWidth = 0;
    window.get_preferred_width(minimumWidth, naturalWidth);
    const int wantedWidth = std::max(size.width, minimumWidth);
    int minimumHeight = 0;
    int naturalHeight = 0;
    window.get_preferred_height_for_width(wantedWidth, minimumHeight, naturalHeight);
    const int wantedHeight = std::max(size.height, minimumHeight);
    if (wantedWidth == width && wantedHeight == height) {
      break;
    }
    width = wantedWidth;
    height = wantedHeight;
    pumpUntil([&] {
      const std::pair<int, int> laidOut(window.get_allocated_width(),
                                        window.get_allocated_height());
      return laidOut == std::make_pair(width, height) || configured == laidOut;
    });
    settleGtk(GTK_WIDGET(window.gobj()));
  }
  answers.disconnect();
}

}  // namespace pdv::test
