// Media bubbles of a conversation under Xvfb: a photo, a voice message and
// documents downloaded from the stand-in server into a real cache folder;
// sound output and the desktop's file handler are recorded, not real.
#include "pdv/widgets/inbox/media_bubble.h"

#include <gtest/gtest.h>

#include "base/encoding/base64.h"
#include "base/time/glib_scheduler.h"
#include "core/net/soup_http_stream_client.h"
#include "pdv/inbox/media_audio.h"
#include "pdv/inbox/media_cache.h"
#include "pdv/inbox/media_open.h"
#include "pdv/widgets/inbox/media_image_viewer.h"
#include "tests/gui/widgets/dialogs/dialog_fixture.h"
#include "tests/support/temp_home.h"
#include "tools/standin-server/standin_server.h"

namespace pdv {
namespace media_bubble_test {
namespace {

namespace fs = std::filesystem;

// Encodes a picture as PNG in memory and returns its bytes as a string, the form in which the test
// hands it to the server and to base64Encode().
std::string pngText(int width, int height, guint32 rgba) {
  auto pixbuf = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, true, 8, width, height);
  pixbuf->fill(rgba);
  // A lighter band, so the picture is not one flat colour on screen.
  auto band = Gdk::Pixbuf::create_subpixbuf(pixbuf, 0, height / 3, width, height / 3);
  // A sub-pixbuf shares its parent's pixels, so filling the band paints into the picture that is
  // saved below.
  band->fill(0xFDE68AFF);
  gchar* buffer = nullptr;
  gsize size = 0;
  gdk_pixbuf_save_to_buffer(pixbuf->gobj(), &buffer, &size, "png", nullptr, nullptr);
  std::string out(buffer, size);
  g_free(buffer);
  return out;
}

// Takes the place of the sound output: it logs the calls in order and reports play, pause and stop
// to its listener at once, so the playing state changes without any sound. Opening a file reports
// nothing.
class RecordingBubblePlayer : public MediaAudioPlayer {
 public:
  void open(const std::filesystem::path& path) override {
    // Only the file name is kept, since the folder is a temporary one.
    calls.push_back("open " + path.filename().string());
  }
  void play() override {
    calls.push_back("play");
    if (listener) {
      listener(true);
    }
  }
  void pause() override {
    calls.push_back("pause");
    if (listener) {
      listener(false);
    }
  }
  void stop() override {
    calls.push_back("stop");
    if (listener) {
      listener(false);
    }
  }
  void setPlayingListener(std::function<void(bool)> fn) override { listener = std::move(fn); }
  void dispose() override {}

  std::vector<std::string> calls;
  std::function<void(bool)> listener;
};

// Builds a message with just the media fields a test needs; what is left out stays empty, and a
// message without ref is the case of media that cannot be fetched.
InboxMessage mediaMessage(std::string id, InboxMessageKind kind, std::optional<std::string> ref,
                          std::optional<std::string> filename = std::nullopt,
                          std::optional<std::string> thumbnail = std::nullopt,
                          std::optional<double> duration = std::nullopt) {
  InboxMessage message;
  message.id = std::move(id);
  message.conversationId = "c1";
  message.kind = kind;
  InboxMedia media;
  media.providerRef = std::move(ref);
  media.filename = std::move(filename);
  media.thumbnail = std::move(thumbnail);
  media.duration = duration;
  message.media = media;
  return message;
}

class MediaBubbleTest : public test::DialogFixture {
 protected:
  MediaBubbleTest()
      : DialogFixture({
            overrideWith(mediaCacheProvider,
                         [this](Ref&) {
                           // The folder is copied into the callback. It is a member built after
                           // the base class, so the override must run only once the fixture is
                           // complete, when the provider is read.
                           return MediaCache::create([dir = dir_] { return ready(dir); },
                                                     [] { return deviceNowUtc(); });
                         }),
            overrideWith(mediaDownloaderProvider,
                         [this](Ref& ref) {
                           MediaDownloader::Options options;
                           options.apiBaseUrl = server_.baseUrl();
                           options.cache = ref.watch(mediaCacheProvider);
                           options.client = std::make_shared<SoupHttpStreamClient>(
                               std::make_shared<GlibScheduler>());
                           options.token = [this] {
                             return ready(std::optional<std::string>(server_.token()));
                           };
                           auto downloader = MediaDownloader::create(std::move(options));
                           // The callback holds the downloader too, so it is still alive when the
                           // provider is disposed.
                           ref.onDispose([downloader] { downloader->dispose(); });
                           return downloader;
                         }),
            overrideWith(mediaAudioPlayerFactoryProvider,
                         [this](Ref&) {
                           // Every call of the factory gives the same recorder, so its log shows
                           // the calls of all bubbles in one sequence.
                           return MediaAudioPlayerFactory(
                               [this] { return std::shared_ptr<MediaAudioPlayer>(player_); });
                         }),
            overrideWith(mediaFileOpenerProvider,
                         [this](Ref&) {
                           // Notes the path and then answers false, which the bubble takes as the
                           // desktop refusing the file.
                           return MediaFileOpener([this](fs::path file) {
                             opened_.push_back(file);
                             return ready(false);
                           });
                         }),
        }) {}

