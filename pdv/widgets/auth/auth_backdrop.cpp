#include "pdv/widgets/auth/auth_backdrop.h"

#include <algorithm>
#include <cmath>
#include <future>

#include "pdv/exit/close_app.h"
#include "ui/theme/theme_controller.h"

namespace pdv {

namespace {

void setSource(cairo_pattern_t* gradient, double offset, Argb colour, double opacity) {
  cairo_pattern_add_color_stop_rgba(gradient, offset, ((colour >> 16) & 0xFF) / 255.0,
                                    ((colour >> 8) & 0xFF) / 255.0, (colour & 0xFF) / 255.0,
                                    opacity);
}

// The glow over a width × height area: centred at (0, 1.4) in alignment
// units (below the bottom edge), radius 1.2 shorter sides, so it rises from
// under the page. Plain cairo: it also runs on a worker, into an image.
void paintGlow(cairo_t* cr, double width, double height, bool dark) {
  const double cx = width / 2;
  const double cy = height / 2 + 1.4 * height / 2;
  const double radius = 1.2 * std::min(width, height);
  cairo_pattern_t* gradient = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
  if (dark) {
    setSource(gradient, 0, 0xFF7C3AED, 0.15);
    setSource(gradient, 1, 0xFF0A0A0F, 1);
    cairo_set_source_rgb(cr, 0x0A / 255.0, 0x0A / 255.0, 0x0F / 255.0);
  } else {
    setSource(gradient, 0, 0xFFA78BFA, 0.08);
    setSource(gradient, 1, 0xFFF8FAFC, 1);
    cairo_set_source_rgb(cr, 0xF8 / 255.0, 0xFA / 255.0, 0xFC / 255.0);
  }
  cairo_paint(cr);
  cairo_set_source(cr, gradient);
  cairo_paint(cr);
  cairo_pattern_destroy(gradient);
}

// The colours that carry meaning on the gate screens, and their shapes,
// kept inside the gate's frame so the signed-in screens' buttons keep theirs.
constexpr const char* kAuthCss =
    ".pdv-field-error, .pdv-auth-error, .pdv-sync-error { color: #F87171; }\n"
    ".pdv-auth-warning { color: #FBBF24; }\n"
    ".pdv-sync-done { color: #34D399; }\n"
    ".pdv-outline-text { color: #737373; }\n"
    ".pdv-auth-details { font-size: 11pt; color: #737373; }\n"
    ".pdv-accent-text { color: #8B5CF6; }\n"
    ".pdv-auth-backdrop button.pdv-filled.pdv-glow { box-shadow: 0 0 16px -2px rgba(139, 92, 246, "
    "0.30); }\n"
    ".pdv-auth-backdrop button.pdv-filled { border-radius: 8px; min-height: 40px; }\n"
    ".pdv-selected-card { border: 2px solid #8B5CF6; }\n"
    ".pdv-workspace-card { border-radius: 12px; padding: 12px; }\n"
    ".pdv-icon-tile { border-radius: 10px; background-color: rgba(139, 92, 246, 0.12); "
    "color: #8B5CF6; }\n"
    "progressbar.pdv-sync-bar trough { min-height: 6px; border-radius: 3px; }\n"
    "progressbar.pdv-sync-bar progress { min-height: 6px; border-radius: 3px; "
    "background-color: #8B5CF6; border-color: #8B5CF6; }\n";

// One sheet per container, for as long as the container lives: the gate's
// classes are also used by dialogs shown over other screens.
struct AuthStyleSheet {
  Glib::RefPtr<Gtk::CssProvider> provider = Gtk::CssProvider::create();
};

const Provider<std::shared_ptr<AuthStyleSheet>> authStyleSheetProvider{
    "authStyleSheetProvider", [](Ref& ref) {
      auto sheet = std::make_shared<AuthStyleSheet>();
      sheet->provider->load_from_data(kAuthCss);
      if (auto screen = Gdk::Screen::get_default()) {
        Gtk::StyleContext::add_provider_for_screen(screen, sheet->provider,
                                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 2);
      }
      ref.onDispose([provider = sheet->provider] {
        if (auto screen = Gdk::Screen::get_default()) {
          Gtk::StyleContext::remove_provider_for_screen(screen, provider);
        }
      });
      return sheet;
    }};

}  // namespace

// The radial gradient is the costliest thing the gate screens draw: about
// 20 ms of the X server's time for a 1280 × 800 window, on every full
// redraw (and under every animated widget on each of its frames). It is
// drawn once per size and theme into a surface of the window's own kind, and
// each frame copies from that. The first one is drawn on a worker as soon
// as the backdrop has its size, while the rest of the first frame is laid
// out, so the first frame only copies it too. The worker draws into the
// memory of an image the window's display can read directly (shared memory
// under X), made by the UI thread beforehand: the first frame on screen then
// needs no copy of the 4 MB picture into memory the server can read.
struct AuthBackdrop::Picture {
  int width = 0;
  int height = 0;
  int scale = 1;
  bool dark = false;
  // The worker's drawing, until the first frame takes it.
  std::future<cairo_surface_t*> drawing;
  // The drawing is already in an image of the window's display: the frames
  // use it as it is.
  bool forWindow = false;
  Cairo::RefPtr<Cairo::Surface> surface;

