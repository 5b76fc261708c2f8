#include "ui/widgets/accessible_name.h"

#include <atk/atk.h>
#include <gtk/gtk-a11y.h>

#include <string_view>

namespace pdv {

namespace {

constexpr const char* kFollowsTooltip = "pdv-name-follows-tooltip";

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
  std::string_view icon;
  const char* name;
};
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
        return names != nullptr ? names[0] : nullptr;
      }
      return nullptr;
    }
    default:
      return nullptr;
  }
}

const gchar* (*toolkitImageName)(AtkObject*) = nullptr;

const gchar* imageName(AtkObject* accessible) {
  const gchar* name = toolkitImageName(accessible);
  // A name given to the image itself stays as it was given.
  if (accessible->name != nullptr) {
    return name;
  }
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
  if (widget == nullptr || !GTK_IS_IMAGE(widget)) {
    return name;
  }
  const char* icon = shownIconName(GTK_IMAGE(widget));
  const char* portuguese = icon != nullptr ? iconNameFor(icon) : nullptr;
  return portuguese != nullptr ? portuguese : name;
}

}  // namespace

void namePortugueseIcons() {
  auto* klass = static_cast<AtkObjectClass*>(g_type_class_ref(GTK_TYPE_IMAGE_ACCESSIBLE));
  if (klass->get_name != imageName) {
    toolkitImageName = klass->get_name;
    klass->get_name = imageName;
  }
  // The class stays referenced for the life of the process.
}

void setAccessibleName(Gtk::Widget& widget, const Glib::ustring& name) {
  atk_object_set_name(gtk_widget_get_accessible(widget.gobj()), name.c_str());
}

void setIconTooltip(Gtk::Widget& widget, const Glib::ustring& tooltip) {
  GObject* object = G_OBJECT(widget.gobj());
  if (g_object_get_data(object, kFollowsTooltip) == nullptr) {
    g_object_set_data(object, kFollowsTooltip, GINT_TO_POINTER(1));
    g_signal_connect(object, "notify::tooltip-text", G_CALLBACK(tooltipChanged), nullptr);
  }
  widget.set_tooltip_text(tooltip);
  nameAfterTooltip(widget.gobj());
}

}  // namespace pdv