  void SetUp() override {
    DialogFixture::SetUp();
    thread_.set_margin_start(24);
    thread_.set_margin_top(16);
    thread_.set_spacing(10);
    scroller_.add(thread_);
    host_->setPages(scroller_);
    scroller_.show_all();
  }

  // A bubble in the thread, on the conversation's bubble colour.
  MediaBubble& add(InboxMessage message) {
    // The frame is managed by the thread and the bubble by the frame, so deleting the frame takes
    // the bubble with it; the test uses this to remove a bubble from the screen. The reference
    // returned here is invalid after that.
    auto* frame = Gtk::make_managed<Gtk::EventBox>();
    auto* bubble = Gtk::make_managed<MediaBubble>(container_, std::move(message));
    bubble->set_margin_start(10);
    bubble->set_margin_end(10);
    bubble->set_margin_top(8);
    bubble->set_margin_bottom(8);
    frame->add(*bubble);
    frame->set_halign(Gtk::ALIGN_START);
    frame->set_size_request(280, -1);
    auto css = Gtk::CssProvider::create();
    css->load_from_data("* { background-color: " + argbToCss(InboxPalette::light().incomingBubble) +
                        "; border-radius: 8px; }");
    // Added to the frame's own style context, the colour applies to this widget and is not passed
    // on to its children.
    frame->get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    thread_.pack_start(*frame, Gtk::PACK_SHRINK);
    frame->show_all();
    return *bubble;
  }

  bool waitFor(const std::function<bool()>& done) {
    return test::pumpUntil(
        [&] {
          while (Gtk::Main::events_pending()) {
            Gtk::Main::iteration(false);
          }
          return done();
        });
  }

  std::vector<std::string> bubbleTexts(MediaBubble& bubble) { return texts(&bubble); }
  bool bubbleShows(MediaBubble& bubble, const std::string& text) {
    const auto all = bubbleTexts(bubble);
    return std::find(all.begin(), all.end(), text) != all.end();
  }
  // Gives the first widget of that name that is shown, or null. A hidden one is skipped, so null
  // also covers a widget that exists but cannot be seen.
  static Gtk::Widget* named(Gtk::Widget& root, const std::string& name) {
    Gtk::Widget* found = nullptr;
    visit(root, [&](Gtk::Widget& w) {
      if (!found && w.get_name() == name && isShown(w)) {
        found = &w;
      }
    });
    return found;
  }

  std::size_t requestsOf(const std::string& id) {
    std::size_t n = 0;
    for (const auto& request : server_.inboxMedia().requests()) {
      // The path must match in full, so an id that begins like another is not counted with it.
      n += request.path == "/" + id ? 1 : 0;
    }
    return n;
  }

