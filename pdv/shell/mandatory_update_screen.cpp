/*
 * Draws the update screen from one UpdateState at a time. The constructor only styles the fixed
 * parts; show places them in the column on its first call and later changes what differs. The
 * mascot is replaced when the phase changes and the notes card when the notes change, while the
 * status and action areas are emptied and refilled on each call. Widgets made for those two areas
 * belong to `parts_` or to a member pointer, not to their GTK containers, so they live until the
 * next show. The buttons of a failed update lead back to the update controller or out to the
 * desktop's link handler.
 */
#include "pdv/shell/mandatory_update_screen.h"

#include <gio/gio.h>

#include <cmath>

#include "core/logging/logger.h"
#include "core/theme/app_palette.h"
#include "pdv/update/update_controller.h"
#include "pdv/update/update_error_log.h"
#include "pdv/update/update_screen_texts.h"
#include "pdv/update/update_server_config.h"
#include "ui/channels/channel_registry.h"
#include "ui/channels/uri_launcher.h"
#include "ui/widgets/state_panels.h"

namespace pdv {

namespace {

// `parts` owns the label and the returned pointer only borrows it, so it is good until `parts` is
// cleared. Wrapping may break inside a word, which keeps a long path or address from widening the
// layout.
Gtk::Label* makeLabel(std::vector<std::unique_ptr<Gtk::Widget>>& parts, const std::string& text,
                      const char* cssClass) {
  auto label = std::make_unique<Gtk::Label>(text);
  label->set_line_wrap(true);
  label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  label->set_xalign(0);
  label->get_style_context()->add_class(cssClass);
  Gtk::Label* raw = label.get();
  parts.push_back(std::move(label));
  return raw;
}

// Takes the colour bytes as 0xAARRGGBB and ignores alpha: 0xFF336699 gives 0.2, 0.4 and 0.6.
void setRgb(const Cairo::RefPtr<Cairo::Context>& cr, Argb colour) {
  cr->set_source_rgb(((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                     (colour & 0xFF) / 255.0);
}

}  // namespace

ReleaseNotesView::ReleaseNotesView(const std::string& notes)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      blocks_(releaseNotesForDisplay(parseReleaseNotes(notes))) {
  set_name("release-notes");
  bool first = true;
  for (const auto& block : blocks_) {
    switch (block.kind) {
      case ReleaseNoteKind::heading: {
        Gtk::Label* heading = makeLabel(parts_, block.text, "title-small");
        heading->get_style_context()->add_class("bold");
        // Only a heading that opens the notes goes without the 16 px gap, since the card already
        // adds its own margin above.
        heading->set_margin_top(first ? 0 : 16);
        pack_start(*heading, false, false);
        break;
      }
      case ReleaseNoteKind::bullet: {
        auto row = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
        row->set_margin_top(4);
        Gtk::Label* dot = makeLabel(parts_, "•", "body-medium");
        Gtk::Label* text = makeLabel(parts_, block.text, "body-medium");
        // Baseline alignment keeps the dot on the text's first line when the text wraps. The text
        // takes the remaining width, so its further lines stay indented beside the dot.
        dot->set_valign(Gtk::ALIGN_BASELINE);
        text->set_valign(Gtk::ALIGN_BASELINE);
        row->pack_start(*dot, false, false);
        row->pack_start(*text, true, true);
        pack_start(*row, false, false);
        parts_.push_back(std::move(row));
        break;
      }
      case ReleaseNoteKind::paragraph: {
        Gtk::Label* paragraph = makeLabel(parts_, block.text, "body-medium");
        paragraph->set_margin_top(8);
        pack_start(*paragraph, false, false);
        break;
      }
    }
    first = false;
  }
}

ReleaseNotesCard::ReleaseNotesCard(const std::string& notes) : view_(notes) {
  set_name("release-notes-card");
  // Without horizontal scrolling the labels have to wrap to the card's width; long notes scroll
  // vertically instead.
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  get_style_context()->add_class("pdv-glass-card");
  view_.set_margin_top(16);
  view_.set_margin_bottom(16);
  view_.set_margin_start(16);
  view_.set_margin_end(16);
  add(view_);
}

UpdateMascotAnimation::UpdateMascotAnimation(UpdatePhase phase, int size) : phase_(phase) {
  set_size_request(size, size);
  set_halign(Gtk::ALIGN_CENTER);
}

bool UpdateMascotAnimation::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double size = std::min(get_allocated_width(), get_allocated_height());
  const double cx = get_allocated_width() / 2.0;
  const double cy = get_allocated_height() / 2.0;
  // At 160 px the radius is 67.2, which leaves 12.8 px free on each side of the disc. The strokes
  // below are fractions of this radius, so the drawing scales as a whole.
  const double r = size * 0.42;
  setRgb(cr, AppPalette::accent);
  cr->arc(cx, cy, r, 0, 2 * M_PI);
  cr->fill();
  // A downward arrow into a tray while an update is under way, a check mark
  // otherwise.
  setRgb(cr, AppPalette::white);
  cr->set_line_width(size * 0.06);
  cr->set_line_cap(Cairo::LINE_CAP_ROUND);
  cr->set_line_join(Cairo::LINE_JOIN_ROUND);
  const bool working = phase_ == UpdatePhase::downloading || phase_ == UpdatePhase::verifying ||
                       phase_ == UpdatePhase::readyToInstall || phase_ == UpdatePhase::installing;
  // An update that is merely on offer, or that failed, gets the arrow too; the check mark is left
  // for the phases not named here.
  if (working || phase_ == UpdatePhase::updateAvailable || phase_ == UpdatePhase::failed) {
    cr->move_to(cx, cy - r * 0.45);
    cr->line_to(cx, cy + r * 0.2);
    cr->move_to(cx - r * 0.25, cy - r * 0.05);
    cr->line_to(cx, cy + r * 0.2);
    cr->line_to(cx + r * 0.25, cy - r * 0.05);
    cr->move_to(cx - r * 0.4, cy + r * 0.45);
    cr->line_to(cx + r * 0.4, cy + r * 0.45);
  } else {
    cr->move_to(cx - r * 0.35, cy);
    cr->line_to(cx - r * 0.08, cy + r * 0.28);
    cr->line_to(cx + r * 0.38, cy - r * 0.25);
  }
  cr->stroke();
  return true;
}

MandatoryUpdateScreen::MandatoryUpdateScreen(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), container_(container) {
  set_name("mandatory-update-screen");
  get_style_context()->add_class("pdv-page");
  column_.set_halign(Gtk::ALIGN_CENTER);
  column_.set_size_request(560, -1);
  column_.set_margin_top(32);
  column_.set_margin_bottom(32);
  column_.set_margin_start(32);
  column_.set_margin_end(32);
  title_.get_style_context()->add_class("headline-small");
  title_.set_margin_top(24);
  title_.set_justify(Gtk::JUSTIFY_CENTER);
  subtitle_.get_style_context()->add_class("body-medium");
  subtitle_.get_style_context()->add_class("pdv-muted");
  subtitle_.set_margin_top(8);
  subtitle_.set_line_wrap(true);
  subtitle_.set_justify(Gtk::JUSTIFY_CENTER);
  statusBox_.set_margin_top(24);
  actionsBox_.set_margin_top(24);
  actionsBox_.set_halign(Gtk::ALIGN_CENTER);
  pack_start(column_, true, true);
}

// The pointers borrow buttons owned by `parts_`, so they hold only until the next show. The list
// is empty unless the last state shown was a failure.
std::vector<Gtk::Button*> MandatoryUpdateScreen::actions() {
  return actions_;
}

void MandatoryUpdateScreen::show(const UpdateState& state) {
  // The mascot, title and notes only change with the phase or the notes;
  // the status area is rebuilt on every state (progress included).
  const int windowHeight = get_toplevel() ? get_toplevel()->get_allocated_height() : 800;
  // The size is chosen only when the mascot is made, so resizing the window within a phase does
  // not change it. A toplevel that has no size yet reports a height of 1, which counts as unknown
  // and gets the large form: 1 and 640 give 160 px, 600 gives 104 px.
  if (shownMascotPhase_ != state.phase) {
    if (mascot_) {
      column_.remove(*mascot_);
    }
    mascot_ = std::make_unique<UpdateMascotAnimation>(
        state.phase, windowHeight >= 640 || windowHeight <= 1 ? 160 : 104);
    column_.pack_start(*mascot_, false, false);
    // The new mascot was packed at the end, behind the parts already in the column, and has to go
    // back to the top.
    column_.reorder_child(*mascot_, 0);
    shownMascotPhase_ = state.phase;
  }
  if (!title_.get_parent()) {
    column_.pack_start(title_, false, false);
    column_.pack_start(subtitle_, false, false);
  }
  title_.set_text(updateScreenTitle(state.phase));
  subtitle_.set_text(updateScreenSubtitle(state));

  std::optional<std::string> notes;
  // Notes that parse to no blocks count as no notes, so an empty card is not shown.
  if (state.manifest && state.manifest->releaseNotes &&
      !parseReleaseNotes(*state.manifest->releaseNotes).empty()) {
    notes = state.manifest->releaseNotes;
  }
  // Comparing with the notes last shown keeps the same card, and with it the reader's scroll
  // position, through a run of progress states.
  if (notes != shownNotes_) {
    if (notes_) {
      column_.remove(*notes_);
      notes_.reset();
    }
    if (notes) {
      notes_ = std::make_unique<ReleaseNotesCard>(*notes);
      notes_->set_margin_top(24);
      column_.pack_start(*notes_, true, true);
    }
    shownNotes_ = notes;
  }
  if (!statusBox_.get_parent()) {
    column_.pack_start(statusBox_, false, false);
    column_.pack_start(actionsBox_, false, false);
  }
  if (notes_) {
    // Mascot, title and subtitle take places 0 to 2. Notes that arrive in a later state are packed
    // last, at 5 behind the status and action boxes, and move up to 3.
    column_.reorder_child(*notes_, 3);
  }

  // The old widgets leave their boxes before `parts_` and the member pointers destroy them.
  // `actions_` is cleared together with `parts_` because it points at buttons owned there.
  for (auto* child : statusBox_.get_children()) {
    statusBox_.remove(*child);
  }
  for (auto* child : actionsBox_.get_children()) {
    actionsBox_.remove(*child);
  }
  parts_.clear();
  actions_.clear();
  progress_.reset();
  status_.reset();
  errorTitle_.reset();

  // The order of the branches matters: downloading has its own line with a bar, and the failure
  // card is reached only if updateStatusLine gives no line for `failed`. A phase that matches no
  // branch leaves both areas empty.
  if (state.phase == UpdatePhase::downloading) {
    progress_ = std::make_unique<Gtk::ProgressBar>();
    // Without a known fraction the bar shows a moving block rather than a share of the download.
    if (const auto fraction = downloadFraction(state.progress)) {
      progress_->set_fraction(*fraction);
    } else {
      progress_->pulse();
    }
    status_ = std::make_unique<Gtk::Label>(downloadLine(state.progress));
    status_->get_style_context()->add_class("body-small");
    statusBox_.pack_start(*progress_, false, false);
    statusBox_.pack_start(*status_, false, false);
  } else if (const auto line = updateStatusLine(state.phase)) {
    auto row = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    row->set_halign(Gtk::ALIGN_CENTER);
    auto spinner = std::make_unique<InlineLoadingIcon>(20, AppPalette::accent);
    spinner->start();
    status_ = std::make_unique<Gtk::Label>(*line);
    status_->set_line_wrap(true);
    status_->get_style_context()->add_class("body-medium");
    row->pack_start(*spinner, false, false);
    row->pack_start(*status_, false, false);
    statusBox_.pack_start(*row, false, false);
    parts_.push_back(std::move(spinner));
    parts_.push_back(std::move(row));
  } else if (state.phase == UpdatePhase::failed) {
    // A failure without a recorded kind still gets a card, the one for `unknown`.
    const UpdateErrorKind kind = state.errorKind.value_or(UpdateErrorKind::unknown);
    const UpdateErrorCardText card =
        updateErrorCard(kind, container_.read(updateServerConfigProvider).serversDomain);
    auto box = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    box->get_style_context()->add_class("pdv-info-card");
    auto icon = std::make_unique<Gtk::Image>();
    icon->set_from_icon_name("dialog-error-symbolic", Gtk::ICON_SIZE_DND);
    icon->set_valign(Gtk::ALIGN_START);
    auto texts = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    errorTitle_ = std::make_unique<Gtk::Label>(card.title);
    errorTitle_->set_xalign(0);
    errorTitle_->get_style_context()->add_class("title-small");
    errorTitle_->get_style_context()->add_class("bold");
    texts->pack_start(*errorTitle_, false, false);
    texts->pack_start(*makeLabel(parts_, card.text, "body-medium"), false, false);
    if (const auto logPath = UpdateErrorLog::filePath()) {
      Gtk::Label* details = makeLabel(parts_, "Detalhes em: " + logPath->string(), "body-small");
      // Selectable, so the user can copy the log's path.
      details->set_selectable(true);
      texts->pack_start(*details, false, false);
    }
    box->pack_start(*icon, false, false);
    box->pack_start(*texts, true, true);
    statusBox_.pack_start(*box, false, false);
    parts_.push_back(std::move(icon));
    parts_.push_back(std::move(texts));
    parts_.push_back(std::move(box));

    // Buttons appear from left to right in the order of the calls. The raw pointer is taken before
    // ownership moves to `parts_`, and serves to connect the click.
    const auto addButton = [&](const char* label, const char* iconName, const char* cssClass) {
      auto button = std::make_unique<Gtk::Button>(label);
      if (iconName != nullptr) {
        button->set_image_from_icon_name(iconName, Gtk::ICON_SIZE_BUTTON);
        button->set_always_show_image(true);
      }
      button->get_style_context()->add_class(cssClass);
      actionsBox_.pack_start(*button, false, false);
      actions_.push_back(button.get());
      Gtk::Button* raw = button.get();
      parts_.push_back(std::move(button));
      return raw;
    };
    if (offersManualDownload(state)) {
      // Relies on offersManualDownload answering true only for a state with a manifest. The
      // address is copied into the click handler, because `state` is only borrowed for this call.
      const std::string url = state.manifest->url;
      addButton("Baixar manualmente", "folder-download-symbolic", "pdv-outlined")
          ->signal_clicked()
          .connect([this, url] { openManualDownload(url); });
    }
    addButton("Continuar usando", nullptr, "pdv-text")->signal_clicked().connect([this] {
      container_.read(updateControllerProvider.notifier()).continueWithoutUpdate();
    });
    addButton("Tentar novamente", "view-refresh-symbolic", "pdv-filled")
        ->signal_clicked()
        .connect([this] { container_.read(updateControllerProvider.notifier()).retry().detach(); });
  }
  // New GTK widgets start hidden, so each rebuild has to show them again.
  show_all();
}

void MandatoryUpdateScreen::openManualDownload(const std::string& url) {
  // Parsing serves only as a check: text that is not an absolute URI, such as one without a
  // scheme, ends here without a message. The parsed form is released at once and the original text
  // is passed on.
  GUri* parsed = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (parsed == nullptr) {
    return;
  }
  g_uri_unref(parsed);
  try {
    auto launcher = std::make_shared<UriLauncher>(container_.read(channelRegistryProvider));
    launcher->launch(url).detach();
  } catch (const std::exception&) {
    // Outside the launcher (no channels): the desktop's handler directly.
    if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, nullptr)) {
      createLogger("Update")->warn("Could not open the manual download");
    }
  }
}

}  // namespace pdv
