/*
 * Shows the inbox's conversations in a panel with a number filter, a search field, three tabs and
 * a tile for each match. The constructor builds the lasting widgets once; `render()` then rebuilds
 * the tabs, the failure row and the tiles from the watched providers, and is the callback for
 * their changes. Choosing a number, typing a search or clicking a tab writes to a provider, and
 * the display follows from there. As `render()` also writes to the filter and the search field,
 * two flags keep those writes from being taken for the operator's. A new selection additionally
 * switches to the tab that holds it.
 */
#include "pdv/widgets/inbox/conversation_list.h"

#include <date/tz.h>

#include "core/inbox/whatsapp_text.h"
#include "pdv/inbox/inbox_clock.h"
#include "pdv/inbox/inbox_texts.h"
#include "pdv/widgets/inbox/inbox_avatar.h"
#include "pdv/widgets/inbox/inbox_surface.h"
#include "ui/widgets/accessible_name.h"

namespace pdv {

namespace {

// Used for previews, centred notes, the titles of tabs not chosen and the chip of closed
// conversations.
constexpr Argb kListSecondary = AppPalette::mutedText;

// Returns a reference into `view`, so the result must not outlive it. The resolved case leaves the
// switch for the final return, which gives the function a result on every path.
const std::vector<InboxConversation>& listOfTab(const InboxView& view, InboxListTab tab) {
  switch (tab) {
    case InboxListTab::waiting:
      return view.waiting;
    case InboxListTab::progress:
      return view.progress;
    case InboxListTab::resolved:
      break;
  }
  return view.resolved;
}

bool listHolds(const std::vector<InboxConversation>& list, const std::string& id) {
  return std::any_of(list.begin(), list.end(),
                     [&id](const InboxConversation& c) { return c.id == id; });
}

// The note for a body without tiles: expanding claims the free height, and the alignment then
// centres the text in it.
Gtk::Label* listCentred(const std::string& text) {
  auto* label = inboxLabel(text, {.color = kListSecondary});
  label->set_xalign(0.5);
  label->set_valign(Gtk::ALIGN_CENTER);
  label->set_vexpand(true);
  return label;
}

}  // namespace

// The three callbacks may be empty; they are tested before each call. The providers are first
// watched by the `render()` at the end, once the widgets it fills are set up.
ConversationList::ConversationList(ProviderContainer& container,
                                   std::optional<std::string> selectedId,
                                   std::function<void(const std::string&)> onSelect,
                                   std::function<void()> onNewConversation,
                                   std::function<void()> onOpenIgnoredNumbers)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      container_(container),
      selectedId_(std::move(selectedId)),
      onSelect_(std::move(onSelect)),
      onNewConversation_(std::move(onNewConversation)),
      onOpenIgnoredNumbers_(std::move(onOpenIgnoredNumbers)),
      watches_(container, [this] { render(); }) {
  set_name("inbox-conversation-list");
  set_margin_top(8);
  // The number filter's slot asks for the free width of the header row; that
  // must not spread to the panel, which keeps its layout's width beside the
  // thread.
  set_hexpand(false);

  numbers_.set_name("inbox-instance-filter");
  numbers_.signal_changed().connect([this] {
    const int row = numbers_.get_active_row_number();
    // Refilling the combo box fires this signal too, and an empty one reports row -1.
    // `numberKeys_` runs parallel to the rows, with row 0 holding no key, which sets the filter to
    // nothing.
    if (fillingNumbers_ || row < 0 || row >= static_cast<int>(numberKeys_.size())) {
      return;
    }
    container_.read(inboxInstanceFilterProvider.notifier()).set(numberKeys_[row]);
  });
  // A long number label is cut rather than widening the panel.
  for (Gtk::CellRenderer* cell : numbers_.get_cells()) {
    if (auto* text = dynamic_cast<Gtk::CellRendererText*>(cell)) {
      text->property_ellipsize() = Pango::ELLIPSIZE_END;
      text->property_width_chars() = 6;
    }
  }
  // The slot stays in the header even while the filter is taken out of it, so the button and the
  // menu keep their place at the right.
  numberSlot_.set_hexpand(true);
  header_.pack_start(numberSlot_, true, true);

  auto* newBox = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* newIcon = Gtk::make_managed<Gtk::Image>();
  newIcon->set_from_icon_name("chat-message-new-symbolic", Gtk::ICON_SIZE_BUTTON);
  newBox->pack_start(*newIcon, Gtk::PACK_SHRINK);
  newBox->pack_start(*inboxLabel("Nova conversa", {.color = InboxPalette::kOnActionColor,
                                                   .weight = 600}),
                     Gtk::PACK_SHRINK);
  newConversation_.add(*newBox);
  newConversation_.set_name("inbox-new-conversation");
  newConversation_.get_style_context()->add_class("suggested-action");
  newConversation_.signal_clicked().connect([this] {
    if (onNewConversation_) {
      onNewConversation_();
    }
  });
  header_.pack_start(newConversation_, Gtk::PACK_SHRINK);

  auto* ignored = Gtk::make_managed<Gtk::MenuItem>("Números sem robô");
  ignored->set_name("inbox-menu-ignored");
  ignored->signal_activate().connect([this] {
    if (onOpenIgnoredNumbers_) {
      onOpenIgnoredNumbers_();
    }
  });
  menu_.append(*ignored);
  // A popup menu is a window of its own, so the `show_all()` at the end of the constructor does
  // not reach its items.
  menu_.show_all();
  menuButton_.set_popup(menu_);
  menuButton_.set_name("inbox-menu");
  setIconTooltip(menuButton_, "Mais opções");
  menuButton_.set_relief(Gtk::RELIEF_NONE);
  auto* dots = Gtk::make_managed<Gtk::Image>();
  dots->set_from_icon_name("view-more-symbolic", Gtk::ICON_SIZE_BUTTON);
  menuButton_.set_image(*dots);
  header_.pack_start(menuButton_, Gtk::PACK_SHRINK);
  header_.set_margin_start(12);
  header_.set_margin_end(8);
  pack_start(header_, Gtk::PACK_SHRINK);

  search_.set_name("inbox-search");
  search_.set_placeholder_text("Buscar por nome ou telefone");
  search_.set_icon_from_icon_name("system-search-symbolic");
  search_.set_margin_start(12);
  search_.set_margin_end(12);
  {
    // Dense, as the list's own field rather than a form's.
    auto css = Gtk::CssProvider::create();
    css->load_from_data("entry { padding: 6px 10px; min-height: 0; }");
    search_.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  }
  // Set before the handler is connected, so the stored query is not written straight back to its
  // provider.
  search_.set_text(container_.read(inboxListQueryProvider));
  search_.signal_changed().connect([this] {
    // `render()` raises the flag while it copies a query into the field; only other changes go to
    // the provider.
    if (!settingSearch_) {
      container_.read(inboxListQueryProvider.notifier()).set(search_.get_text());
    }
  });
  pack_start(search_, Gtk::PACK_SHRINK);

  tabs_.set_homogeneous(true);
  pack_start(tabs_, Gtk::PACK_SHRINK);
  pack_start(failureSlot_, Gtk::PACK_SHRINK);
  body_.set_vexpand(true);
  pack_start(body_, true, true);
  // No sideways scrolling: the tiles have to fit the panel's width, which is why their texts are
  // cut. The scroller is not packed here; `render()` puts it into the body when there are tiles to
  // show.
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.add(tiles_);
  scroller_.set_vexpand(true);
  render();
  show_all();
}

// The width enters through the size request below, so a change has to queue a new layout. Zero or
// less leaves the panel at the width its children ask for.
void ConversationList::setPanelWidth(int width) {
  if (width != panelWidth_) {
    panelWidth_ = width;
    queue_resize();
  }
}

void ConversationList::get_preferred_width_vfunc(int& minimum, int& natural) const {
  Gtk::Box::get_preferred_width_vfunc(minimum, natural);
  if (panelWidth_ > 0) {
    // The panel has its layout's width: long names, previews, number
    // labels and tab titles are cut to fit it.
    minimum = std::max(minimum, panelWidth_);
    // With a panel width of 360, children asking for 280 at least and 520 by preference get 360
    // for both. If they need 400 at least, both become 400, because a minimum below the children's
    // own would let them be squeezed too far.
    natural = minimum;
  }
}

void ConversationList::get_preferred_width_for_height_vfunc(int /*height*/, int& minimum,
                                                            int& natural) const {
  // The rows wrap and cut by width; the height they are given changes
  // nothing in the panel's width.
  get_preferred_width_vfunc(minimum, natural);
}

// Setting the same id again does nothing, so a tab the operator has opened since then stays open.
// Clearing the selection repaints the tiles but leaves the tab alone.
void ConversationList::setSelectedId(std::optional<std::string> id) {
  if (id == selectedId_) {
    return;
  }
  const bool follow = id.has_value();
  selectedId_ = std::move(id);
  render();
  if (follow) {
    followSelection();
  }
}

void ConversationList::followSelection() {
  // After the current frame, so the tab switch is not part of the tap's own
  // redraw.
  const AliveToken::Guard guard = alive_.guard();
  // By the time this runs the list may be destroyed or the selection cleared, so both are checked.
  // The id is read here rather than captured: after two quick selections both callbacks look for
  // the later one.
  Glib::signal_idle().connect_once([this, guard] {
    if (!guard.alive() || !selectedId_) {
      return;
    }
    const InboxView& view = container_.read(inboxViewProvider);
    // The first list that holds the conversation decides the tab. If none does, for instance
    // because it has not loaded yet, the current tab stays.
    for (InboxListTab tab : {InboxListTab::waiting, InboxListTab::progress, InboxListTab::resolved}) {
      if (listHolds(listOfTab(view, tab), *selectedId_)) {
        container_.read(inboxListTabProvider.notifier()).select(tab);
        return;
      }
    }
  });
}

// Brings the filter in line with the view. `keys` and `labels` grow in step behind a first entry
// that stands for all numbers, so an index found in one is valid in the other and in the combo
// box.
void ConversationList::renderNumbers(const InboxView& view) {
  std::vector<std::optional<std::string>> keys{std::nullopt};
  std::vector<std::string> labels{"Todos os números"};
  for (const auto& option : view.numberOptions) {
    keys.emplace_back(option.key);
    labels.push_back(option.label);
  }
  // Emptying, filling and choosing a row all emit "changed"; without the flag they would be stored
  // as the operator's choice.
  fillingNumbers_ = true;
  if (keys != numberKeys_) {
    numbers_.remove_all();
    for (const auto& label : labels) {
      numbers_.append(label);
    }
    numberKeys_ = keys;
  }
  const auto found = std::find(keys.begin(), keys.end(), view.selectedNumber);
  // With numbers A and B the keys are none, A, B, so a selected B gives row 2. A selected number
  // that is no longer offered falls back to row 0.
  numbers_.set_active(found == keys.end() ? 0 : static_cast<int>(found - keys.begin()));
  fillingNumbers_ = false;
  const bool show = view.showNumberFilter();
  // The parent tells whether the filter is already in the slot, since a widget can be packed only
  // once. It is a member, so taking it out does not destroy it.
  if (show && numbers_.get_parent() == nullptr) {
    numberSlot_.pack_start(numbers_, true, true);
    numbers_.show();
  } else if (!show && numbers_.get_parent() != nullptr) {
    numberSlot_.remove(numbers_);
  }
}

// Builds one tab afresh for each render. The chosen tab has a bold title and a coloured underline;
// a count of zero adds no pill.
Gtk::Widget* ConversationList::tabButton(InboxListTab tab, const std::string& text,
                                         const std::string& key, bool chosen,
                                         std::size_t count) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(key);
  button->set_relief(Gtk::RELIEF_NONE);
  // A third of the panel each: the titles and the count need the button's
  // side padding.
  static const Glib::RefPtr<Gtk::CssProvider> tabCss = [] {
    auto css = Gtk::CssProvider::create();
    css->load_from_data("button { padding: 4px 2px; min-width: 0; }");
    return css;
  }();
  // One provider serves all tab buttons, as each render makes new ones and would otherwise parse
  // the same style again.
  button->get_style_context()->add_provider(tabCss, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  row->set_halign(Gtk::ALIGN_CENTER);
  auto* label = Gtk::make_managed<Gtk::Label>();
  const std::string weight = chosen ? "700" : "500";
  // Pango counts the size in 1024ths of a point, so 9984 is 9.75 points. The chosen title names no
  // colour and takes the theme's.
  label->set_markup("<span size=\"9984\" weight=\"" + weight + "\"" +
                    (chosen ? std::string() : " foreground=\"" + argbToHex(kListSecondary) + "\"") +
                    ">" + Glib::Markup::escape_text(text) + "</span>");
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  row->pack_start(*label, true, true);
  if (count > 0) {
    auto* pill = inboxPill(std::to_string(count), InboxPalette::kActionColor,
                           {.color = InboxPalette::kOnActionColor, .sizePx = 12, .weight = 600});
    pill->set_name("inbox-waiting-count");
    row->pack_start(*pill, Gtk::PACK_SHRINK);
  }
  column->pack_start(*row, Gtk::PACK_SHRINK);
  auto* underline = Gtk::make_managed<InboxSurface>();
  // The strip keeps its two pixels in tabs that are not chosen too, so the titles stay level when
  // the choice moves.
  underline->set_size_request(-1, 2);
  if (chosen) {
    underline->setFill(AppPalette::accent);
  }
  column->pack_start(*underline, Gtk::PACK_SHRINK);
  button->add(*column);
  button->signal_clicked().connect(
      [this, tab] { container_.read(inboxListTabProvider.notifier()).select(tab); });
  return button;
}

// Made anew for each use, because it goes either into the strip above the tiles or into the middle
// of an empty body.
Gtk::Widget* ConversationList::failureRow() {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_halign(Gtk::ALIGN_CENTER);
  row->pack_start(*inboxLabel("Não foi possível carregar as conversas", {.color = AppPalette::error}),
                  Gtk::PACK_SHRINK);
  auto* retry = Gtk::make_managed<Gtk::Button>("Tentar de novo");
  retry->set_name("inbox-list-retry");
  retry->set_relief(Gtk::RELIEF_NONE);
  retry->signal_clicked().connect([this] { container_.read(inboxControllerProvider.notifier()).refresh(); });
  row->pack_start(*retry, Gtk::PACK_SHRINK);
  return row;
}

// Builds the tile of one conversation: the avatar beside a column of title and time, preview and
// unread count, and in some states a chip. Nothing in it is updated later; a change shows when
// `render()` builds the tile again.
Gtk::Widget* ConversationList::tile(const InboxConversation& conversation, UtcTime now,
                                    const date::time_zone* zone, const InboxPalette& palette) {
  auto* surface = Gtk::make_managed<InboxSurface>();
  surface->set_name("inbox-tile-" + conversation.id);
  // An empty selection equals no id, so then no tile is filled. The fill takes a fraction: 12
  // percent becomes 0.12.
  if (selectedId_ == conversation.id) {
    surface->setFill(palette.selectedTile.color, palette.selectedTile.opacityPercent / 100.0);
  }
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_margin_start(12);
  row->set_margin_end(12);
  row->set_margin_top(8);
  row->set_margin_bottom(8);
  auto* avatar = Gtk::make_managed<InboxAvatar>(container_, conversation, 20, 600);
  avatar->set_name("inbox-avatar-" + conversation.id);
  avatar->set_valign(Gtk::ALIGN_START);
  row->pack_start(*avatar, Gtk::PACK_SHRINK);

  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* first = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* title = Gtk::make_managed<Gtk::Label>();
  // The title goes in as markup, so a name with "&" or "<" has to be escaped or the label would
  // fail to parse it.
  title->set_markup("<span weight=\"600\">" +
                    Glib::Markup::escape_text(inboxListTitle(conversation)) + "</span>");
  title->set_xalign(0);
  // The title takes the width the time leaves over and is cut there, so the time stays whole.
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  first->pack_start(*title, true, true);
  // The time is small text: the inbox's own muted colour for times keeps it
  // readable on the dark list, where the shared grey fades to under 3:1.
  first->pack_end(*inboxLabel(inboxListTimeLabel(conversation.lastMessageAt, now, zone),
                              {.color = palette.muted, .sizePx = 12}),
                  Gtk::PACK_SHRINK);
  column->pack_start(*first, Gtk::PACK_SHRINK);

  auto* second = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  const std::string preview = conversation.lastMessagePreview
                                  ? whatsAppPlain(*conversation.lastMessagePreview)
                                  : std::string("Sem mensagens");
  // One line: the preview's own line breaks become blanks.
  std::string oneLine = preview;
  std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
  second->pack_start(*inboxLabel(oneLine, {.color = kListSecondary}, true), true, true);
  if (conversation.unreadCount > 0) {
    auto* badge = inboxPill(std::to_string(conversation.unreadCount), InboxPalette::kActionColor,
                            {.color = InboxPalette::kOnActionColor, .sizePx = 12, .weight = 600});
    badge->set_name("inbox-unread-" + conversation.id);
    second->pack_end(*badge, Gtk::PACK_SHRINK);
  }
  column->pack_start(*second, Gtk::PACK_SHRINK);

  // Stays empty for a conversation in progress, and for a closed one whose reason is neither
  // "resolved" nor "stale"; no chip is packed then.
  std::optional<std::string> chip;
  Argb chipBackground = 0;
  Argb chipInk = 0;
  if (conversation.state == InboxConversationState::waiting) {
    chip = waitingReasonLabel(conversation.stateReason);
    // Urgency changes the colours alone; the wording comes from the reason either way.
    if (isUrgentWaitingReason(conversation.stateReason)) {
      chipBackground = AppPalette::error;
      chipInk = AppPalette::black;
    } else {
      chipBackground = palette.alert;
      chipInk = palette.alertInk;
    }
  } else if (conversation.state == InboxConversationState::closed) {
    if (conversation.stateReason == "resolved") {
      chip = "Resolvida";
    } else if (conversation.stateReason == "stale") {
      chip = "Encerrada por inatividade";
    }
    chipBackground = palette.chip;
    chipInk = kListSecondary;
  }
  if (chip) {
    column->pack_start(*inboxPill(*chip, chipBackground, {.color = chipInk, .sizePx = 11, .weight = 600}, 6),
                       Gtk::PACK_SHRINK);
  }
  row->pack_start(*column, true, true);
  surface->add(*row);
  // Copied for the handler, which can run long after the reference to the conversation has ceased
  // to be valid.
  const std::string id = conversation.id;
  // The tile reports the left button and does not mark itself: the highlight follows
  // `selectedId_`, which `setSelectedId()` changes. Returning true ends the event here for the
  // other buttons as well.
  surface->signal_button_release_event().connect([this, id](GdkEventButton* event) {
    if (event->button == 1 && onSelect_) {
      onSelect_(id);
    }
    return true;
  });
  return surface;
}

// Rebuilds whatever depends on the providers. All of them are watched at the top, before any
// branch, so that a render ending in a note or a spinner still follows the ones it did not need,
// such as the clock.
void ConversationList::render() {
  const InboxView& view = watches_.watch(inboxViewProvider);
  const InboxState& state = watches_.watch(inboxControllerProvider);
  const InboxListTab tab = watches_.watch(inboxListTabProvider);
  const std::string& query = watches_.watch(inboxListQueryProvider);
  const InboxClock& clock = watches_.watch(inboxClockProvider);
  const InboxPalette palette = inboxPaletteOf(container_, &watches_);

  renderNumbers(view);
  // The operator's own typing comes back through the provider already equal to the field, which is
  // then left alone. A query set elsewhere is copied in, with the flag up so that it is not sent
  // back.
  if (search_.get_text() != query) {
    settingSearch_ = true;
    search_.set_text(query);
    settingSearch_ = false;
  }

  // The children come as a separate list, so removing them while walking it is sound. The old
  // buttons are managed and go away with their removal.
  for (Gtk::Widget* child : tabs_.get_children()) {
    tabs_.remove(*child);
  }
  // The waiting tab passes its real count; the other two pass 0 and so show no pill, however many
  // conversations they hold.
  tabs_.pack_start(*tabButton(InboxListTab::waiting, "Aguardando", "inbox-tab-waiting",
                              tab == InboxListTab::waiting, view.waiting.size()));
  tabs_.pack_start(*tabButton(InboxListTab::progress, "Em andamento", "inbox-tab-progress",
                              tab == InboxListTab::progress, 0));
  tabs_.pack_start(*tabButton(InboxListTab::resolved, "Resolvidas", "inbox-tab-resolved",
                              tab == InboxListTab::resolved, 0));
  // New widgets start hidden, and the constructor's `show_all()` covers just the first render.
  tabs_.show_all();

  // Looks at all three lists, whatever the tab or the search, to tell an inbox with nothing in it
  // from a tab or query without matches.
  const bool allEmpty = view.waiting.empty() && view.progress.empty() && view.resolved.empty();
  for (Gtk::Widget* child : failureSlot_.get_children()) {
    failureSlot_.remove(*child);
  }
  // After a failure with conversations still at hand, the tiles stay and the notice sits above
  // them. With none, the body shows it instead.
  if (state.failure && !allEmpty) {
    failureSlot_.pack_start(*failureRow(), Gtk::PACK_SHRINK);
    failureSlot_.show_all();
  }

  // This also takes out the scroller, which is a member and survives to be packed again; notes and
  // spinners are managed and are dropped.
  for (Gtk::Widget* child : body_.get_children()) {
    body_.remove(*child);
  }
  for (Gtk::Widget* child : tiles_.get_children()) {
    tiles_.remove(*child);
  }
  // Lists the ids in the order of the tiles, and being empty later means that the tab has nothing
  // to show.
  shownIds_.clear();
  if (allEmpty) {
    // The failure is tested first, so an unsuccessful load offers a retry rather than a claim that
    // there are no conversations. The spinner is left for the time before anything has loaded or
    // failed.
    if (state.failure) {
      auto* row = failureRow();
      row->set_valign(Gtk::ALIGN_CENTER);
      row->set_vexpand(true);
      body_.pack_start(*row, true, true);
    } else if (state.loaded) {
      body_.pack_start(*listCentred("Nenhuma conversa"), true, true);
    } else {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->set_name("inbox-list-loading");
      spinner->set_size_request(24, 24);
      spinner->set_halign(Gtk::ALIGN_CENTER);
      spinner->set_valign(Gtk::ALIGN_CENTER);
      spinner->set_vexpand(true);
      spinner->start();
      body_.pack_start(*spinner, true, true);
    }
  } else {
    for (const InboxConversation& conversation : listOfTab(view, tab)) {
      // The search narrows the chosen tab only; matches in the other tabs do not appear here.
      if (inboxMatchesSearch(conversation, query)) {
        tiles_.pack_start(*tile(conversation, clock.now(), clock.zone(), palette), Gtk::PACK_SHRINK);
        shownIds_.push_back(conversation.id);
      }
    }
    if (!shownIds_.empty()) {
      body_.pack_start(scroller_, true, true);
    } else {
      // Three conversations and a query matching none give "Nenhum resultado". If trimming leaves
      // nothing of the query, the tab itself is reported as empty.
      body_.pack_start(*listCentred(inboxTrim(query).empty() ? "Nenhuma conversa nesta aba"
                                                             : "Nenhum resultado"),
                       true, true);
    }
  }
  body_.show_all();
}

}  // namespace pdv
