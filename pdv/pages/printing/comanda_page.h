#pragma once
// The ticket layout editor of one printer: its header, the print client's
// warning, the actions (test prints, copy, apply to all, reset, discard,
// save), tabs for the customer copy, the kitchen copy and the printer's
// paper settings, and the live preview of a sample ticket. Everything it
// changes goes through the printer's ComandaEditorNotifier.

#include <gtkmm.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/printing/comanda_preview_request.h"
#include "core/printing/comanda_sample.h"
#include "pdv/printing/comanda_editor_notifier.h"
#include "pdv/printing/comanda_page_frame.h"

namespace pdv {

class ComandaOptions;
class ComandaPreview;
class ComandaPrinterTab;

class ComandaEditor : public Gtk::Box {
 public:
  static constexpr int kWideWidth = 840;

  ComandaEditor(ProviderContainer& container, std::string printerKey);
  ~ComandaEditor() override;

  // What the page shows, for the screen tests.
  std::optional<ComandaTab> tab() const { return tab_; }
  const std::string& via() const { return via_; }
  ComandaSample sample() const { return sample_; }
  bool printing() const { return printing_; }
  bool wide() const { return wide_; }
  bool loaded() const { return content_ != nullptr; }
  Gtk::Label& titleLabel() { return title_; }
  Gtk::Label& subtitleLabel() { return subtitle_; }
  Gtk::Label& dirtyLabel() { return dirty_; }
  // "Alterações não salvas" on screen (its room is kept when it is not).
  bool dirtyShown() const { return dirtySlot_.get_visible_child() == &dirty_; }
  Gtk::Widget* banner() { return bannerShown_ ? &banner_ : nullptr; }
  Gtk::Label& bannerText() { return bannerText_; }
  Gtk::Button& recheckButton() { return recheck_; }
  Gtk::Button& tabButton(ComandaTab tab) { return tabs_.at(static_cast<int>(tab)); }
  bool tabBadgeShown(ComandaTab tab) const;
  // The actions row's buttons: "Imprimir teste", "Imprimir destaques",
  // "Copiar de outra impressora", "Aplicar em todas", "Voltar ao padrão",
  // "Descartar", "Salvar".
  Gtk::Button* action(const std::string& label);
  Gtk::ToggleButton& sampleButton(ComandaSample sample) {
    return samples_.at(static_cast<int>(sample));
  }
  ComandaOptions* options();
  ComandaPrinterTab* printerTab() { return printerTab_.get(); }
  ComandaPreview* preview() { return preview_.get(); }
  Gtk::Widget* errorView() { return error_; }

  void selectTab(ComandaTab tab);
  void chooseSample(ComandaSample sample);
  // The actions of the buttons; each finishes once its toast was shown.
  Task<void> printTest();
  Task<void> printHighlights();
  Task<void> printCharsetSheet();
  Task<void> save();
  Task<void> copyFromAnother();
  Task<void> applyToAll();
  void reset();
  void discard();

 private:
  enum class PrintKind { sample, highlights, charset };
  static Task<void> runPrint(ComandaEditor* self, AliveToken::Guard alive, PrintKind kind);
  static Task<void> runSave(ComandaEditor* self, AliveToken::Guard alive);
  static Task<void> runCopy(ComandaEditor* self, AliveToken::Guard alive);
  static Task<void> runApplyAll(ComandaEditor* self, AliveToken::Guard alive);

  ComandaEditorNotifier& notifier();
  void refresh();
  void buildContent();
  void placeContent();
  void showState(const ComandaEditorState& state);
  void showDirty(bool dirty);
  void refreshBody(const ComandaEditorState& state);
  ComandaPreviewRequest previewRequest(const ComandaEditorState& state) const;

  ProviderContainer& container_;
  std::string key_;
  ProviderSubscriptionSet watches_;
  ProviderSubscription lifecycle_;
  AliveToken alive_;

  std::optional<ComandaTab> tab_;
  std::string via_ = "order";
  ComandaSample sample_ = ComandaSample::delivery;
  bool printing_ = false;
  bool wide_ = true;
  bool narrowPreview_ = false;
  bool testsAllowed_ = false;
  bool bannerShown_ = false;
  std::optional<ComandaEditorState> state_;

  Gtk::Widget* loading_ = nullptr;
  Gtk::Widget* error_ = nullptr;
  Gtk::Widget* content_ = nullptr;

  // Kept across layouts and state changes.
  Gtk::Box header_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Label title_;
  Gtk::Label subtitle_;
  Gtk::Stack dirtySlot_;
  Gtk::Label dirty_;
  Gtk::Box clean_;
  Gtk::Box banner_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label bannerText_;
  Gtk::Button recheck_;
  Gtk::Box actions_{Gtk::ORIENTATION_HORIZONTAL, 6};
  Gtk::FlowBox actionsFlow_;
  std::vector<std::pair<std::string, Gtk::Button*>> actionButtons_;
  Gtk::Box tabStrip_{Gtk::ORIENTATION_HORIZONTAL, 0};
  std::array<Gtk::Button, 3> tabs_;
  std::array<Gtk::Label, 3> tabLabels_;
  std::array<Gtk::Label, 3> tabBadges_;
  std::array<Glib::RefPtr<Gtk::CssProvider>, 3> tabCss_;
  std::array<Glib::RefPtr<Gtk::CssProvider>, 3> labelCss_;
  Gtk::Stack body_;
  std::unique_ptr<ComandaOptions> orderOptions_;
  std::unique_ptr<ComandaOptions> productionOptions_;
  std::unique_ptr<ComandaPrinterTab> printerTab_;
  Gtk::Box previewPane_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Box sampleRow_{Gtk::ORIENTATION_HORIZONTAL, 0};
  std::array<Gtk::ToggleButton, 3> samples_;
  std::unique_ptr<ComandaPreview> preview_;
  // The narrow layout's pieces.
  Gtk::Box narrowSwitch_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::ToggleButton showOptions_;
  Gtk::ToggleButton showPreview_;
  Gtk::Box bottomBar_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::MenuButton more_;
  std::unique_ptr<Gtk::Menu> moreMenu_;
  Gtk::Button* narrowPrint_ = nullptr;
  Gtk::Button* narrowSave_ = nullptr;
  bool syncing_ = false;
};

// The routed page: the top bar "Configurar comanda" over the editor.
class ComandaPage : public Gtk::Box {
 public:
  ComandaPage(ProviderContainer& container, std::string printerKey);
  ~ComandaPage() override;

  ComandaEditor& editor() { return *editor_; }
  // The page showing that printer's editor, if any: the router's leave
  // guard asks its question over it.
  static ComandaPage* shown(const std::string& printerKey);

 private:
  std::string key_;
  ComandaEditor* editor_ = nullptr;
};

// The router's leave guard of the editor's routes.
Task<bool> leaveComandaPage(ProviderContainer& container, std::string printerKey);

// "Copiar de outra impressora": the chosen printer's id, or nothing.
Task<std::optional<std::string>> showComandaCopyDialog(Gtk::Widget& context,
                                                       std::vector<ComandaCopySource> sources);

}  // namespace pdv
