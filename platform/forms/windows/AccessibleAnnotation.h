#pragma once

#include <windows.h>

#include <string>

namespace forms::win32 {

// The name and description that screen readers say for `window`, set by the program through the
// system's accessibility annotation (IAccPropServices). Without a name of its own, a control
// without a caption, a list above all, is named by screen readers after the window before it
// that answers as a static text: a group box's caption, say. A system without the service shows
// the control as it would anyway. The thread has COM initialised (Initialize).
void AnnotateAccessible(HWND window, const std::string& name, const std::string& description);
// Takes the annotation away again, before the window is destroyed.
void ClearAccessibleAnnotation(HWND window);

}  // namespace forms::win32
