#include "platform/forms/gtk/PlaceBox.h"

#include <algorithm>
#include <vector>

namespace forms::gtk {
namespace {

struct TPlacedChild {
  GtkWidget* Widget;
  GdkRectangle Place;
  bool Natural;              // at its own natural size, from Place.x, centred top to bottom
  GdkRectangle Allocated{};  // where it went, in allocation coordinates
};

struct TPlaceBox {
  GtkContainer Parent;
  int Width;
  int Height;
  GtkWidget* Anchor;
  std::vector<TPlacedChild>* Children;
};

struct TPlaceBoxClass {
  GtkContainerClass ParentClass;
};

G_DEFINE_TYPE(TPlaceBox, place_box, GTK_TYPE_CONTAINER)

TPlaceBox* Self(gpointer widget) {
  return reinterpret_cast<TPlaceBox*>(widget);
}

void place_box_init(TPlaceBox* box) {
  gtk_widget_set_has_window(GTK_WIDGET(box), FALSE);
  box->Children = new std::vector<TPlacedChild>;
}

void Finalize(GObject* object) {
  delete Self(object)->Children;
  G_OBJECT_CLASS(place_box_parent_class)->finalize(object);
}

void PreferredWidth(GtkWidget* widget, gint* minimum, gint* natural) {
  *minimum = *natural = Self(widget)->Width;
}

void PreferredHeight(GtkWidget* widget, gint* minimum, gint* natural) {
  *minimum = *natural = Self(widget)->Height;
}

// Where the anchor's origin is, in the coordinates allocations are given in.
GdkPoint AnchorOrigin(TPlaceBox* box, const GtkAllocation& own) {
  if (box->Anchor == nullptr) return {own.x, own.y};
  GtkAllocation anchor;
  gtk_widget_get_allocation(box->Anchor, &anchor);
  return {anchor.x, anchor.y};
}

void SizeAllocate(GtkWidget* widget, GtkAllocation* allocation) {
  gtk_widget_set_allocation(widget, allocation);
  TPlaceBox* box = Self(widget);
  const GdkPoint origin = AnchorOrigin(box, *allocation);
  GdkRectangle clip = *allocation;
  for (TPlacedChild& child : *box->Children) {
    if (!gtk_widget_get_visible(child.Widget)) continue;
    // GTK allocates only what has been measured; the measure binds only a natural child.
    GtkRequisition natural;
    gtk_widget_get_preferred_size(child.Widget, nullptr, &natural);
    GtkAllocation place{origin.x + child.Place.x, origin.y + child.Place.y, child.Place.width,
                        child.Place.height};
    if (child.Natural)
      place = {allocation->x + child.Place.x,
               allocation->y + (allocation->height - natural.height) / 2, natural.width,
               natural.height};
    gtk_widget_size_allocate(child.Widget, &place);
    child.Allocated = place;
    gdk_rectangle_union(&clip, &place, &clip);
  }
  // What a child draws is cut to its place (Draw); a place may reach beyond the box, into the
  // rest of its anchor.
  gtk_widget_set_clip(widget, &clip);
}

gboolean Draw(GtkWidget* widget, cairo_t* cr) {
  TPlaceBox* box = Self(widget);
  GtkAllocation own;
  gtk_widget_get_allocation(widget, &own);
  for (const TPlacedChild& child : *box->Children) {
    cairo_save(cr);
    // The context's origin is the box's own.
    cairo_rectangle(cr, child.Allocated.x - own.x, child.Allocated.y - own.y, child.Allocated.width,
                    child.Allocated.height);
    cairo_clip(cr);
    gtk_container_propagate_draw(GTK_CONTAINER(widget), child.Widget, cr);
    cairo_restore(cr);
  }
  return FALSE;
}

void Add(GtkContainer* container, GtkWidget* child) {
  PlaceBoxPut(GTK_WIDGET(container), child, 0, 0, 0, 0);
}

void Remove(GtkContainer* container, GtkWidget* child) {
  auto& children = *Self(container)->Children;
  auto found = std::find_if(children.begin(), children.end(),
                            [child](const TPlacedChild& c) { return c.Widget == child; });
  if (found == children.end()) return;
  const bool wasVisible = gtk_widget_get_visible(child);
  gtk_widget_unparent(child);
  children.erase(found);
  if (wasVisible) gtk_widget_queue_resize(GTK_WIDGET(container));
}

void ForAll(GtkContainer* container, gboolean, GtkCallback callback, gpointer data) {
  // A callback may remove the child it is given (destruction does): walk a copy.
  const std::vector<TPlacedChild> children = *Self(container)->Children;
  for (const TPlacedChild& child : children) callback(child.Widget, data);
}

void place_box_class_init(TPlaceBoxClass* type) {
  G_OBJECT_CLASS(type)->finalize = Finalize;
  GtkWidgetClass* widget = GTK_WIDGET_CLASS(type);
  widget->get_preferred_width = PreferredWidth;
  widget->get_preferred_height = PreferredHeight;
  widget->size_allocate = SizeAllocate;
  widget->draw = Draw;
  GtkContainerClass* container = GTK_CONTAINER_CLASS(type);
  container->add = Add;
  container->remove = Remove;
  container->forall = ForAll;
  // Children are placed by rectangle; the stacking order is the order they were put in.
  gtk_container_class_handle_border_width(container);
}

}  // namespace

GtkWidget* PlaceBoxNew(int width, int height, GtkWidget* anchor) {
  auto* box = Self(g_object_new(place_box_get_type(), nullptr));
  box->Width = width;
  box->Height = height;
  box->Anchor = anchor;
  return GTK_WIDGET(box);
}

void PlaceBoxPut(GtkWidget* box, GtkWidget* child, int x, int y, int width, int height) {
  Self(box)->Children->push_back({child, {x, y, width, height}, false});
  gtk_widget_set_parent(child, box);
}

void PlaceBoxPutNatural(GtkWidget* box, GtkWidget* child, int x) {
  Self(box)->Children->push_back({child, {x, 0, 0, 0}, true});
  gtk_widget_set_parent(child, box);
}

}  // namespace forms::gtk