  bool fits(int w, int h, int s, bool d) const {
    return width == w && height == h && scale == s && dark == d;
  }

  ~Picture() {
    if (drawing.valid()) {
      cairo_surface_destroy(drawing.get());
    }
  }
};

AuthBackdrop::AuthBackdrop(ProviderContainer& container, bool confirmPendingOnClose)
    : container_(container),
      confirmPendingOnClose_(confirmPendingOnClose),
      controls_(container.read(windowManagerProvider),
                [this] { closeApp(container_, confirmPendingOnClose_).detach(); }) {
  get_style_context()->add_class("pdv-auth-backdrop");
  ensureAuthStyle(container_);
  backdrop_.signal_draw().connect(sigc::mem_fun(*this, &AuthBackdrop::drawBackdrop));
  backdrop_.signal_size_allocate().connect(sigc::mem_fun(*this, &AuthBackdrop::prepareBackdrop));
  add(backdrop_);

  titleBar_.set_size_request(-1, kTitleBarHeight);
  titleBar_.set_valign(Gtk::ALIGN_START);
  titleBar_.set_visible_window(false);
  titleBar_.add_events(Gdk::BUTTON_PRESS_MASK);
  titleBar_.signal_button_press_event().connect(sigc::mem_fun(*this, &AuthBackdrop::onTitlePress));
  titleRow_.set_margin_start(12);
  titleRow_.set_margin_end(8);
  titleRow_.pack_start(titleStart_, false, false);
  controls_.set_valign(Gtk::ALIGN_CENTER);
  titleEnd_.set_valign(Gtk::ALIGN_CENTER);
  titleRow_.pack_end(controls_, false, false);
  titleRow_.pack_end(titleEnd_, false, false);
  titleBar_.add(titleRow_);
  add_overlay(titleBar_);
}

AuthBackdrop::~AuthBackdrop() = default;

void ensureAuthStyle(ProviderContainer& container) {
  (void)container.read(authStyleSheetProvider);
}

void AuthBackdrop::setContent(Gtk::Widget& content) {
  content.set_margin_top(std::max(content.get_margin_top(), kTitleBarHeight));
  add_overlay(content);
  // The title bar stays above the content.
  reorder_overlay(titleBar_, -1);
  set_overlay_pass_through(content, false);
}

void AuthBackdrop::prepareBackdrop(Gtk::Allocation& allocation) {
  // Only the first size: later ones (a resize) are drawn when they are shown.
  if (picture_) {
    return;
  }
  picture_ = std::make_shared<Picture>();
  picture_->width = allocation.get_width();
  picture_->height = allocation.get_height();
  picture_->scale = std::max(1, backdrop_.get_scale_factor());
  picture_->dark = brightnessOf(container_.read(themeModeProvider)) == Brightness::dark;
  // Made here: the display's connection belongs to this thread. The worker
  // only writes the image's pixels, through an image of its own over them.
  cairo_surface_t* forWindow = nullptr;
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(backdrop_.gobj()));
  if (GdkWindow* window = gtk_widget_get_window(toplevel)) {
    forWindow = gdk_window_create_similar_image_surface(
        window, CAIRO_FORMAT_RGB24, std::max(1, picture_->width), std::max(1, picture_->height),
        picture_->scale);
    cairo_surface_flush(forWindow);
    if (cairo_surface_status(forWindow) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_data(forWindow) == nullptr ||
        cairo_image_surface_get_format(forWindow) != CAIRO_FORMAT_RGB24) {
      cairo_surface_destroy(forWindow);
      forWindow = nullptr;
    }
  }
  picture_->forWindow = forWindow != nullptr;
  unsigned char* pixels = forWindow != nullptr ? cairo_image_surface_get_data(forWindow) : nullptr;
  const int stride = forWindow != nullptr ? cairo_image_surface_get_stride(forWindow) : 0;
  picture_->drawing =
      std::async(std::launch::async, [width = picture_->width, height = picture_->height,
                                      scale = picture_->scale, dark = picture_->dark, forWindow,
                                      pixels, stride]() {
        const int pixelWidth = std::max(1, width * scale);
        const int pixelHeight = std::max(1, height * scale);
        cairo_surface_t* image =
            pixels != nullptr
                ? cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_RGB24, pixelWidth,
                                                      pixelHeight, stride)
                : cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixelWidth, pixelHeight);
        cairo_surface_set_device_scale(image, scale, scale);
        cairo_t* cr = cairo_create(image);
        paintGlow(cr, width, height, dark);
        cairo_destroy(cr);
        cairo_surface_flush(image);
        if (forWindow == nullptr) {
          return image;
        }
        cairo_surface_destroy(image);
        return forWindow;
      });
}

