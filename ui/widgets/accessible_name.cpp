/*
 * Decides what assistive technology reads as a widget's name, in two ways. For whole classes of
 * widgets it swaps the get_name function in the toolkit's accessible classes, falling back on
 * tooltips and on a table of icon names. For a single widget it sets the ATK name directly and can
 * tie it to the tooltip. The class-wide part must be installed once before names are read; the
 * functions for single widgets work without it.
 */
#include "ui/widgets/accessible_name.h"

#include <atk/atk.h>
#include <gtk/gtk-a11y.h>

#include <string_view>

#include "ui/widgets/accessible_roles.h"

namespace pdv {

namespace {

// Keys for data attached to the GObject itself: the first marks a widget whose tooltip handler is
// connected, the second owns the tooltip text last handed out as an image's name.
constexpr const char* kFollowsTooltip = "pdv-name-follows-tooltip";
constexpr const char* kImageTooltipKey = "pdv-image-tooltip-read";

// The toolkit returns a newly allocated string, freed here once ATK has copied it. A null or empty
// tooltip leaves the current name as it is.
void nameAfterTooltip(GtkWidget* widget) {
  gchar* tooltip = gtk_widget_get_tooltip_text(widget);
  if (tooltip != nullptr && *tooltip != '\0') {
    atk_object_set_name(gtk_widget_get_accessible(widget), tooltip);
  }
  g_free(tooltip);
}

void tooltipChanged(GObject* object, GParamSpec*, gpointer) {
  nameAfterTooltip(GTK_WIDGET(object));
}

// Every icon the toolkit names an image after, with what it reads as here.
struct IconName {
  // Stored without the "-symbolic" ending, since iconNameFor strips it from the id before
  // comparing.
  std::string_view icon;
  const char* name;
};
// Searched from the top with exact comparison, so an id needs one entry. The names are string
// literals, which lets callers return them as borrowed strings that never expire.
constexpr IconName kIconNames[] = {
    {"application-exit", "Sair"},
    {"dialog-error", "Erro"},
    {"dialog-information", "Informação"},
    {"dialog-question", "Pergunta"},
    {"dialog-warning", "Aviso"},
    {"document-new", "Novo"},
    {"document-open", "Abrir"},
    {"document-print", "Imprimir"},
    {"document-print-preview", "Visualizar impressão"},
    {"document-properties", "Propriedades"},
    {"document-revert", "Reverter"},
    {"document-save", "Salvar"},
    {"document-save-as", "Salvar como"},
    {"drive-harddisk", "Disco rígido"},
    {"edit-clear", "Limpar"},
    {"edit-copy", "Copiar"},
    {"edit-cut", "Recortar"},
    {"edit-delete", "Excluir"},
    {"edit-find", "Buscar"},
    {"edit-find-replace", "Buscar e substituir"},
    {"edit-paste", "Colar"},
    {"edit-redo", "Refazer"},
    {"edit-select-all", "Selecionar tudo"},
    {"edit-undo", "Desfazer"},
    {"format-indent-less", "Diminuir recuo"},
    {"format-indent-more", "Aumentar recuo"},
    {"format-justify-center", "Centralizar"},
    {"format-justify-fill", "Justificar"},
    {"format-justify-left", "Alinhar à esquerda"},
    {"format-justify-right", "Alinhar à direita"},
    {"format-text-bold", "Negrito"},
    {"format-text-italic", "Itálico"},
    {"format-text-strikethrough", "Tachado"},
    {"format-text-underline", "Sublinhado"},
    {"go-bottom", "Fim"},
    {"go-down", "Para baixo"},
    {"go-first", "Primeiro"},
    {"go-home", "Início"},
    {"go-jump", "Ir para"},
    {"go-last", "Último"},
    {"go-next", "Avançar"},
    {"go-previous", "Voltar"},
    {"go-top", "Topo"},
    {"go-up", "Para cima"},
    {"help-about", "Sobre"},
    {"help-contents", "Ajuda"},
    {"list-add", "Adicionar"},
    {"list-remove", "Remover"},
    {"media-floppy", "Disquete"},
    {"media-optical", "CD-ROM"},
    {"media-playback-pause", "Pausar"},
    {"media-playback-start", "Reproduzir"},
    {"media-playback-stop", "Parar"},
    {"media-record", "Gravar"},
    {"media-seek-backward", "Retroceder"},
    {"media-seek-forward", "Adiantar"},
    {"media-skip-backward", "Anterior"},
    {"media-skip-forward", "Próximo"},
    {"network-idle", "Rede"},
    {"process-stop", "Parar"},
    {"system-run", "Executar"},
    {"text-x-generic", "Arquivo"},
    {"tools-check-spelling", "Verificar ortografia"},
    {"view-fullscreen", "Tela cheia"},
    {"view-refresh", "Atualizar"},
    {"view-restore", "Sair da tela cheia"},
    {"view-sort-ascending", "Crescente"},
    {"view-sort-descending", "Decrescente"},
    {"window-close", "Fechar"},
    {"window-maximize", "Maximizar"},
    {"window-minimize", "Minimizar"},
    {"window-restore", "Restaurar"},
    {"zoom-fit-best", "Melhor ajuste"},
    {"zoom-in", "Ampliar"},
    {"zoom-original", "Tamanho normal"},
    {"zoom-out", "Reduzir"},
};

const char* iconNameFor(std::string_view icon) {
  constexpr std::string_view kSymbolic = "-symbolic";
  // "window-close-symbolic" is looked up as "window-close" and reads "Fechar"; an id missing from
  // the table gives null.
  if (icon.ends_with(kSymbolic)) {
    icon.remove_suffix(kSymbolic.size());
  }
  for (const IconName& entry : kIconNames) {
    if (entry.icon == icon) {
      return entry.name;
    }
  }
  return nullptr;
}

// The icon an image shows by name, if it shows one.
const char* shownIconName(GtkImage* image) {
  // Each getter is valid only for its own storage type, so the type is checked first. The returned
  // string belongs to the image or its icon and must not be freed.
  switch (gtk_image_get_storage_type(image)) {
    case GTK_IMAGE_ICON_NAME: {
      const gchar* icon = nullptr;
      gtk_image_get_icon_name(image, &icon, nullptr);
      return icon;
    }
    case GTK_IMAGE_GICON: {
      GIcon* icon = nullptr;
      gtk_image_get_gicon(image, &icon, nullptr);
      if (icon != nullptr && G_IS_THEMED_ICON(icon)) {
        const gchar* const* names = g_themed_icon_get_names(G_THEMED_ICON(icon));
        // A themed icon lists its names in order of preference; only the first is considered, so
        // fallback names are not looked up.
        return names != nullptr ? names[0] : nullptr;
      }
      return nullptr;
    }
    default:
      return nullptr;
  }
}

using NameFn = const gchar* (*)(AtkObject*);

// The toolkit's own functions, saved by replace() when it swaps them out. buttonName calls the
// first, so it may run only after that swap.
NameFn toolkitButtonName = nullptr;
NameFn toolkitEntryIconName = nullptr;

// An image is decoration unless it was given a name of its own or a
// tooltip: the toolkit's name for it is its icon's (an id such as
// "mail-unread-symbolic", or a stock label that means something else here,
// such as "Início").
const gchar* imageName(AtkObject* accessible) {
  // The field is read directly because atk_object_get_name would call this very function again.
  if (accessible->name != nullptr) {
    return accessible->name;
  }
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
  // An accessible object can outlive its widget and then has none to ask.
  if (widget == nullptr) {
    return nullptr;
  }
  // Each read stores a fresh copy and frees the previous one, so a returned pointer is good until
  // the same image is read again or its widget goes away.
  gchar* tooltip = gtk_widget_get_tooltip_text(widget);
  // Kept with the widget: the name is read as a borrowed string.
  g_object_set_data_full(G_OBJECT(widget), kImageTooltipKey, tooltip, g_free);
  return tooltip != nullptr && *tooltip != '\0' ? tooltip : nullptr;
}

// An image set through the button's image property comes first, then a sole child that is itself
// an image. A child such as a box holding an icon and a label gives null, and the icon table is
// not used.
GtkWidget* buttonImage(GtkWidget* button) {
  if (GtkWidget* image = gtk_button_get_image(GTK_BUTTON(button))) {
    return image;
  }
  GtkWidget* child = gtk_bin_get_child(GTK_BIN(button));
  return child != nullptr && GTK_IS_IMAGE(child) ? child : nullptr;
}

// A button showing only an icon, given no name, reads as what the icon
// stands for, in Portuguese, when the icon is a common one.
const gchar* buttonName(AtkObject* accessible) {
  // The toolkit's answer wins, so an explicit name or a label's text is not overridden by the icon
  // table.
  const gchar* name = toolkitButtonName(accessible);
  if (name != nullptr) {
    return name;
  }
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
  if (widget == nullptr || !GTK_IS_BUTTON(widget)) {
    return nullptr;
  }
  GtkWidget* image = buttonImage(widget);
  const char* icon = image != nullptr ? shownIconName(GTK_IMAGE(image)) : nullptr;
  return icon != nullptr ? iconNameFor(icon) : nullptr;
}

// The toolkit names an entry's icon after its icon id; what it means is its
// tooltip, which the toolkit gives as the description.
const gchar* entryIconName(AtkObject* accessible) {
  const gchar* tooltip = atk_object_get_description(accessible);
  return tooltip != nullptr && *tooltip != '\0' ? tooltip : nullptr;
}

GType entryIconAccessibleType() {
  // The type is private to the toolkit and registered with the first
  // entry icon read.
  GtkWidget* entry = gtk_entry_new();
  // A new widget starts with a floating reference; sinking it gives this function a reference of
  // its own, released by the unref after the destroy.
  g_object_ref_sink(entry);
  // The entry needs an icon for its accessible object to have a child. Asking for child 0 creates
  // that child, which registers the type looked up by name below.
  gtk_entry_set_icon_from_icon_name(GTK_ENTRY(entry), GTK_ENTRY_ICON_PRIMARY, "edit-find");
  AtkObject* accessible = gtk_widget_get_accessible(entry);
  if (AtkObject* icon = atk_object_ref_accessible_child(accessible, 0)) {
    g_object_unref(icon);
  }
  gtk_widget_destroy(entry);
  g_object_unref(entry);
  // Yields 0, which is G_TYPE_INVALID, when no such type was registered; the caller then leaves
  // entry icons alone.
  return g_type_from_name("GtkEntryIconAccessible");
}

// Changes one function pointer in the class structure, which affects existing objects of that
// exact class too. A derived class copies its parent's pointers when it is first initialised, so
// one initialised earlier keeps the old function; hence the call before any window.
template <typename Fn>
void replace(GType type, Fn AtkObjectClass::*slot, Fn replacement, Fn& original) {
  auto* klass = static_cast<AtkObjectClass*>(g_type_class_ref(type));
  // The class stays referenced for the life of the process.
  if (klass->*slot != replacement) {
    original = klass->*slot;
    klass->*slot = replacement;
  }
}

}  // namespace

void installAccessibilityPolicies() {
  // The static initialiser runs the swaps on the first call only.
  static const bool installed = [] {
    // imageName never falls back on the toolkit's version, so the saved pointer is dropped.
    NameFn unusedImageName = nullptr;
    replace<NameFn>(GTK_TYPE_IMAGE_ACCESSIBLE, &AtkObjectClass::get_name, imageName,
                    unusedImageName);
    replace<NameFn>(GTK_TYPE_BUTTON_ACCESSIBLE, &AtkObjectClass::get_name, buttonName,
                    toolkitButtonName);
    if (GType icon = entryIconAccessibleType(); icon != G_TYPE_INVALID) {
      replace<NameFn>(icon, &AtkObjectClass::get_name, entryIconName, toolkitEntryIconName);
    }
    return true;
  }();
  (void)installed;
  installAccessibleRoleStates();
}

void setAccessibleName(Gtk::Widget& widget, const Glib::ustring& name) {
  atk_object_set_name(gtk_widget_get_accessible(widget.gobj()), name.c_str());
}

void setIconTooltip(Gtk::Widget& widget, const Glib::ustring& tooltip) {
  GObject* object = G_OBJECT(widget.gobj());
  // The marker keeps repeated calls on one widget from connecting the handler again.
  if (g_object_get_data(object, kFollowsTooltip) == nullptr) {
    g_object_set_data(object, kFollowsTooltip, GINT_TO_POINTER(1));
    g_signal_connect(object, "notify::tooltip-text", G_CALLBACK(tooltipChanged), nullptr);
  }
  widget.set_tooltip_text(tooltip);
  // Sets the name at once instead of leaving it to the notify handler alone.
  nameAfterTooltip(widget.gobj());
}

}  // namespace pdv
