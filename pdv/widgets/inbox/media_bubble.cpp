/*
 * Shows a message's medium and drives its download, opening and playback. attach registers the
 * message id as on screen and starts or joins a fetch; detach releases the id and drops the audio
 * watch. The waiting is done in static coroutines that carry an alive guard and the id they began
 * with, and they touch the bubble after a wait only if it still lives and still shows that id.
 * Changes are shown by setting fields and calling render, which rebuilds the children from those
 * fields.
 */
#include "pdv/widgets/inbox/media_bubble.h"

#include <glibmm/markup.h>

#include <cmath>

#include "base/error_text.h"
#include "core/logging/logger.h"
#include "pdv/inbox/media_audio.h"
#include "pdv/inbox/media_cache.h"
#include "pdv/inbox/media_open.h"
#include "pdv/widgets/inbox/media_image_viewer.h"
#include "pdv/widgets/inbox/media_images.h"
#include "ui/theme/theme_controller.h"
#include "ui/theme/theme_mode.h"
#include "ui/widgets/accessible_name.h"

namespace pdv {

namespace fs = std::filesystem;

namespace {

constexpr int kPhotoBox = 240;
constexpr int kStickerBox = 140;
constexpr double kMediaCorner = 8.0;

std::shared_ptr<spdlog::logger> mediaBubbleLog() {
  return createLogger("InboxMediaBubble");
}

// A picture fitted into a box with rounded corners; with `playMark` a white
// play circle over its middle (a video's preview).
class RoundedMediaPicture : public Gtk::DrawingArea {
 public:
  // `picture` must not be null. The smaller ratio wins, so the whole picture fits: 1600 x 800 in a
  // 240 box scales by 0.15 to 240 x 120. Small pictures are enlarged, 60 x 60 becoming 240 x 240,
  // and a very thin one keeps at least one pixel.
  RoundedMediaPicture(std::shared_ptr<GdkPixbuf> picture, int maxWidth, int maxHeight,
                      bool playMark)
      : picture_(std::move(picture)), playMark_(playMark) {
    const int w = gdk_pixbuf_get_width(picture_.get());
    const int h = gdk_pixbuf_get_height(picture_.get());
    const double scale = std::min({1.0 * maxWidth / w, 1.0 * maxHeight / h});
    width_ = std::max(1, static_cast<int>(std::lround(w * scale)));
    height_ = std::max(1, static_cast<int>(std::lround(h * scale)));
    set_size_request(width_, height_);
    set_halign(Gtk::ALIGN_START);
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const double r = kMediaCorner;
    cr->begin_new_sub_path();
    cr->arc(width_ - r, r, r, -M_PI / 2, 0);
    cr->arc(width_ - r, height_ - r, r, 0, M_PI / 2);
    cr->arc(r, height_ - r, r, M_PI / 2, M_PI);
    cr->arc(r, r, r, M_PI, 3 * M_PI / 2);
    cr->close_path();
    // The clip is set before the save, so it outlives the restore, which undoes only the scaling;
    // the play mark is then drawn in widget pixels.
    cr->clip();
    cr->save();
    cr->scale(1.0 * width_ / gdk_pixbuf_get_width(picture_.get()),
              1.0 * height_ / gdk_pixbuf_get_height(picture_.get()));
    gdk_cairo_set_source_pixbuf(cr->cobj(), picture_.get(), 0, 0);
    // The filter belongs to the current source, so it can only be set once the pixbuf has become
    // that source.
    cairo_pattern_set_filter(cairo_get_source(cr->cobj()), CAIRO_FILTER_GOOD);
    cr->paint();
    cr->restore();
    if (playMark_) {
      // A 48-pixel white play circle.
      const double cx = width_ / 2.0;
      const double cy = height_ / 2.0;
      cr->set_source_rgba(1, 1, 1, 1);
      cr->set_line_width(3);
      cr->arc(cx, cy, 22, 0, 2 * M_PI);
      cr->stroke();
      // The triangle reaches 7 pixels left and 12 right, which puts its centre of mass at (-7 - 7
      // + 12) / 3, about -0.7, close to the circle's middle.
      cr->move_to(cx - 7, cy - 11);
      cr->line_to(cx + 12, cy);
      cr->line_to(cx - 7, cy + 11);
      cr->close_path();
      cr->fill();
    }
    return true;
  }

