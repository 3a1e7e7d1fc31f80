// The peers of the controls inside a window.
#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/Backend.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/ListNavigation.h"
#include "platform/forms/StdCtrls.h"
#include "platform/forms/gtk/GtkPeer.h"
#include "platform/forms/gtk/GtkStyle.h"
#include "platform/forms/gtk/PlaceBox.h"

namespace forms::gtk {
namespace {

using forms::ListRowForKey;
using forms::ListRowForTypedText;
using forms::TListKey;

// While a peer shows its control's state on its widget, the signals that state fires are the
// peer's own doing, not the user's.
class TShowing {
 public:
  explicit TShowing(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~TShowing() { flag_ = was_; }
  TShowing(const TShowing&) = delete;
  TShowing& operator=(const TShowing&) = delete;

 private:
  bool& flag_;
  bool was_;
};

// A user's action from a GTK signal: the control decides, and the widget shows what it decided,
// so that an action the control refused leaves no trace on screen.
template <typename Peer, typename Action>
void UserAction(Peer& peer, Action&& action) {
  DeliverUserEvent(action);
  peer.ShowState();
}

// A check or radio button whose caption asks for no room of its own: it is drawn at its natural
// size beside the indicator and cut at the button's edges, so a row lower than the theme's line
// of text (the SoundCard group gives each of its eight buttons 11 pixels) still holds it.
GtkWidget* WithCaption(GtkWidget* button, const std::string& caption) {
  GtkWidget* box = PlaceBoxNew(0, 0, nullptr);
  GtkWidget* label = gtk_label_new(caption.c_str());
  PlaceBoxPutNatural(box, label, 0);
  gtk_widget_show(label);
  gtk_widget_show(box);
  gtk_container_add(GTK_CONTAINER(button), box);
  return button;
}

class TButtonPeer final : public TGtkPeer {
 public:
  explicit TButtonPeer(TButton& button)
      : TGtkPeer(button, gtk_button_new_with_label(button.Caption().c_str())), button_(button) {
    g_signal_connect(Widget(), "clicked", G_CALLBACK(Clicked), this);
    Describe(Widget());
  }

  ~TButtonPeer() override {
    if (pendingClick_ != 0) g_source_remove(pendingClick_);
  }

 private:
  // GTK reports a click as it handles the release that made it, with the display still holding
  // the pointer for the button (until the release has been handled). The click is acted on just
  // after, in its turn among the events: a game waited for meanwhile does not keep the pointer.
  static void Clicked(GtkButton*, TButtonPeer* peer) {
    if (peer->pendingClick_ != 0) return;
    peer->pendingClick_ = g_idle_add_full(
        G_PRIORITY_DEFAULT,
        +[](gpointer data) -> gboolean {
          auto* peer = static_cast<TButtonPeer*>(data);
          peer->pendingClick_ = 0;
          DeliverUserEvent([peer] { peer->button_.UserClick(); });
          return G_SOURCE_REMOVE;
        },
        peer, nullptr);
  }

  TButton& button_;
  guint pendingClick_ = 0;
};

class TCheckBoxPeer final : public TGtkPeer {
 public:
  explicit TCheckBoxPeer(TCheckBox& box)
      : TGtkPeer(box, WithCaption(gtk_check_button_new(), box.Caption())), box_(box) {
    ShowSelection();
    g_signal_connect(Widget(), "toggled", G_CALLBACK(+[](GtkToggleButton*, TCheckBoxPeer* peer) {
                       if (peer->showing_) return;
                       // GTK has turned its box already; the object decides and fires OnClick.
                       UserAction(*peer, [peer] { peer->box_.UserClick(); });
                     }),
                     this);
    Describe(Widget());
  }
  void ShowState() { ShowSelection(); }

 protected:
  void ShowSelection() override {
    const TShowing showing(showing_);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(Widget()), box_.Checked());
  }

