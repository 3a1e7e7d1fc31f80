// The peer of a form: a top-level window of a fixed size, a dialog to the desktop.
#include <gdk/gdkkeysyms.h>
#include <gdk/gdkx.h>

#include <errno.h>

#include <cctype>
#include <string>

#include "platform/forms/Backend.h"
#include "platform/forms/Forms.h"
#include "platform/forms/gtk/AccessibilityBus.h"
#include "platform/forms/gtk/GtkHints.h"
#include "platform/forms/gtk/GtkPeer.h"
#include "platform/forms/gtk/GtkStyle.h"
#include "platform/forms/gtk/PlaceBox.h"

namespace forms::gtk {
namespace {

bool IsPlain(const GdkEventKey& key) {
  return (key.state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_META_MASK)) == 0;
}

bool IsTab(const GdkEventKey& key) {
  return key.keyval == GDK_KEY_Tab || key.keyval == GDK_KEY_KP_Tab ||
         key.keyval == GDK_KEY_ISO_Left_Tab;
}

bool IsArrow(guint keyval) {
  switch (keyval) {
    case GDK_KEY_Up:
    case GDK_KEY_Down:
    case GDK_KEY_Left:
    case GDK_KEY_Right:
    case GDK_KEY_KP_Up:
    case GDK_KEY_KP_Down:
    case GDK_KEY_KP_Left:
    case GDK_KEY_KP_Right:
      return true;
    default:
      return false;
  }
}

class TFormWindowPeer final : public TFormPeer {
 public:
  explicit TFormWindowPeer(TForm& form) : form_(form), base_(form) {
    UseFormStyle(form_.Font());
    GtkWindow* window = Window();
    gtk_window_set_title(window, form_.Caption().c_str());
    // The window's class is the program file's name (as a desktop's menu entry names it), not
    // the application's name for its users, which GTK would take.
    std::string className = program_invocation_short_name;
    if (!className.empty()) className[0] = static_cast<char>(std::toupper(className[0]));
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_window_set_wmclass(window, program_invocation_short_name, className.c_str());
    G_GNUC_END_IGNORE_DEPRECATIONS
    gtk_window_set_resizable(window, FALSE);
    gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
    // Centred where a program places its windows (X11); a Wayland compositor places them itself.
    if (GDK_IS_X11_DISPLAY(gdk_display_get_default()))
      gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    gtk_style_context_add_class(gtk_widget_get_style_context(GTK_WIDGET(window)), FormStyleClass);
    // A dialog to a screen reader too, as the same window made with GtkDialog would be.
    atk_object_set_role(gtk_widget_get_accessible(GTK_WIDGET(window)), ATK_ROLE_DIALOG);
    if (!form_.Icon().Empty()) {
      GdkPixbuf* icon = gdk_pixbuf_new_from_xpm_data(const_cast<const char**>(form_.Icon().Xpm));
      if (icon != nullptr) {
        gtk_window_set_icon(window, icon);
        g_object_unref(icon);
      }
    }
    g_signal_connect(window, "delete-event", G_CALLBACK(CloseRequested), &form_);
    g_signal_connect(window, "key-press-event", G_CALLBACK(KeyPressed), &form_);
    g_signal_connect(window, "window-state-event", G_CALLBACK(StateChanged), nullptr);
    if (GDK_IS_X11_DISPLAY(gdk_display_get_default()))
      g_signal_connect(window, "map-event", G_CALLBACK(Mapped), nullptr);
    ShowHintsOf(form_, GTK_WIDGET(window));
  }

  void Update(TPeerChange change) override { base_.Update(change); }
  void Focus() override {}

  void Show() override {
    NameApplication();
    LetTheBridgeSettle();
    GtkWidget* window = GTK_WIDGET(Window());
    gtk_widget_realize(window);
    GdkWindow* native = gtk_widget_get_window(window);
    // The task bar and the icon show the application's name, not the window's caption.
    const std::string& title =
        Application->Title().empty() ? form_.Caption() : Application->Title();
    gdk_window_set_icon_name(native, title.c_str());
    // A fixed dialog frame: caption, system menu and close box; it moves and closes, nothing else.
    gdk_window_set_decorations(
        native, static_cast<GdkWMDecoration>(GDK_DECOR_BORDER | GDK_DECOR_TITLE | GDK_DECOR_MENU));
    gdk_window_set_functions(native, static_cast<GdkWMFunction>(GDK_FUNC_MOVE | GDK_FUNC_CLOSE));
    gtk_window_present(Window());
  }