 private:
  std::shared_ptr<GdkPixbuf> picture_;
  bool playMark_;
  int width_ = 1;
  int height_ = 1;
};

Gtk::Image* mediaIcon(const char* name, int size) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(name, Gtk::ICON_SIZE_BUTTON);
  image->set_pixel_size(size);
  return image;
}

Gtk::Box* mediaLabelRow(const char* icon, const std::string& text, Argb color) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->pack_start(*mediaIcon(icon, 18), Gtk::PACK_SHRINK);
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup("<span foreground=\"" + argbToHex(color) + "\">" +
                    Glib::Markup::escape_text(text) + "</span>");
  row->pack_start(*label, Gtk::PACK_SHRINK);
  return row;
}

Gtk::Spinner* mediaSpinner(int size) {
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->set_size_request(size, size);
  spinner->set_halign(Gtk::ALIGN_START);
  spinner->start();
  return spinner;
}

}  // namespace

// shape_ is computed from message_, not from the moved-from parameter, which relies on message_
// being declared before it. The palette is read once and not watched.
MediaBubble::MediaBubble(ProviderContainer& container, InboxMessage message)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4),
      container_(container),
      message_(std::move(message)),
      shape_(mediaBubbleShape(message_.kind)),
      palette_(InboxPalette::forTheme(brightnessOf(container.read(themeModeProvider)) ==
                                      Brightness::dark)) {
  // Both must be in place before attach, which uses them at once.
  onScreen_ = container_.read(mediaOnScreenProvider);
  downloader_ = container_.read(mediaDownloaderProvider);
  attach();
}

MediaBubble::~MediaBubble() {
  detach();
}

// Only the file shape can be blocked, and there are two tests: the announced file name, known
// before any download, and the path of the fetched file. A document can therefore become blocked
// after its download.
bool MediaBubble::blocked() const {
  if (shape_ != MediaBubbleShape::file) {
    return false;
  }
  const auto& media = message_.media;
  if (media &&
      isBlockedMediaType(media->filename ? std::optional<std::string_view>(*media->filename)
                                         : std::nullopt)) {
    return true;
  }
  return file_ && !isOpenableMediaPath(*file_);
}

// Without a provider reference there is nothing to ask the downloader for; a blocked file isn't
// fetched even when it has one.
bool MediaBubble::downloadable() const {
  const auto& media = message_.media;
  return media && media->providerRef && !media->providerRef->empty() && !blocked();
}

// False while a fetch runs, so the retry button is drawn disabled until that fetch ends.
bool MediaBubble::canRetry() const {
  return downloadable() && !busy_ && (!failure_ || !failure_->isPermanent());
}

void MediaBubble::setMessage(InboxMessage message) {
  // With the same id a running download, the file and any failure are kept, and the new message
  // content is drawn over them.
  if (message.id == id_) {
    message_ = std::move(message);
    render();
    return;
  }
  // This has to come before attach changes id_, because detach releases whatever id_ holds at that
  // moment.
  detach();
  message_ = std::move(message);
  shape_ = mediaBubbleShape(message_.kind);
  file_.reset();
  failure_.reset();
  busy_ = false;
  openError_.reset();
  photo_.reset();
  photoFile_.reset();
  photoBroken_ = false;
  attach();
}

