// The yardstick for the launcher's start-up: a bare GTK 3 program that maps one 417 x 281
// window holding one button, and waits to be closed.
#include <gtk/gtk.h>

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "bare window");
  gtk_window_set_default_size(GTK_WINDOW(window), 417, 281);
  gtk_container_add(GTK_CONTAINER(window), gtk_button_new_with_label("Play!!"));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