 private:
  TCheckBox& box_;
  bool showing_ = false;
};

// The list key of a key press, if it is one: Home, End, Page Up, Page Down (the keypad's too),
// without Ctrl, Alt or Meta.
std::optional<TListKey> ListKey(const GdkEventKey& key) {
  if ((key.state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_META_MASK)) != 0) return {};
  switch (key.keyval) {
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
      return TListKey::Home;
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
      return TListKey::End;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
      return TListKey::PageUp;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
      return TListKey::PageDown;
  }
  return {};
}

// The text a key press types, if it types some and is nothing else: no control character, no
// Ctrl, Alt or Meta held.
std::string TypedText(const GdkEventKey& key) {
  if ((key.state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_META_MASK)) != 0) return {};
  const gunichar c = gdk_keyval_to_unicode(key.keyval);
  if (c < 0x20 || c == 0x7F || !g_unichar_isprint(c)) return {};
  char utf8[6];
  return std::string(utf8, static_cast<std::size_t>(g_unichar_to_utf8(c, utf8)));
}

bool IsEnter(guint keyval) {
  return keyval == GDK_KEY_Return || keyval == GDK_KEY_KP_Enter || keyval == GDK_KEY_ISO_Enter;
}

// A list in a frame, with rows as high as the layout's line of text. Besides the arrow keys,
// which GTK's list has, Home, End, the page keys and typed letters move the selection as they do
// in a Windows list box, each a selection by the user as a click is; a double click plays. GTK's
// own search and its activation by Enter or Space are not the Windows list's, and are not used.
class TListBoxPeer final : public TGtkPeer {
 public:
  explicit TListBoxPeer(TListBox& list)
      : TGtkPeer(list, gtk_scrolled_window_new(nullptr, nullptr)), list_(list) {
    GtkListStore* store = gtk_list_store_new(1, G_TYPE_STRING);
    for (int i = 0; i < list_.Items().Count(); ++i)
      gtk_list_store_insert_with_values(store, nullptr, -1, 0, list_.Items()[i].c_str(), -1);
    view_ = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
    g_object_unref(store);
    GtkTreeView* view = GTK_TREE_VIEW(view_);
    gtk_tree_view_set_headers_visible(view, FALSE);
    gtk_tree_view_set_enable_search(view, FALSE);
    GtkCellRenderer* text = gtk_cell_renderer_text_new();
    const int rowHeight = ListRowHeight(FormFont());
    gtk_cell_renderer_set_padding(text, DisplayScale().Pixels(2), 0);
    gtk_cell_renderer_set_fixed_size(text, -1, rowHeight);
    GtkTreeViewColumn* column =
        gtk_tree_view_column_new_with_attributes("", text, "text", 0, nullptr);
    gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
    gtk_tree_view_append_column(view, column);
    gtk_tree_view_set_fixed_height_mode(view, TRUE);

    GtkScrolledWindow* frame = GTK_SCROLLED_WINDOW(Widget());
    // A long title is cut at the right edge, as in the Windows list.
    gtk_scrolled_window_set_policy(frame, GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_shadow_type(frame, GTK_SHADOW_IN);
    gtk_container_add(GTK_CONTAINER(frame), view_);
    gtk_widget_show(view_);

    ShowSelection();
    g_signal_connect(gtk_tree_view_get_selection(view), "changed",
                     G_CALLBACK(+[](GtkTreeSelection*, TListBoxPeer* peer) {
                       if (peer->showing_) return;
                       const int row = peer->SelectedRow();
                       if (row >= 0)
                         UserAction(*peer, [peer, row] { peer->list_.UserSelect(row); });
                     }),
                     this);
    g_signal_connect(view_, "key-press-event", G_CALLBACK(KeyPressed), this);
    g_signal_connect_after(view_, "button-press-event", G_CALLBACK(ButtonPressed), this);
    Describe(view_);
  }

  void ShowState() { ShowSelection(); }

 protected:
  GtkWidget* FocusWidget() const override { return view_; }

  void ShowSelection() override {
    const TShowing showing(showing_);
    GtkTreeView* view = GTK_TREE_VIEW(view_);
    GtkTreeSelection* selection = gtk_tree_view_get_selection(view);
    const int index = list_.ItemIndex();
    if (index < 0) {
      gtk_tree_selection_unselect_all(selection);
      return;
    }
    GtkTreePath* path = gtk_tree_path_new_from_indices(index, -1);
    // The cursor moves with the selection, so the arrow keys go on from there.
    gtk_tree_view_set_cursor(view, path, nullptr, FALSE);
    gtk_tree_selection_select_path(selection, path);
    gtk_tree_view_scroll_to_cell(view, path, nullptr, FALSE, 0, 0);
    gtk_tree_path_free(path);
  }

 private:
  int SelectedRow() const {
    GtkTreeModel* model = nullptr;
    GtkTreeIter iter;
    if (!gtk_tree_selection_get_selected(gtk_tree_view_get_selection(GTK_TREE_VIEW(view_)), &model,
                                         &iter))
      return -1;
    GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
    const int row = gtk_tree_path_get_indices(path)[0];
    gtk_tree_path_free(path);
    return row;
  }

  // The first row shown, and how many whole rows the list shows.
  void VisibleRows(int& top, int& rows) const {
    GtkTreePath* first = nullptr;
    GtkTreePath* last = nullptr;
    top = 0;
    rows = 1;
    if (gtk_tree_view_get_visible_range(GTK_TREE_VIEW(view_), &first, &last)) {
      top = gtk_tree_path_get_indices(first)[0];
      GdkRectangle visible;
      gtk_tree_view_get_visible_rect(GTK_TREE_VIEW(view_), &visible);
      const int rowHeight = ListRowHeight(FormFont());
      rows = rowHeight > 0 ? std::max(1, visible.height / rowHeight) : 1;
    }
    if (first != nullptr) gtk_tree_path_free(first);
    if (last != nullptr) gtk_tree_path_free(last);
  }

  void SelectByKeyboard(int row) {
    if (row < 0) return;
    UserAction(*this, [this, row] { list_.UserSelect(row); });
  }

  static gboolean KeyPressed(GtkWidget*, GdkEventKey* key, TListBoxPeer* peer) {
    if (const std::optional<TListKey> listKey = ListKey(*key)) {
      int top = 0, rows = 1;
      peer->VisibleRows(top, rows);
      peer->SelectByKeyboard(
          ListRowForKey(*listKey, peer->list_.ItemIndex(), top, rows, peer->list_.Items().Count()));
      return TRUE;
    }
    if (IsEnter(key->keyval)) return TRUE;
    if (const std::string typed = TypedText(*key); !typed.empty()) {
      peer->SelectByKeyboard(
          ListRowForTypedText(peer->list_.Items(), peer->list_.ItemIndex(), typed));
      return TRUE;
    }
    return FALSE;
  }

  // After GTK's own handling, which has selected the row under the pointer.
  static gboolean ButtonPressed(GtkWidget*, GdkEventButton* button, TListBoxPeer* peer) {
    if (button->type == GDK_2BUTTON_PRESS && button->button == GDK_BUTTON_PRIMARY)
      DeliverUserEvent([peer] { peer->list_.UserDoubleClick(); });
    return FALSE;
  }

  TListBox& list_;
  GtkWidget* view_;
  bool showing_ = false;
};

// A captioned frame whose inside is a place box anchored at the frame's own edge, so the
// controls it holds sit where the layout says, whatever room the theme gives the caption.
GtkWidget* NewFrame(const TControl& control) {
  GtkWidget* frame = gtk_frame_new(control.Caption().empty() ? nullptr : control.Caption().c_str());
  gtk_frame_set_label_align(GTK_FRAME(frame), 0.0F, 0.5F);
  // A caption wider than its frame is cut at the frame's right edge, not centred and cut at both.
  if (GtkWidget* label = gtk_frame_get_label_widget(GTK_FRAME(frame)))
    gtk_label_set_xalign(GTK_LABEL(label), 0.0F);
  GtkWidget* inside = PlaceBoxNew(0, 0, frame);
  gtk_container_add(GTK_CONTAINER(frame), inside);
  gtk_widget_show(inside);
  return frame;
}

GtkWidget* InsideOf(GtkWidget* frame) {
  return gtk_bin_get_child(GTK_BIN(frame));
}

class TGroupBoxPeer final : public TGtkPeer {
 public:
  explicit TGroupBoxPeer(TGroupBox& group) : TGtkPeer(group, NewFrame(group)) {
    HoldChildrenIn(InsideOf(Widget()));
  }
};

// A frame of radio buttons, one per item, in GTK's own radio group, so a screen reader tells
// each button's place in it. A group with none selected has a further member, never shown,
// selected: GTK's group always has one. The arrow keys move the selection round the buttons,
// as in a Windows radio group.
class TRadioGroupPeer final : public TGtkPeer {
 public:
  explicit TRadioGroupPeer(TRadioGroup& group)
      : TGtkPeer(group, NewFrame(group)), group_(group), inside_(InsideOf(Widget())) {
    const TFont font = FormFont();
    for (int i = 0; i < group_.Items().Count(); ++i) {
      GtkWidget* button =
          WithCaption(gtk_radio_button_new_from_widget(
                          buttons_.empty() ? nullptr : GTK_RADIO_BUTTON(buttons_.back())),
                      group_.Items()[i]);
      const TRect inside = group_.ButtonBounds(i, font.PixelHeight());
      const TRect origin = WindowBounds();
      const TRect all = DisplayScale().Pixels(
          {origin.Left + inside.Left, origin.Top + inside.Top, inside.Width, inside.Height});
      const TRect frame = DisplayScale().Pixels(origin);
      PlaceBoxPut(inside_, button, all.Left - frame.Left, all.Top - frame.Top, all.Width,
                  all.Height);
      gtk_widget_show(button);
      Describe(button);
      buttons_.push_back(button);
    }
    none_ = gtk_radio_button_new_from_widget(buttons_.empty() ? nullptr
                                                              : GTK_RADIO_BUTTON(buttons_.back()));
    g_object_ref_sink(none_);
    ShowSelection();
    for (GtkWidget* button : buttons_) {
      g_signal_connect(button, "toggled", G_CALLBACK(Toggled), this);
      g_signal_connect(button, "key-press-event", G_CALLBACK(KeyPressed), this);
    }
  }