void MediaBubble::attach() {
  id_ = message_.id;
  set_name("inbox-media-" + id_);
  // Paired with the release in detach; attached_ keeps the two in balance.
  onScreen_->retain(id_);
  attached_ = true;
  thumbnail_ = MediaThumbnailMemo::shared().thumbnailFor(
      id_, message_.media ? message_.media->thumbnail : std::nullopt);
  if (shape_ == MediaBubbleShape::audio) {
    const std::string id = id_;
    audioWatch_.emplace(container_.listen(
        mediaAudioProvider,
        [this, id](const MediaAudioState& state) {
          // The player's state is shared by the bubbles, so playback of another message counts as
          // not playing here. Redrawing only on a flip avoids rebuilding the row on other state
          // changes.
          const bool playing = state.id == id && state.playing;
          if (playing != audioPlaying_) {
            audioPlaying_ = playing;
            render();
          }
        },
        true));
  }
  const auto guard = alive_.guard();
  if (blocked()) {
    render();
    return;
  }
  // A medium that can't be requested is shown as unavailable straight away, with no fetch
  // attempted.
  if (!downloadable()) {
    failure_ = MediaNotFoundFailure();
    render();
    return;
  }
  file_ = downloader_->knownFile(id_);
  // The order decides what happens: a download already running is joined rather than started
  // twice, a remembered failure is shown without trying again, a photo is fetched at once, and
  // other media are only looked up in the cache.
  if (auto pending = downloader_->inFlight(id_)) {
    busy_ = true;
    load(this, guard, id_, std::move(*pending)).detach();
  } else if (auto remembered = downloader_->failureOf(id_)) {
    failure_ = remembered;
  } else if (shape_ == MediaBubbleShape::photo) {
    // busy_ is set before load starts because load clears it at the end; set afterwards, it could
    // overwrite a result that came at once. With a file already known the photo shows no download
    // text.
    busy_ = !file_;
    load(this, guard, id_, downloader_->fetch(id_)).detach();
  } else if (!file_) {
    peek(this, guard, id_).detach();
  }
  render();
}

// A second call does nothing, so an id is not released twice for one attach.
void MediaBubble::detach() {
  if (!attached_) {
    return;
  }
  attached_ = false;
  onScreen_->release(id_);
  if (audioWatch_) {
    audioWatch_.reset();
    // Right after the current event: a bubble rebuilt in the same frame
    // keeps its voice message playing.
    std::shared_ptr<MediaOnScreen> onScreen = onScreen_;
    const std::string id = id_;
    // The check holds the registry and the id by value instead of `this`, since the bubble may be
    // destroyed before it runs.
    container_.read(mediaAudioProvider.notifier()).stopWhenGone(id, [onScreen, id] {
      return onScreen->contains(id);
    });
  }
}

// Turns a download that throws into fields of the bubble: a file, or a failure to display. The
// result is empty both when the download failed and when the bubble has moved on, so callers test
// it once before acting.
Task<std::optional<fs::path>> MediaBubble::load(MediaBubble* self, AliveToken::Guard guard,
                                                std::string id, Task<fs::path> download) {
  std::optional<fs::path> file;
  std::optional<MediaFailure> failure;
  try {
    file = co_await download;
  } catch (const MediaFailure& e) {
    failure = e;
  } catch (const std::exception& e) {
    mediaBubbleLog()->warn("Inbox media failed message_id={}: {}", id, e.what());
    // An unforeseen error is treated as transient, which keeps the retry on offer.
    failure = MediaTransientFailure("unexpected");
  }
  // The download itself isn't cancelled; its result is just not written into a bubble that is gone
  // or shows another message.
  if (!guard.alive() || self->id_ != id) {
    co_return std::nullopt;
  }
  self->busy_ = false;
  // Success leaves `failure` empty, so this also clears an earlier error. A file known from before
  // survives a failed fetch, because file_ is only replaced by a new one.
  self->failure_ = failure;
  if (file) {
    self->file_ = file;
  }
  self->render();
  co_return file;
}

// Looks for a cached file without downloading and without touching busy_ or failure_; finding
// nothing leaves the bubble as it was drawn.
Task<void> MediaBubble::peek(MediaBubble* self, AliveToken::Guard guard, std::string id) {
  std::optional<fs::path> file = co_await self->downloader_->cached(id);
  if (file && guard.alive() && self->id_ == id) {
    self->file_ = file;
    self->render();
  }
}

// Common start of the photo retry, opening a file and playing audio. It draws the busy state
// before the download begins and leaves failure_ for load to replace, so a transient error line
// stays visible meanwhile with its button disabled.
Task<std::optional<fs::path>> MediaBubble::fetchForUser() {
  busy_ = true;
  openError_.reset();
  render();
  return load(this, alive_.guard(), id_, downloader_->fetch(id_, true));
}

// Repeats the whole action, not just the download: a file is opened and an audio played once
// fetched, while a photo simply appears.
void MediaBubble::retry() {
  switch (shape_) {
    case MediaBubbleShape::photo:
      fetchForUser().detach();
      break;
    case MediaBubbleShape::audio:
      toggleAudio();
      break;
    case MediaBubbleShape::file:
      openFile();
      break;
  }
}

