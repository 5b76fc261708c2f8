#pragma once

#include <gtkmm.h>

#include <memory>
#include <vector>

#include "base/providers/providers.h"
#include "pdv/update/release_notes.h"
#include "pdv/update/update_state.h"

namespace pdv {

// Release notes in one column: headings in bold, bullets with a "•", and
// paragraphs; a "Novidades" heading first when the notes start otherwise.
class ReleaseNotesView : public Gtk::Box {
 public:
  explicit ReleaseNotesView(const std::string& notes);
  const std::vector<ReleaseNoteBlock>& blocks() const { return blocks_; }

 private:
  std::vector<ReleaseNoteBlock> blocks_;
  std::vector<std::unique_ptr<Gtk::Widget>> parts_;
};

// The view in a rounded card that scrolls vertically.
class ReleaseNotesCard : public Gtk::ScrolledWindow {
 public:
  explicit ReleaseNotesCard(const std::string& notes);
  ReleaseNotesView& view() { return view_; }

 private:
  ReleaseNotesView view_;
};

// The mascot above the update screen's title: a still picture for now.
class UpdateMascotAnimation : public Gtk::DrawingArea {
 public:
  UpdateMascotAnimation(UpdatePhase phase, int size);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  UpdatePhase phase_;
};

// The full-screen update view of one controller state; show() replaces its
// content for each new state.
class MandatoryUpdateScreen : public Gtk::Box {
 public:
  explicit MandatoryUpdateScreen(ProviderContainer& container);
  void show(const UpdateState& state);

  Gtk::Label& title() { return title_; }
  Gtk::Label& subtitle() { return subtitle_; }
  ReleaseNotesCard* releaseNotes() { return notes_.get(); }
  Gtk::ProgressBar* progressBar() { return progress_.get(); }
  Gtk::Label* statusLabel() { return status_.get(); }
  Gtk::Label* errorTitle() { return errorTitle_.get(); }
  // The action buttons in their order, empty unless failed.
  std::vector<Gtk::Button*> actions();

 private:
  void openManualDownload(const std::string& url);

  ProviderContainer& container_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
  std::unique_ptr<UpdateMascotAnimation> mascot_;
  Gtk::Label title_;
  Gtk::Label subtitle_;
  std::unique_ptr<ReleaseNotesCard> notes_;
  Gtk::Box statusBox_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Box actionsBox_{Gtk::ORIENTATION_HORIZONTAL, 12};
  std::unique_ptr<Gtk::ProgressBar> progress_;
  std::unique_ptr<Gtk::Label> status_;
  std::unique_ptr<Gtk::Label> errorTitle_;
  std::vector<std::unique_ptr<Gtk::Widget>> parts_;
  std::vector<Gtk::Button*> actions_;
  std::optional<std::string> shownNotes_;
  std::optional<UpdatePhase> shownMascotPhase_;
};

}  // namespace pdv
