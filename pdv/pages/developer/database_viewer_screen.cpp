/*
 * Shows the in-memory stores, the records of the chosen one and one record as indented JSON, in
 * panes that sit side by side or one at a time. Data flows one way: the store registry is copied
 * into items_, items_ fills the record list, and selectedItem_ indexes items_ for the detail.
 * Every tap, reload or step back first changes that state, then refills the widgets it affects,
 * then calls relayout, which places the panes from wide_, depth_ and detailShown_. Width changes
 * arrive through size allocation and are applied later from an idle callback.
 */
#include "pdv/pages/developer/database_viewer_screen.h"

#include <spdlog/spdlog.h>

#include "core/data/store_registry.h"
#include "core/logging/logger.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "pdv/developer/developer_screen_texts.h"
#include "pdv/pages/developer/developer_parts.h"
#include "pdv/session/session_providers.h"
#include "pdv/shell/app_top_bar.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "ui/widgets/accessible_name.h"

namespace pdv {

namespace {

std::shared_ptr<spdlog::logger> viewerLogger() {
  return createLogger("DatabaseViewerScreen");
}

// Detaches a pane from whichever container holds it now, and does nothing when it has none. The
// panes are members of the screen, so taking one out leaves it alive and ready to be packed
// elsewhere.
void viewerTakeOut(Gtk::Widget& widget) {
  if (Gtk::Container* parent = widget.get_parent()) {
    parent->remove(widget);
  }
}

void viewerPlainList(Gtk::TreeView& view) {
  view.set_headers_visible(false);
  view.set_activate_on_single_click(true);
}

}  // namespace

// Appends exactly one row per element, so row n of the list stays element n of `records`;
// tapRecord relies on that to turn a tree path into an index. A value that is not a JSON object
// still gets a row, built from an empty object.
void fillRecordRows(Gtk::ListStore& model, const Gtk::TreeModelColumn<Glib::ustring>& column,
                    const boost::json::array& records) {
  static const boost::json::object kNoRecord;
  for (const boost::json::value& value : records) {
    const boost::json::object& record = value.is_object() ? value.get_object() : kNoRecord;
    Gtk::TreeModel::Row row = *model.append();
    // The renderer reads this column as Pango markup, so the record's own text is escaped while
    // the tags around it are not. A title of "A & B" goes in as "A &amp; B"; left raw, the
    // ampersand would make the markup invalid.
    row[column] = "<b>" + markupEscaped(itemTitle(record)) + "</b>\n<span size=\"small\">" +
                  markupEscaped(itemSubtitle(record)) + "</span>";
  }
}

// Builds all three panes once and fills them from the current state. The panes themselves are not
// packed here: relayout does that, now and after each later change.
DatabaseViewerScreen::DatabaseViewerScreen(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), container_(container) {
  set_name("database-viewer-screen");
  get_style_context()->add_class("pdv-page");
  auto* reloadButton = makeButton("Recarregar", "pdv-text", "view-refresh-symbolic");
  reloadButton->set_name("database-reload");
  reloadButton->signal_clicked().connect([this] { reload(); });
  pack_start(*Gtk::make_managed<AppTopBar>(
                 container_, AppTopBarOptions{.titleText = "Stores", .actions = {reloadButton}}),
             false, false);

  // Stores.
  storeModel_ = Gtk::ListStore::create(storeColumns_);
  stores_.set_model(storeModel_);
  stores_.set_name("database-stores");
  styleDeveloperList(stores_);
  viewerPlainList(stores_);
  {
    auto* text = Gtk::make_managed<Gtk::CellRendererText>();
    // The scroller never scrolls sideways, so a long text has to be cut with an ellipsis;
    // otherwise the longest one would set the minimum width of the pane.
    text->property_ellipsize() = Pango::ELLIPSIZE_END;
    text->set_padding(12, 6);
    auto* column = Gtk::make_managed<Gtk::TreeViewColumn>();
    column->pack_start(*text, true);
    column->add_attribute(text->property_markup(), storeColumns_.text);
    column->set_expand(true);
    stores_.append_column(*column);
    auto* badge = Gtk::make_managed<Gtk::CellRendererText>();
    badge->set_padding(12, 6);
    auto* badgeColumn = Gtk::make_managed<Gtk::TreeViewColumn>();
    badgeColumn->pack_start(*badge, false);
    badgeColumn->add_attribute(badge->property_markup(), storeColumns_.badge);
    stores_.append_column(*badgeColumn);
  }
  stores_.signal_row_activated().connect(
      [this](const Gtk::TreeModel::Path& path, Gtk::TreeViewColumn*) {
        // Rows are appended by fillStores in the order of byResource(), so the row number is also
        // the index into that list. The bounds check covers a path with no matching entry.
        const auto& all = container_.read(storeRegistryProvider)->byResource();
        if (!path.empty() && static_cast<std::size_t>(path[0]) < all.size()) {
          tapStore(all[static_cast<std::size_t>(path[0])].first);
        }
      });
  storesHeader_.set_xalign(0);
  storesHeader_.set_margin_start(12);
  storesHeader_.set_margin_top(12);
  storesHeader_.set_margin_bottom(8);
  storesHeader_.set_name("database-stores-header");
  styleWidget(storesHeader_, "font-weight: bold;");
  storesPane_.pack_start(storesHeader_, false, false);
  storesScroll_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  storesScroll_.add(stores_);
  storesPane_.pack_start(storesScroll_, true, true);

  // Records.
  recordModel_ = Gtk::ListStore::create(recordColumns_);
  records_.set_model(recordModel_);
  records_.set_name("database-records");
  styleDeveloperList(records_);
  viewerPlainList(records_);
  // Every row is as tall as the first: the view never measures 20,000 rows.
  records_.set_fixed_height_mode(true);
  {
    auto* text = Gtk::make_managed<Gtk::CellRendererText>();
    text->property_ellipsize() = Pango::ELLIPSIZE_END;
    text->set_padding(12, 6);
    auto* column = Gtk::make_managed<Gtk::TreeViewColumn>();
    column->pack_start(*text, true);
    column->add_attribute(text->property_markup(), recordColumns_.text);
    column->set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
    column->set_expand(true);
    records_.append_column(*column);
    auto* chevron = Gtk::make_managed<Gtk::CellRendererText>();
    // Set on the renderer and not bound to a model column, so the same sign is drawn in each row
    // and the model needs only one column.
    chevron->property_text() = "›";
    chevron->set_padding(12, 6);
    auto* chevronColumn = Gtk::make_managed<Gtk::TreeViewColumn>();
    chevronColumn->pack_start(*chevron, false);
    chevronColumn->set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
    // A fixed column is not measured from its content, so its width has to be given.
    chevronColumn->set_fixed_width(32);
    records_.append_column(*chevronColumn);
  }
  records_.signal_row_activated().connect(
      [this](const Gtk::TreeModel::Path& path, Gtk::TreeViewColumn*) {
        if (!path.empty()) {
          tapRecord(static_cast<std::size_t>(path[0]));
        }
      });
  recordsBack_.set_name("database-records-back");
  recordsBack_.set_relief(Gtk::RELIEF_NONE);
  recordsBack_.add(*makeIcon("go-previous-symbolic", 20));
  setAccessibleName(recordsBack_, "Voltar");
  recordsBack_.signal_clicked().connect([this] { back(); });
  recordsBar_.pack_start(recordsBack_, false, false);
  recordsHeader_.set_name("database-records-header");
  recordsHeader_.set_xalign(0);
  styleWidget(recordsHeader_, "font-weight: bold;");
  recordsBar_.pack_start(recordsHeader_, true, true);
  recordsBar_.set_margin_start(12);
  recordsBar_.set_margin_top(8);
  recordsBar_.set_margin_bottom(8);
  recordsPane_.pack_start(recordsBar_, false, false);
  recordsPane_.pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  noRecords_.set_text("Nenhum item encontrado");
  noRecords_.set_name("database-no-records");
  // The child names "empty" and "list" are the ones fillRecords switches between.
  recordsBody_.add(noRecords_, "empty");
  recordsScroll_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  recordsScroll_.add(records_);
  recordsBody_.add(recordsScroll_, "list");
  recordsPane_.pack_start(recordsBody_, true, true);
  recordsPane_.set_hexpand(true);
  recordsPane_.set_vexpand(true);
  styleWidget(recordsPane_, "border-left: 1px solid alpha(currentColor, 0.12);");

  // Detail.
  detailBack_.set_name("database-detail-back");
  detailBack_.set_relief(Gtk::RELIEF_NONE);
  detailBack_.add(*makeIcon("go-previous-symbolic", 20));
  setAccessibleName(detailBack_, "Voltar");
  detailBack_.signal_clicked().connect([this] { back(); });
  detailBar_.pack_start(detailBack_, false, false);
  detailTitle_.set_name("database-detail-title");
  detailTitle_.set_xalign(0);
  detailTitle_.set_ellipsize(Pango::ELLIPSIZE_END);
  styleWidget(detailTitle_, "font-weight: bold;");
  detailBar_.pack_start(detailTitle_, true, true);
  auto* copy = makeButton("Copiar JSON", "pdv-text", "edit-copy-symbolic");
  copy->set_name("database-copy-json");
  copy->signal_clicked().connect([this] { copySelected(); });
  detailBar_.pack_end(*copy, false, false);
  detailBar_.set_margin_start(12);
  detailBar_.set_margin_end(12);
  detailBar_.set_margin_top(8);
  detailBar_.set_margin_bottom(8);
  detailPane_.pack_start(detailBar_, false, false);
  detailPane_.pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  detailJson_.set_name("database-detail-json");
  detailJson_.set_selectable(true);
  detailJson_.set_xalign(0);
  detailJson_.set_yalign(0);
  detailJson_.set_line_wrap(true);
  // Breaks inside a word when needed. A long id or token has no spaces, and with sideways
  // scrolling off it would otherwise widen the pane.
  detailJson_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  styleWidget(detailJson_,
              "font-family: monospace; font-size: 12px; padding: 12px; "
              "border: 1px solid alpha(currentColor, 0.2); border-radius: 8px;");
  // The label draws its own border, so the gap between that border and the pane's edge comes from
  // the margins of this holder.
  auto* jsonHolder = Gtk::make_managed<Gtk::Box>();
  jsonHolder->set_margin_start(12);
  jsonHolder->set_margin_end(12);
  jsonHolder->set_margin_top(12);
  jsonHolder->set_margin_bottom(12);
  jsonHolder->pack_start(detailJson_, true, true);
  detailScroll_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  detailScroll_.add(*jsonHolder);
  detailPane_.pack_start(detailScroll_, true, true);
  detailPane_.set_hexpand(true);
  detailPane_.set_vexpand(true);
  styleWidget(detailPane_, "border-left: 1px solid alpha(currentColor, 0.12);");

  // Equal columns turn the spans used in relayout into proportions: 2 and 3 of 5 columns give the
  // records 40% and the detail 60% of the width.
  split_.set_column_homogeneous(true);
  split_.set_hexpand(true);
  split_.set_vexpand(true);
  storesPane_.set_size_request(250, -1);
  wideRow_.set_vexpand(true);
  pack_start(wideRow_, true, true);

  // The cursors come first because storeRow, called while the stores are filled, looks them up in
  // cursors_.
  loadCursors();
  fillStores();
  fillRecords();
  relayout();
  show_all();
  // show_all has just made the back buttons visible as well; this second pass sets them by wide_
  // again.
  relayout();
}

DatabaseViewerScreen::~DatabaseViewerScreen() = default;

// Collects the sync cursor of each pullable resource for the current tenant, keyed by the
// resource's JSON key. The new map replaces cursors_ only when the whole loop succeeds; with no
// tenant or a failed read, the earlier map stays and the screen goes on without an error.
void DatabaseViewerScreen::loadCursors() {
  std::optional<std::string> tenant;
  try {
    tenant = container_.read(currentTenantIdProvider);
  } catch (const std::exception& error) {
    viewerLogger()->debug("No tenant for the cursors: {}", error.what());
  }
  if (!tenant) {
    return;
  }
  std::map<std::string, std::string> cursors;
  try {
    std::shared_ptr<PreferencesService> preferences = container_.read(preferencesServiceProvider);
    for (ResourceType type : ResourceType::values()) {
      if (!type.pullable()) {
        continue;
      }
      const std::string key(type.jsonKey());
      // A resource with no stored cursor gets no entry, and storeRow passes that absence on as
      // nullopt.
      if (auto cursor = preferences->getSyncCursor(*tenant, key)) {
        cursors[key] = *cursor;
      }
    }
  } catch (const std::exception& error) {
    viewerLogger()->debug("Cursors unavailable: {}", error.what());
    return;
  }
  cursors_ = std::move(cursors);
}

// Puts together the texts of one row from the resource, cursors_ and the live store. A resource
// that is not pullable keeps an empty cursor, which fillStores takes as "no second line"; a
// resource with no store in the registry counts as 0.
DatabaseViewerScreen::StoreRowTexts DatabaseViewerScreen::storeRow(ResourceType resource) const {
  StoreRowTexts texts;
  texts.title = std::string(resource.displayName());
  if (resource.pullable()) {
    const auto it = cursors_.find(std::string(resource.jsonKey()));
    texts.cursor = storeCursorLine(it == cursors_.end() ? std::nullopt
                                                        : std::optional<std::string>(it->second));
  }
  if (AnyEntityStore* store = container_.read(storeRegistryProvider)->find(resource)) {
    texts.count = store->length();
  }
  return texts;
}

// Rebuilds the whole store list, so counts and cursors are read again each time. Clearing the
// model also drops the selection, so the row of selectedResource_ is looked for during the loop
// and selected again at the end.
void DatabaseViewerScreen::fillStores() {
  const auto& all = container_.read(storeRegistryProvider)->byResource();
  storesHeader_.set_text("Stores (" + std::to_string(all.size()) + ")");
  storeModel_->clear();
  std::size_t index = 0;
  std::optional<std::size_t> chosen;
  for (const auto& [resource, store] : all) {
    const StoreRowTexts texts = storeRow(resource);
    Gtk::TreeModel::Row row = *storeModel_->append();
    std::string text = markupEscaped(texts.title);
    if (!texts.cursor.empty()) {
      text += "\n<span size=\"x-small\" font_family=\"monospace\">" + markupEscaped(texts.cursor) +
              "</span>";
    }
    row[storeColumns_.text] = text;
    // One record is enough for the accent badge; a count of 0 gets the grey one.
    const bool some = texts.count >= 1;
    row[storeColumns_.badge] = "<span weight=\"bold\" size=\"small\" background=\"" +
                               (some ? markupColour(AppPalette::accent) : std::string("#E5E5E5")) +
                               "\" foreground=\"" +
                               (some ? std::string("#FFFFFF") : std::string("#525252")) + "\"> " +
                               std::to_string(texts.count) + " </span>";
    if (selectedResource_ && *selectedResource_ == resource) {
      chosen = index;
    }
    ++index;
  }
  if (chosen) {
    // Selecting a row does not activate it, so this does not lead back into tapStore.
    stores_.get_selection()->select(Gtk::TreeModel::Path(std::to_string(*chosen)));
  }
}

boost::json::array DatabaseViewerScreen::readRecords(ResourceType resource) const {
  std::shared_ptr<StoreRegistry> registry = container_.read(storeRegistryProvider);
  if (resource == ResourceType::stores) {
    // The stores' security codes stay masked on screen and on the clipboard.
    boost::json::array rows;
    for (const auto& store : registry->stores.all()) {
      rows.emplace_back(store->toDisplayJson());
    }
    return rows;
  }
  AnyEntityStore* store = registry->find(resource);
  // A resource without a store reads as an empty list, which then shows the "empty" page.
  return store != nullptr ? store->toJsonList() : boost::json::array();
}

// Switches the data only; the widgets still show the old records until fillRecords and showDetail
// run. The record selection is dropped because an index into the former items_ says nothing about
// the new ones.
void DatabaseViewerScreen::loadResource(ResourceType resource) {
  selectedResource_ = resource;
  selectedItem_.reset();
  items_ = readRecords(resource);
}

void DatabaseViewerScreen::fillRecords() {
  recordsHeader_.set_text(recordsHeader());
  // The model is detached while it is rebuilt, so the view does not have to react to each removed
  // and added row. Detaching loses the view's selection, which showDetail sets again afterwards.
  records_.unset_model();
  recordModel_->clear();
  fillRecordRows(*recordModel_.get(), recordColumns_.text, items_);
  records_.set_model(recordModel_);
  recordsBody_.set_visible_child(items_.empty() ? "empty" : "list");
}

std::string DatabaseViewerScreen::recordsHeader() const {
  return recordListHeader(
      selectedResource_ ? std::optional<std::string>(std::string(selectedResource_->displayName()))
                        : std::nullopt,
      items_.size());
}

// Handles a store tap, including a second tap on the same store, which reads its records afresh.
// showDetail has to run before relayout, because it sets the detailShown_ that decides how the
// wide split is divided.
void DatabaseViewerScreen::tapStore(ResourceType resource) {
  loadResource(resource);
  fillRecords();
  fillStores();
  if (!wide_) {
    depth_ = 1;
  }
  showDetail();
  relayout();
}

void DatabaseViewerScreen::tapRecord(std::size_t index) {
  // Guards the index before it is kept, since showDetail later reads items_ with it.
  if (index >= items_.size()) {
    return;
  }
  selectedItem_ = index;
  if (!wide_) {
    depth_ = 2;
  }
  showDetail();
  relayout();
}

// Brings the detail pane and the list's selection in line with selectedItem_. Without a chosen
// record it only clears detailText_ and the selection; the old labels stay, but relayout no longer
// places the pane when wide. It moves no panes itself, so callers follow it with relayout.
void DatabaseViewerScreen::showDetail() {
  detailShown_ = selectedItem_.has_value();
  if (!selectedItem_) {
    detailText_.clear();
    records_.get_selection()->unselect_all();
    return;
  }
  const boost::json::value& value = items_.at(*selectedItem_);
  static const boost::json::object kNoRecord;
  detailTitle_.set_text(itemTitle(value.is_object() ? value.get_object() : kNoRecord));
  // The same string is shown and later copied, so the clipboard gets the text that is on screen.
  detailText_ = indentedJson(value);
  detailJson_.set_text(detailText_);
  records_.get_selection()->select(Gtk::TreeModel::Path(std::to_string(*selectedItem_)));
}

void DatabaseViewerScreen::copySelected() {
  if (!detailShown_) {
    return;
  }
  copyToClipboard(detailText_);
  toastsOf(container_).show("Copiado para a área de transferência");
}

// Reads cursors and records again while keeping the chosen store. The chosen record is not kept,
// as loadResource resets it: after a refresh the same index could be another record.
void DatabaseViewerScreen::reload() {
  loadCursors();
  if (selectedResource_) {
    loadResource(*selectedResource_);
  }
  fillStores();
  fillRecords();
  showDetail();
  // With the record selection gone, a narrow record page has nothing to show, so the screen falls
  // back to the records page.
  if (!wide_ && depth_ == 2) {
    depth_ = 1;
  }
  relayout();
}

// Goes up one narrow page: 2 to 1 drops the record, 1 to 0 keeps the store. Because
// selectedResource_ survives, its row stays marked and its records are there again when the screen
// becomes wide.
void DatabaseViewerScreen::back() {
  if (depth_ == 2) {
    selectedItem_.reset();
    showDetail();
    depth_ = 1;
  } else if (depth_ == 1) {
    depth_ = 0;
  }
  relayout();
}

void DatabaseViewerScreen::setWide(bool wide) {
  if (wide == wide_) {
    return;
  }
  wide_ = wide;
  // Going narrow opens the deepest page the selection supports: a chosen record gives 2, a store
  // alone gives 1, nothing gives 0. Wide always has depth 0, since all panes share the row.
  depth_ = !wide_ && selectedResource_ ? (selectedItem_ ? 2 : 1) : 0;
  relayout();
}

// Takes every pane out and packs those the current state calls for. It can be called at any time
// and in any state, since nothing is assumed about where the panes were before.
void DatabaseViewerScreen::relayout() {
  viewerTakeOut(storesPane_);
  viewerTakeOut(recordsPane_);
  viewerTakeOut(detailPane_);
  viewerTakeOut(split_);
  recordsBack_.set_visible(!wide_);
  detailBack_.set_visible(!wide_);
  if (wide_) {
    wideRow_.pack_start(storesPane_, false, false);
    // With a record open the list takes columns 0 and 1 and the detail columns 2 to 4; without one
    // the list spans all five.
    split_.attach(recordsPane_, 0, 0, detailShown_ ? 2 : 5, 1);
    if (detailShown_) {
      split_.attach(detailPane_, 2, 0, 3, 1);
    }
    wideRow_.pack_start(split_, true, true);
  } else if (depth_ == 0) {
    wideRow_.pack_start(storesPane_, true, true);
  } else if (depth_ == 1) {
    wideRow_.pack_start(recordsPane_, true, true);
  } else {
    wideRow_.pack_start(detailPane_, true, true);
  }
  // Panes packed for the first time have never been shown.
  wideRow_.show_all();
  // show_all above also reveals the back buttons, so their visibility is set once more after it.
  // They are shown in narrow mode only.
  recordsBack_.set_visible(!wide_);
  detailBack_.set_visible(!wide_);
}

// Runs on every allocation. The callback is deferred by followDeveloperWidth, because repacking
// panes in the middle of an allocation would change the widget tree that is being laid out; the
// guard drops the callback if the screen is gone by then.
void DatabaseViewerScreen::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  followDeveloperWidth(*this, allocation, measuredWide_, alive_.guard(),
                       [this](bool wide) { setWide(wide); });
}

}  // namespace pdv