void MediaBubble::openFile() {
  openFor(this, alive_.guard(), id_).detach();
}

// Fetch first, then open: the path comes from the downloader on each press, not from file_. An
// empty result ends it here, as load has already drawn any failure.
Task<void> MediaBubble::openFor(MediaBubble* self, AliveToken::Guard guard, std::string id) {
  Task<std::optional<fs::path>> fetching = self->fetchForUser();
  std::optional<fs::path> file = co_await fetching;
  if (!file || !guard.alive() || self->id_ != id) {
    co_return;
  }
  if (!isOpenableMediaPath(*file)) {
    // Counts as blocked from now on.
    self->render();
    co_return;
  }
  MediaFileOpener opener = self->container_.read(mediaFileOpenerProvider);
  Task<bool> opening = opener(*file);
  const bool opened = co_await opening;
  // Opening is a second wait, so the guard and id are tested again; otherwise the error could
  // appear under another message.
  if (!opened && guard.alive() && self->id_ == id) {
    self->openError_ = "Não foi possível abrir o arquivo";
    self->render();
  }
}

void MediaBubble::toggleAudio() {
  audioFor(this, alive_.guard(), id_).detach();
}

Task<void> MediaBubble::audioFor(MediaBubble* self, AliveToken::Guard guard, std::string id) {
  MediaAudioController* audio = &self->container_.read(mediaAudioProvider.notifier());
  // The message already in the player is paused or resumed with no path and no fetch. Any other
  // message is fetched first and handed over with its file.
  if (audio->isCurrent(id)) {
    audio->toggle(id, std::nullopt);
    co_return;
  }
  Task<std::optional<fs::path>> fetching = self->fetchForUser();
  std::optional<fs::path> file = co_await fetching;
  if (file && guard.alive() && self->id_ == id) {
    // The controller is read again, so no pointer to it is carried across the wait.
    self->container_.read(mediaAudioProvider.notifier()).toggle(id, file);
  }
}

void MediaBubble::openViewer() {
  if (!file_) {
    return;
  }
  MediaImageViewer::open(*this, id_, *file_, onScreen_);
}

// Called from photoBlock during render, and photoFor renders again when done; the early return for
// an unchanged file is what ends that cycle. It also means a file that failed to decode isn't
// decoded again on each redraw.
void MediaBubble::showPhoto(const fs::path& file) {
  if (photoFile_ == file) {
    return;
  }
  photoFile_ = file;
  photoBroken_ = false;
  photoFor(this, alive_.guard(), id_, file).detach();
}

Task<void> MediaBubble::photoFor(MediaBubble* self, AliveToken::Guard guard, std::string id,
                                 fs::path file) {
  Task<std::shared_ptr<GdkPixbuf>> decoding = loadInboxMediaImage(file, kInboxPhotoDecodeWidth);
  std::shared_ptr<GdkPixbuf> picture = co_await decoding;
  // The file is compared as well as the id, because a newer file for the same message may have
  // started its own decode meanwhile.
  if (!guard.alive() || self->id_ != id || self->photoFile_ != file) {
    co_return;
  }
  self->photo_ = picture;
  // A null picture means the file could not be decoded; photoBlock then falls back to the
  // thumbnail, or to a broken-image icon if there is none.
  self->photoBroken_ = picture == nullptr;
  self->render();
}

// ---- Drawing ----

Gtk::Label* MediaBubble::textLine(const std::string& text, Argb color, bool italic) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(std::string("<span foreground=\"") + argbToHex(color) + "\"" +
                    (italic ? " style=\"italic\"" : "") + ">" + Glib::Markup::escape_text(text) +
                    "</span>");
  label->set_halign(Gtk::ALIGN_START);
  label->set_line_wrap(true);
  label->set_xalign(0);
  return label;
}

// An empty `icon` leaves the image out, as the retry link does. `key` becomes the widget's name.
Gtk::Button* MediaBubble::linkButton(const std::string& key, const std::string& icon,
                                     const std::string& text, bool enabled) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(key);
  button->set_relief(Gtk::RELIEF_NONE);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  if (!icon.empty()) {
    row->pack_start(*mediaIcon(icon.c_str(), 16), Gtk::PACK_SHRINK);
  }
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup("<span foreground=\"" + argbToHex(palette_.accent) + "\">" +
                    Glib::Markup::escape_text(text) + "</span>");
  row->pack_start(*label, Gtk::PACK_SHRINK);
  button->add(*row);
  button->set_sensitive(enabled);
  button->set_halign(Gtk::ALIGN_START);
  return button;
}

