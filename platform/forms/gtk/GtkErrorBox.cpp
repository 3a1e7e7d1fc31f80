#include "platform/forms/gtk/GtkErrorBox.h"

#include <gdk/gdkkeysyms.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace forms::gtk {
namespace {

// What Ctrl+C in the box puts on the clipboard: caption, text and button between rules.
std::string ErrorBoxCopyText(const std::string& caption, const std::string& text) {
  const std::string rule = "---------------------------\n";
  return rule + caption + "\n" + rule + text + "\n" + rule + "OK   \n" + rule;
}

struct TBoxText {
  std::string Copy;
};

gboolean KeyPressed(GtkWidget* box, GdkEventKey* key, TBoxText* text) {
  const bool control = (key->state & GDK_CONTROL_MASK) != 0;
  if (control && (key->keyval == GDK_KEY_c || key->keyval == GDK_KEY_C ||
                  key->keyval == GDK_KEY_Insert || key->keyval == GDK_KEY_KP_Insert)) {
    gtk_clipboard_set_text(gtk_widget_get_clipboard(box, GDK_SELECTION_CLIPBOARD),
                           text->Copy.c_str(), static_cast<gint>(text->Copy.size()));
    return TRUE;
  }
  if (key->keyval == GDK_KEY_Return || key->keyval == GDK_KEY_KP_Enter ||
      key->keyval == GDK_KEY_ISO_Enter) {
    gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
    return TRUE;
  }
  return FALSE;
}

// The window that has the keyboard now, if it is one of ours.
GtkWindow* ActiveWindow() {
  GList* windows = gtk_window_list_toplevels();
  GtkWindow* active = nullptr;
  for (GList* w = windows; w != nullptr && active == nullptr; w = w->next)
    if (gtk_window_is_active(GTK_WINDOW(w->data))) active = GTK_WINDOW(w->data);
  g_list_free(windows);
  return active;
}

}  // namespace

void ShowGtkErrorBox(const std::string& caption, const std::string& text) {
  GtkWindow* active = ActiveWindow();
  GtkWidget* focus = active != nullptr ? gtk_window_get_focus(active) : nullptr;
  if (active != nullptr)
    g_object_add_weak_pointer(G_OBJECT(active), reinterpret_cast<gpointer*>(&active));
  if (focus != nullptr)
    g_object_add_weak_pointer(G_OBJECT(focus), reinterpret_cast<gpointer*>(&focus));

  GtkWidget* box = gtk_message_dialog_new(active, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                          GTK_BUTTONS_OK, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(box), caption.c_str());
  // Centred on the screen, as the Windows box for a window that is itself centred there.
  if (GDK_IS_X11_DISPLAY(gdk_display_get_default()))
    gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
  // A word longer than a line (a deep folder's path) breaks where it must.
  GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(box));
  GList* labels = gtk_container_get_children(GTK_CONTAINER(area));
  for (GList* l = labels; l != nullptr; l = l->next)
    if (GTK_IS_LABEL(l->data))
      gtk_label_set_line_wrap_mode(GTK_LABEL(l->data), PANGO_WRAP_WORD_CHAR);
  g_list_free(labels);
  TBoxText copy{ErrorBoxCopyText(caption, text)};
  g_signal_connect(box, "key-press-event", G_CALLBACK(KeyPressed), &copy);
  // On X11 the box takes the keyboard once it is on the screen, with or without a window manager.
  if (GDK_IS_X11_DISPLAY(gdk_display_get_default()))
    g_signal_connect(box, "map-event", G_CALLBACK(+[](GtkWidget* shown, GdkEvent*, gpointer) {
                       gtk_window_present(GTK_WINDOW(shown));
                       return FALSE;
                     }),
                     nullptr);
  if (GtkWidget* ok = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), GTK_RESPONSE_OK))
    gtk_widget_grab_focus(ok);
  gtk_dialog_run(GTK_DIALOG(box));
  gtk_widget_destroy(box);

  if (active != nullptr) {
    g_object_remove_weak_pointer(G_OBJECT(active), reinterpret_cast<gpointer*>(&active));
    if (gtk_widget_get_visible(GTK_WIDGET(active))) {
      gtk_window_present(active);
      if (focus != nullptr) gtk_widget_grab_focus(focus);
    }
  }
  if (focus != nullptr)
    g_object_remove_weak_pointer(G_OBJECT(focus), reinterpret_cast<gpointer*>(&focus));
}

}  // namespace forms::gtk
