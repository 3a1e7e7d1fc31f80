#pragma once

#include <gtk/gtk.h>

// A container that puts each child exactly at a rectangle of the layout, whatever the child's
// own minimum size, and clips the child's drawing to that rectangle: a caption longer than its
// control is cut at the control's edge, as the Windows controls cut it, and never drawn over a
// neighbour. Its own size is the one it is given; it asks its parent for no more.
//
// The rectangles are taken from the origin of an anchor widget: the box itself, or an enclosing
// widget (a group's frame) whose inside starts elsewhere than its edge.
namespace forms::gtk {

// A new box of `width` x `height` pixels whose children are placed from the origin of `anchor`
// (nullptr: the box itself).
GtkWidget* PlaceBoxNew(int width, int height, GtkWidget* anchor);

// Adds `child` at the pixel rectangle (x, y, width, height) from the anchor's origin.
void PlaceBoxPut(GtkWidget* box, GtkWidget* child, int x, int y, int width, int height);

// Adds `child` at its natural size, `x` pixels from the box's own left edge, centred between its
// top and bottom edges: a caption taller than its row is cut above and below, not pushed aside.
void PlaceBoxPutNatural(GtkWidget* box, GtkWidget* child, int x);

}  // namespace forms::gtk