// Picks the best picture at hand. With a file: the decoded photo, else the thumbnail, else the
// broken icon, else a spinner while decoding. Without one: the thumbnail, else an icon with a
// label.
Gtk::Widget* MediaBubble::photoBlock() {
  const bool sticker = message_.kind == InboxMessageKind::sticker;
  const int box = sticker ? kStickerBox : kPhotoBox;
  // Kept as a lambda so the thumbnail is decoded only when there is no full photo to show.
  const auto thumbnailPicture = [&]() -> std::shared_ptr<GdkPixbuf> {
    return thumbnail_ ? decodeInboxThumbnail(*thumbnail_, kPhotoBox) : nullptr;
  };
  if (file_) {
    showPhoto(*file_);
    Gtk::Widget* shown = nullptr;
    if (photo_) {
      shown = Gtk::make_managed<RoundedMediaPicture>(photo_, box, box, false);
    } else if (auto preview = thumbnailPicture()) {
      shown = Gtk::make_managed<RoundedMediaPicture>(preview, box, box, false);
    } else if (photoBroken_) {
      shown = mediaIcon("image-missing-symbolic", 48);
    } else {
      shown = mediaSpinner(box / 2);
    }
    // The picture and icon widgets don't take clicks as set up here; the event box receives them.
    // It is used only in this branch, since openViewer needs file_.
    auto* click = Gtk::make_managed<Gtk::EventBox>();
    click->set_name("inbox-media-image-" + id_);
    click->add(*shown);
    click->set_halign(Gtk::ALIGN_START);
    click->signal_button_release_event().connect([this](GdkEventButton*) {
      openViewer();
      // Returning true stops the release from travelling on to the widgets around the bubble.
      return true;
    });
    return click;
  }
  if (auto preview = thumbnailPicture()) {
    auto* picture = Gtk::make_managed<RoundedMediaPicture>(preview, box, box, false);
    picture->set_name("inbox-media-image-" + id_);
    return picture;
  }
  return sticker ? mediaLabelRow("face-smile-symbolic", "Figurinha", palette_.ink)
                 : mediaLabelRow("camera-photo-symbolic", "📷 Foto", palette_.ink);
}

Gtk::Widget* MediaBubble::audioRow() {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  // The spinner takes the button's place, so the row offers no second press while a fetch runs.
  if (busy_) {
    row->pack_start(*mediaSpinner(24), Gtk::PACK_SHRINK);
  } else {
    auto* play = Gtk::make_managed<Gtk::Button>();
    play->set_name("inbox-media-play-" + id_);
    play->set_relief(Gtk::RELIEF_NONE);
    play->add(*mediaIcon(
        audioPlaying_ ? "media-playback-pause-symbolic" : "media-playback-start-symbolic", 24));
    setIconTooltip(*play, audioPlaying_ ? "Pausar" : "Ouvir");
    // After a transient failure the button stays usable and a press fetches again; a permanent
    // failure disables it.
    play->set_sensitive(downloadable() && (!failure_ || !failure_->isPermanent()));
    play->signal_clicked().connect([this] { toggleAudio(); });
    row->pack_start(*play, Gtk::PACK_SHRINK);
  }
  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_markup("<span foreground=\"" + argbToHex(palette_.ink) + "\">🎤 Áudio</span>");
  row->pack_start(*title, Gtk::PACK_SHRINK);
  if (message_.media && message_.media->duration) {
    row->pack_start(*textLine(mediaDurationText(*message_.media->duration), palette_.muted, false),
                    Gtk::PACK_SHRINK);
  }
  return row;
}

