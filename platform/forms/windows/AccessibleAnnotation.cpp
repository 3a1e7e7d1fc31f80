/*
 * Sets and clears a name and a description on a window's client object through the system's
 * accessibility property service. Each call creates the service afresh through COM and returns
 * quietly when it cannot be made. It releases the service once done. The results of the set and
 * clear calls are not checked.
 */
#include "platform/forms/windows/AccessibleAnnotation.h"

#include <initguid.h>
// after initguid.h: the GUIDs below are defined here
#include <oleacc.h>

#include <array>

#include "platform/windows/WideText.h"

namespace forms::win32 {
namespace {

// The annotated properties, by their ids.
const std::array<MSAAPROPID, 2> Annotated{PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION};

// The service, or nullptr where the system has none.
IAccPropServices* Services() {
  IAccPropServices* services = nullptr;
  // A failure here leaves the caller with nullptr, so both public functions do nothing on a system
  // without the service.
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IAccPropServices, reinterpret_cast<void**>(&services))))
    return nullptr;
  return services;
}

}  // namespace

void AnnotateAccessible(HWND window, const std::string& name, const std::string& description) {
  IAccPropServices* services = Services();
  if (services == nullptr) return;
  services->SetHwndPropStr(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
                           Widen(name).c_str());
  services->SetHwndPropStr(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                           PROPID_ACC_DESCRIPTION, Widen(description).c_str());
  services->Release();
}

void ClearAccessibleAnnotation(HWND window) {
  IAccPropServices* services = Services();
  if (services == nullptr) return;
  // Clears exactly the two properties listed in Annotated, the same pair that AnnotateAccessible
  // sets.
  services->ClearHwndProps(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, Annotated.data(),
                           static_cast<int>(Annotated.size()));
  services->Release();
}

}  // namespace forms::win32
