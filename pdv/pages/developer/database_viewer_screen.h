#pragma once
// "Stores": the in-memory database at a glance. The 26 record stores with
// their record counts and stored sync cursors, the records of the chosen
// store as one list model (tens of thousands of rows stay one widget), and
// the chosen record as indented JSON that can be copied. Read only.

#include <gtkmm.h>

#include <boost/json/array.hpp>
#include <map>
#include <optional>
#include <string>

#include "base/async/alive_token.h"
#include "base/providers/providers.h"
#include "core/sync/resource_type.h"

namespace pdv {

// One row per record (bold title over the id line), appended to `model`:
// what the viewer's record list holds.
void fillRecordRows(Gtk::ListStore& model, const Gtk::TreeModelColumn<Glib::ustring>& column,
                    const boost::json::array& records);

class DatabaseViewerScreen : public Gtk::Box {
 public:
  explicit DatabaseViewerScreen(ProviderContainer& container);
  ~DatabaseViewerScreen() override;

  // The chosen store's records as the viewer shows them (a copy).
  const boost::json::array& items() const { return items_; }
  const std::optional<ResourceType>& selectedResource() const { return selectedResource_; }
  std::optional<std::size_t> selectedItem() const { return selectedItem_; }
  // A tap on the store's row (wide: its records; narrow: their page).
  void tapStore(ResourceType resource);
  // A tap on a record row (wide: the detail; narrow: its page).
  void tapRecord(std::size_t index);
  void reload();
  void copySelected();
  // The store row's texts: title, cursor line (empty for notifications),
  // count.
  struct StoreRowTexts {
    std::string title;
    std::string cursor;
    std::size_t count = 0;
  };
  StoreRowTexts storeRow(ResourceType resource) const;
  std::string recordsHeader() const;
  std::string detailText() const { return detailText_; }
  bool detailShown() const { return detailShown_; }
  bool wide() const { return wide_; }
  // Narrow pages: 0 the store list, 1 a store's records, 2 a record.
  int narrowDepth() const { return depth_; }
  void back();
  Gtk::TreeView& recordList() { return records_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  struct StoreColumns : Gtk::TreeModelColumnRecord {
    Gtk::TreeModelColumn<Glib::ustring> text;
    Gtk::TreeModelColumn<Glib::ustring> badge;
    StoreColumns() {
      add(text);
      add(badge);
    }
  };
  struct RecordColumns : Gtk::TreeModelColumnRecord {
    Gtk::TreeModelColumn<Glib::ustring> text;
    RecordColumns() { add(text); }
  };

  void loadCursors();
  void loadResource(ResourceType resource);
  void fillStores();
  void fillRecords();
  void showDetail();
  void setWide(bool wide);
  void relayout();
  boost::json::array readRecords(ResourceType resource) const;

  ProviderContainer& container_;
  std::optional<ResourceType> selectedResource_;
  boost::json::array items_;
  std::optional<std::size_t> selectedItem_;
  std::map<std::string, std::string> cursors_;
  std::string detailText_;
  bool detailShown_ = false;
  bool wide_ = true;
  std::optional<bool> measuredWide_;
  int depth_ = 0;

  StoreColumns storeColumns_;
  RecordColumns recordColumns_;
  Glib::RefPtr<Gtk::ListStore> storeModel_;
  Glib::RefPtr<Gtk::ListStore> recordModel_;
  Gtk::Box wideRow_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Box storesPane_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label storesHeader_;
  Gtk::ScrolledWindow storesScroll_;
  Gtk::TreeView stores_;
  Gtk::Grid split_;
  Gtk::Box recordsPane_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box recordsBar_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Button recordsBack_;
  Gtk::Label recordsHeader_;
  Gtk::Stack recordsBody_;
  Gtk::Label noRecords_;
  Gtk::ScrolledWindow recordsScroll_;
  Gtk::TreeView records_;
  Gtk::Box detailPane_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box detailBar_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Button detailBack_;
  Gtk::Label detailTitle_;
  Gtk::ScrolledWindow detailScroll_;
  Gtk::Label detailJson_;
  AliveToken alive_;
};

}  // namespace pdv