Gtk::Widget* MediaBubble::fileBlock() {
  const bool video = message_.kind == InboxMessageKind::video;
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  if (thumbnail_) {
    // A thumbnail that can't be decoded is left out, and the block goes on with its label. Only
    // videos get the play mark.
    if (auto preview = decodeInboxThumbnail(*thumbnail_, kPhotoBox)) {
      column->pack_start(
          *Gtk::make_managed<RoundedMediaPicture>(preview, kPhotoBox, kPhotoBox, video),
          Gtk::PACK_SHRINK);
    }
  }
  column->pack_start(
      *(video ? mediaLabelRow("camera-video-symbolic", "🎬 Vídeo", palette_.ink)
              : mediaLabelRow("x-office-document-symbolic", "📄 Documento", palette_.ink)),
      Gtk::PACK_SHRINK);
  if (!video && message_.media && message_.media->filename && !message_.media->filename->empty()) {
    column->pack_start(*textLine(*message_.media->filename, palette_.ink, false), Gtk::PACK_SHRINK);
  }
  // After a failure the open button disappears and the retry link in the status lines takes over,
  // leading back to openFile. A blocked file isn't downloadable, so it gets no button either.
  if (downloadable() && !failure_) {
    if (busy_) {
      column->pack_start(*mediaSpinner(16), Gtk::PACK_SHRINK);
    } else {
      auto* open = linkButton("inbox-media-open-" + id_, "document-open-symbolic", "Abrir", true);
      open->signal_clicked().connect([this] { openFile(); });
      column->pack_start(*open, Gtk::PACK_SHRINK);
    }
  }
  return column;
}

void MediaBubble::addStatusLines(Gtk::Box& column) {
  // Blocked comes first and returns, so the advice to use the phone isn't mixed with a download or
  // opening error.
  if (blocked()) {
    column.pack_start(
        *textLine("Tipo de arquivo bloqueado no PDV, abra no celular", palette_.muted, true),
        Gtk::PACK_SHRINK);
    return;
  }
  if (failure_) {
    switch (failure_->kind()) {
      case MediaFailure::Kind::gone:
        column.pack_start(
            *textLine("Mídia não está mais disponível no WhatsApp", palette_.muted, true),
            Gtk::PACK_SHRINK);
        break;
      case MediaFailure::Kind::tooLarge:
        column.pack_start(*textLine("Arquivo grande demais, abra no celular", palette_.muted, true),
                          Gtk::PACK_SHRINK);
        break;
      case MediaFailure::Kind::notFound:
        column.pack_start(*textLine("Mídia indisponível", palette_.muted, true), Gtk::PACK_SHRINK);
        break;
      // The one kind of failure with a retry link; the others get a fixed text only.
      case MediaFailure::Kind::transient: {
        auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
        row->pack_start(*textLine("Não foi possível baixar", palette_.alertInk, false),
                        Gtk::PACK_SHRINK);
        auto* again = linkButton("inbox-media-retry-" + id_, "", "Tentar de novo", canRetry());
        again->signal_clicked().connect([this] { retry(); });
        row->pack_start(*again, Gtk::PACK_SHRINK);
        column.pack_start(*row, Gtk::PACK_SHRINK);
        break;
      }
    }
  }
  // Separate from failure_, because here the download worked and only the opening failed; the open
  // button stays available.
  if (openError_) {
    column.pack_start(*textLine(*openError_, palette_.alertInk, false), Gtk::PACK_SHRINK);
  }
  // Only photos need this text, since the audio and file blocks show a spinner of their own.
  if (shape_ == MediaBubbleShape::photo && busy_) {
    column.pack_start(*textLine("Baixando…", palette_.muted, false), Gtk::PACK_SHRINK);
  }
}

void MediaBubble::render() {
  // Managed children are destroyed by their removal.
  for (Gtk::Widget* child : get_children()) {
    remove(*child);
  }
  switch (shape_) {
    case MediaBubbleShape::photo:
      pack_start(*photoBlock(), Gtk::PACK_SHRINK);
      break;
    case MediaBubbleShape::audio:
      pack_start(*audioRow(), Gtk::PACK_SHRINK);
      break;
    case MediaBubbleShape::file:
      pack_start(*fileBlock(), Gtk::PACK_SHRINK);
      break;
  }
  // The status lines are packed straight into the bubble, so this position puts them between the
  // medium and the caption.
  addStatusLines(*this);
  if (message_.text && !message_.text->empty()) {
    pack_start(*textLine(*message_.text, palette_.ink, false), Gtk::PACK_SHRINK);
  }
  // GTK 3 creates widgets hidden, so the children built above would stay invisible without this
  // call.
  show_all();
}

}  // namespace pdv