bool AuthBackdrop::drawBackdrop(const Cairo::RefPtr<Cairo::Context>& cr) {
  const int width = backdrop_.get_allocated_width();
  const int height = backdrop_.get_allocated_height();
  const int scale = std::max(1, backdrop_.get_scale_factor());
  const bool dark = brightnessOf(container_.read(themeModeProvider)) == Brightness::dark;
  if (!picture_ || !picture_->fits(width, height, scale, dark)) {
    picture_ = std::make_shared<Picture>();
    picture_->width = width;
    picture_->height = height;
    picture_->scale = scale;
    picture_->dark = dark;
  }
  Picture& picture = *picture_;
  if (!picture.surface && picture.drawing.valid() && picture.forWindow) {
    cairo_surface_t* image = picture.drawing.get();
    cairo_surface_mark_dirty(image);
    picture.surface = Cairo::RefPtr<Cairo::Surface>(new Cairo::Surface(image, true));
  }
  if (!picture.surface) {
    picture.surface = Cairo::Surface::create(cr->get_target(), Cairo::CONTENT_COLOR, width, height);
    cairo_t* target = cairo_create(picture.surface->cobj());
    if (picture.drawing.valid()) {
      cairo_surface_t* image = picture.drawing.get();
      cairo_set_source_surface(target, image, 0, 0);
      cairo_set_operator(target, CAIRO_OPERATOR_SOURCE);
      cairo_paint(target);
      cairo_surface_destroy(image);
    } else {
      paintGlow(target, width, height, dark);
    }
    cairo_destroy(target);
  }
  cr->set_source(picture.surface, 0, 0);
  cr->paint();
  return true;
}

bool AuthBackdrop::onTitlePress(GdkEventButton* event) {
  if (event->button != 1 || event->type != GDK_BUTTON_PRESS) {
    return false;
  }
  container_.read(windowManagerProvider)->startDragging().detach();
  return true;
}

}  // namespace pdv