  test::TempHome home_;
  standin::StandinServer server_;
  // Must stay below home_: members are built in the order they are declared, and this path is
  // derived from it.
  fs::path dir_ = home_.cacheDir() / "inbox_media";
  std::shared_ptr<RecordingBubblePlayer> player_ = std::make_shared<RecordingBubblePlayer>();
  std::vector<fs::path> opened_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box thread_{Gtk::ORIENTATION_VERTICAL};
};

TEST_F(MediaBubbleTest, AThreadWithAPhotoAnAudioAndFiles) {
  // The photo gets this thumbnail as a data URL and the video gets the bare base64 text, so both
  // forms pass through the bubble.
  const std::string thumb = base64Encode(pngText(48, 32, 0x7C3AEDFF));
  server_.inboxMedia().put("/PHOTO-00001", pngText(960, 640, 0x0F766EFF), "image/jpeg");
  server_.inboxMedia().put("/VOICE-00001", "OggS-voice", "audio/ogg");
  server_.inboxMedia().put("/DOC-0000001", "%PDF-1.4", "application/pdf");
  // The two failures must read differently: 410 says the media is no longer available, while 500
  // offers another try.
  server_.inboxMedia().put("/GONE-000001", "", "text/plain", 410);
  server_.inboxMedia().put("/FLAKY-00001", "", "text/plain", 500);

  auto photoMessage = mediaMessage("PHOTO-00001", InboxMessageKind::image, "wamid.1", std::nullopt,
                                   "data:image/png;base64," + thumb);
  photoMessage.text = "Olha o pedido";
  MediaBubble& photo = add(photoMessage);
  // A length of 7.4 seconds is shown as 0:07.
  MediaBubble& voice = add(mediaMessage("VOICE-00001", InboxMessageKind::audio, "wamid.2",
                                        std::nullopt, std::nullopt, 7.4));
  MediaBubble& document = add(
      mediaMessage("DOC-0000001", InboxMessageKind::document, "wamid.3", "Cardápio da semana.pdf"));
  MediaBubble& video =
      add(mediaMessage("VIDEO-00001", InboxMessageKind::video, "wamid.4", "passeio.mp4", thumb));
  // This file is blocked before any download: the bubble has no button to open it and the server
  // gets no request for it.
  MediaBubble& blockedFile =
      add(mediaMessage("EXE-0000001", InboxMessageKind::document, "wamid.5", "setup.exe"));
  MediaBubble& noReference =
      add(mediaMessage("NOREF-00001", InboxMessageKind::image, std::nullopt));
  MediaBubble& gone = add(mediaMessage("GONE-000001", InboxMessageKind::sticker, "wamid.6"));
  MediaBubble& flaky = add(mediaMessage("FLAKY-00001", InboxMessageKind::image, "wamid.7"));

  // Photos download at once; the rest wait for the operator.
  ASSERT_TRUE(
      waitFor([&] { return photo.file() && !photo.busy() && !gone.busy() && !flaky.busy(); }));
  // A file on disk does not yet mean a picture in the bubble, so the image widget is waited for
  // separately.
  ASSERT_TRUE(waitFor([&] { return named(photo, "inbox-media-image-PHOTO-00001") != nullptr; }));
  settle();
  // The bytes are PNG but are served as image/jpeg; the file is expected under the message id with
  // .jpg.
  EXPECT_EQ(*photo.file(), dir_ / "PHOTO-00001.jpg");
  // Counts cannot be negative, so a sum of zero proves that none of the three was requested.
  EXPECT_EQ(requestsOf("VOICE-00001") + requestsOf("DOC-0000001") + requestsOf("VIDEO-00001"), 0u);
  EXPECT_TRUE(bubbleShows(photo, "Olha o pedido"));
  EXPECT_TRUE(bubbleShows(voice, "🎤 Áudio"));
  EXPECT_TRUE(bubbleShows(voice, "0:07"));
  EXPECT_TRUE(bubbleShows(document, "📄 Documento"));
  EXPECT_TRUE(bubbleShows(document, "Cardápio da semana.pdf"));
  EXPECT_TRUE(bubbleShows(video, "🎬 Vídeo"));
  EXPECT_FALSE(bubbleShows(video, "passeio.mp4"));
  EXPECT_TRUE(bubbleShows(blockedFile, "Tipo de arquivo bloqueado no PDV, abra no celular"));
  EXPECT_EQ(named(blockedFile, "inbox-media-open-EXE-0000001"), nullptr);
  EXPECT_TRUE(bubbleShows(noReference, "📷 Foto"));
  EXPECT_TRUE(bubbleShows(noReference, "Mídia indisponível"));
  EXPECT_TRUE(bubbleShows(gone, "Mídia não está mais disponível no WhatsApp"));
  EXPECT_TRUE(bubbleShows(flaky, "Não foi possível baixar"));
  auto* retry = dynamic_cast<Gtk::Button*>(named(flaky, "inbox-media-retry-FLAKY-00001"));
  ASSERT_NE(retry, nullptr);
  EXPECT_TRUE(retry->get_sensitive());
  EXPECT_EQ(requestsOf("EXE-0000001") + requestsOf("NOREF-00001"), 0u);
  auto onScreen = container_.read(mediaOnScreenProvider);
  EXPECT_TRUE(onScreen->contains("PHOTO-00001"));
  EXPECT_TRUE(onScreen->contains("VOICE-00001"));
  screenshot("inbox_media_thread");

  // The voice message plays through the shared player.
  auto* play = dynamic_cast<Gtk::Button*>(named(voice, "inbox-media-play-VOICE-00001"));
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->get_tooltip_text(), "Ouvir");
  play->clicked();
  ASSERT_TRUE(waitFor([&] { return container_.read(mediaAudioProvider).playing; }));
  settle();
  // Looked up again, so the test does not depend on the bubble keeping the same button when the
  // state changes.
  play = dynamic_cast<Gtk::Button*>(named(voice, "inbox-media-play-VOICE-00001"));
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->get_tooltip_text(), "Pausar");
  EXPECT_EQ(player_->calls, (std::vector<std::string>{"open VOICE-00001.ogg", "play"}));

