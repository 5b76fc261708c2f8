#pragma once
// The body of a message bubble that carries a photo, a sticker, an audio, a
// video or a document: fetches the medium through the downloader (photos at
// once, the rest on request), shows the download's state in fixed texts,
// plays audio through the inbox's one player, opens photos in the viewer
// and files in the desktop's application, and keeps what it shows
// registered as on screen so cleanup leaves it alone.

#include <gtkmm.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/inbox/inbox_palette.h"
#include "core/models/inbox/inbox_message.h"
#include "pdv/inbox/media_bubble_rules.h"
#include "pdv/inbox/media_download.h"

namespace pdv {

class MediaOnScreen;
class MediaAudioController;

class MediaBubble : public Gtk::Box {
 public:
  MediaBubble(ProviderContainer& container, InboxMessage message);
  ~MediaBubble() override;

  // Another message id starts over; the same id changes nothing.
  void setMessage(InboxMessage message);

  const std::string& mediaId() const { return id_; }
  MediaBubbleShape shape() const { return shape_; }
  bool busy() const { return busy_; }
  const std::optional<MediaFailure>& failure() const { return failure_; }
  const std::optional<std::filesystem::path>& file() const { return file_; }
  const std::optional<std::string>& openError() const { return openError_; }
  bool blocked() const;
  bool downloadable() const;
  bool canRetry() const;

  // The operator's actions, as the buttons run them.
  void retry();
  void openFile();
  void toggleAudio();
  void openViewer();

 private:
  void attach();
  void detach();
  void render();
  Gtk::Widget* photoBlock();
  Gtk::Widget* audioRow();
  Gtk::Widget* fileBlock();
  void addStatusLines(Gtk::Box& column);
  Gtk::Label* textLine(const std::string& text, Argb color, bool italic);
  Gtk::Button* linkButton(const std::string& key, const std::string& icon, const std::string& text,
                          bool enabled);
  void showPhoto(const std::filesystem::path& file);

  static Task<std::optional<std::filesystem::path>> load(MediaBubble* self, AliveToken::Guard guard,
                                                         std::string id,
                                                         Task<std::filesystem::path> download);
  static Task<void> peek(MediaBubble* self, AliveToken::Guard guard, std::string id);
  static Task<void> openFor(MediaBubble* self, AliveToken::Guard guard, std::string id);
  static Task<void> audioFor(MediaBubble* self, AliveToken::Guard guard, std::string id);
  static Task<void> photoFor(MediaBubble* self, AliveToken::Guard guard, std::string id,
                             std::filesystem::path file);
  Task<std::optional<std::filesystem::path>> fetchForUser();

  ProviderContainer& container_;
  InboxMessage message_;
  std::string id_;
  MediaBubbleShape shape_;
  InboxPalette palette_;
  std::shared_ptr<MediaOnScreen> onScreen_;
  std::shared_ptr<MediaDownloader> downloader_;
  std::optional<Bytes> thumbnail_;
  std::optional<std::filesystem::path> file_;
  std::optional<MediaFailure> failure_;
  bool busy_ = false;
  std::optional<std::string> openError_;
  bool attached_ = false;
  bool audioPlaying_ = false;
  std::optional<ProviderSubscription> audioWatch_;
  // The decoded photo and the file it came from.
  std::shared_ptr<GdkPixbuf> photo_;
  std::optional<std::filesystem::path> photoFile_;
  bool photoBroken_ = false;
  AliveToken alive_;
};

}  // namespace pdv