  ~TRadioGroupPeer() override {
    gtk_widget_destroy(none_);
    g_object_unref(none_);
  }

  void ShowState() { ShowSelection(); }

 protected:
  GtkWidget* FocusWidget() const override {
    const int index = group_.ItemIndex();
    if (index >= 0 && index < static_cast<int>(buttons_.size())) return buttons_[index];
    return Widget();
  }

  void ShowSelection() override {
    const TShowing showing(showing_);
    const int index = group_.ItemIndex();
    GtkWidget* selected =
        index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[index] : none_;
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(selected), TRUE);
  }

 private:
  static void Toggled(GtkToggleButton* button, TRadioGroupPeer* peer) {
    // GTK reports the button turned off, then the one turned on: the latter is the pick.
    if (peer->showing_ || !gtk_toggle_button_get_active(button)) return;
    for (int i = 0; i < static_cast<int>(peer->buttons_.size()); ++i)
      if (peer->buttons_[i] == GTK_WIDGET(button))
        UserAction(*peer, [peer, i] { peer->group_.UserSelect(i); });
  }

  static gboolean KeyPressed(GtkWidget*, GdkEventKey* key, TRadioGroupPeer* peer) {
    if ((key->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_META_MASK)) != 0) return FALSE;
    switch (key->keyval) {
      case GDK_KEY_Up:
      case GDK_KEY_Left:
      case GDK_KEY_KP_Up:
      case GDK_KEY_KP_Left:
        peer->Step(-1);
        return TRUE;
      case GDK_KEY_Down:
      case GDK_KEY_Right:
      case GDK_KEY_KP_Down:
      case GDK_KEY_KP_Right:
        peer->Step(1);
        return TRUE;
    }
    return FALSE;
  }

  void Step(int by) {
    const int count = static_cast<int>(buttons_.size());
    if (count == 0) return;
    const int from = group_.ItemIndex() >= 0 ? group_.ItemIndex() : 0;
    UserAction(*this, [&] { group_.UserSelect(((from + by) % count + count) % count); });
    Focus();
  }

  TRadioGroup& group_;
  GtkWidget* inside_;
  std::vector<GtkWidget*> buttons_;
  GtkWidget* none_ = nullptr;
  bool showing_ = false;
};

}  // namespace
}  // namespace forms::gtk

namespace forms::backend {

std::unique_ptr<TControlPeer> CreatePeer(TButton& control) {
  return std::make_unique<gtk::TButtonPeer>(control);
}
std::unique_ptr<TControlPeer> CreatePeer(TCheckBox& control) {
  return std::make_unique<gtk::TCheckBoxPeer>(control);
}
std::unique_ptr<TControlPeer> CreatePeer(TGroupBox& control) {
  return std::make_unique<gtk::TGroupBoxPeer>(control);
}
std::unique_ptr<TControlPeer> CreatePeer(TListBox& control) {
  return std::make_unique<gtk::TListBoxPeer>(control);
}
std::unique_ptr<TControlPeer> CreatePeer(TRadioGroup& control) {
  return std::make_unique<gtk::TRadioGroupPeer>(control);
}

}  // namespace forms::backend