  // "Abrir" downloads the document and hands it to the desktop, which
  // refuses here.
  auto* open = dynamic_cast<Gtk::Button*>(named(document, "inbox-media-open-DOC-0000001"));
  ASSERT_NE(open, nullptr);
  open->clicked();
  ASSERT_TRUE(waitFor([&] { return document.openError().has_value(); }));
  settle();
  EXPECT_EQ(opened_, std::vector<fs::path>{dir_ / "DOC-0000001.pdf"});
  EXPECT_TRUE(bubbleShows(document, "Não foi possível abrir o arquivo"));
  screenshot("inbox_media_thread_playing");

  // The photo opens in the viewer, which keeps it on screen while open.
  auto* image = named(photo, "inbox-media-image-PHOTO-00001");
  ASSERT_NE(image, nullptr);
  photo.openViewer();
  ASSERT_TRUE(waitFor([&] {
    auto* viewer = dynamic_cast<MediaImageViewer*>(host_->topmost());
    return viewer != nullptr && viewer->decoded();
  }));
  // Cannot be null here, since the wait above succeeds only with a viewer on top.
  auto* viewer = dynamic_cast<MediaImageViewer*>(host_->topmost());
  EXPECT_EQ(viewer->get_name(), "inbox-media-viewer");
  screenshot("inbox_media_viewer");
  // Deletes the frame and with it the photo's bubble, so photo must not be used from here on. The
  // id stays registered while the viewer is open, and closing the viewer releases it.
  delete photo.get_parent();
  EXPECT_TRUE(onScreen->contains("PHOTO-00001")) << "the viewer still shows it";
  viewer->closeButton().clicked();
  ASSERT_TRUE(waitFor([&] { return !onScreen->contains("PHOTO-00001"); }));

  // The voice message stops once its last bubble leaves the screen.
  delete voice.get_parent();
  // With its only bubble gone, the audio state forgets the message, and the player's last call is
  // the stop that goes with it.
  ASSERT_TRUE(waitFor([&] { return !container_.read(mediaAudioProvider).id; }));
  EXPECT_EQ(player_->calls.back(), "stop");
}

}  // namespace
}  // namespace media_bubble_test
}  // namespace pdv