  void Hide() override { gtk_widget_hide(GTK_WIDGET(Window())); }

 private:
  GtkWindow* Window() const { return GTK_WINDOW(base_.Widget()); }

  // A close request (the close box, the window manager) closes the form, which hides the window.
  // It is never stale: it closes the window even while a reaction runs.
  static gboolean CloseRequested(GtkWidget*, GdkEvent*, TForm* form) {
    form->Close();
    return TRUE;
  }

  // Before GTK's own keys: Tab goes by the form's Tab order, not GTK's order by position; Enter
  // is the focused push button's alone, and means nothing elsewhere; the arrow keys belong to the
  // list and the radio groups and never move the focus between controls.
  static gboolean KeyPressed(GtkWidget* widget, GdkEventKey* key, TForm* form) {
    if (!IsPlain(*key)) return FALSE;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(widget));
    if (IsTab(*key)) {
      form->SelectNext((key->state & GDK_SHIFT_MASK) == 0 && key->keyval != GDK_KEY_ISO_Left_Tab);
      return TRUE;
    }
    if (key->keyval == GDK_KEY_Return || key->keyval == GDK_KEY_KP_Enter ||
        key->keyval == GDK_KEY_ISO_Enter) {
      const bool pushButton =
          focus != nullptr && GTK_IS_BUTTON(focus) && !GTK_IS_TOGGLE_BUTTON(focus);
      return pushButton ? FALSE : TRUE;
    }
    if (IsArrow(key->keyval)) {
      const bool ownsArrows =
          focus != nullptr && (GTK_IS_TREE_VIEW(focus) || GTK_IS_RADIO_BUTTON(focus));
      // The focused control's own handling only; never the window's moving of the focus.
      if (ownsArrows) gtk_window_propagate_key_event(GTK_WINDOW(widget), key);
      return TRUE;
    }
    return FALSE;
  }

  // On X11 the window takes the keyboard once it is on the screen: through the window manager
  // where one runs, and directly where none does (GTK asks for the focus only of a window mapped
  // already). A Wayland compositor gives a new window the keyboard itself.
  static gboolean Mapped(GtkWidget* widget, GdkEvent*, gpointer) {
    gtk_window_present(GTK_WINDOW(widget));
    return FALSE;
  }

  // A fixed dialog takes no full screen and no maximised state: a window manager that puts it
  // into one all the same (xfwm4 does, on any program's request) is asked at once to take it back.
  static gboolean StateChanged(GtkWidget* widget, GdkEventWindowState* state, gpointer) {
    if ((state->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0)
      gtk_window_unfullscreen(GTK_WINDOW(widget));
    if ((state->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0)
      gtk_window_unmaximize(GTK_WINDOW(widget));
    return FALSE;
  }

  // The part every peer shares: the window as the form's widget, and its place box as the
  // children's container.
  class TWindowWidget final : public TGtkPeer {
   public:
    explicit TWindowWidget(TForm& form) : TGtkPeer(form, gtk_window_new(GTK_WINDOW_TOPLEVEL)) {
      const TRect size = DisplayScale().Pixels(WindowBounds());
      GtkWidget* place = PlaceBoxNew(size.Width, size.Height, nullptr);
      gtk_container_add(GTK_CONTAINER(Widget()), place);
      gtk_widget_show(place);
      HoldChildrenIn(place);
    }
  };

  TForm& form_;
  TWindowWidget base_;
};

}  // namespace
}  // namespace forms::gtk

std::unique_ptr<TFormPeer> forms::backend::CreatePeer(TForm& form) {
  return std::make_unique<gtk::TFormWindowPeer>(form);
}
