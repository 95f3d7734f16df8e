// SPDX-License-Identifier: GPL-3.0-or-later
#include <qt_windows.h>
// after windows.h, whose types they use
#include <oleauto.h>
#include <uiautomationcore.h>

#include <QWindow>

#include "platform/screen_reader.h"

namespace platform {
namespace {

// From UIAutomationCore.dll, looked up at run time: the notification exists
// from Windows 10 1709 on, and MinGW's headers do not declare it yet.
constexpr int kNotificationKindActionCompleted = 2;
constexpr int kNotificationProcessingImportantMostRecent = 1;
using RaiseNotificationEvent = HRESULT(WINAPI*)(IRawElementProviderSimple*, int, int, BSTR, BSTR);
using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);

struct UiAutomation {
  RaiseNotificationEvent raise_notification = nullptr;
  HostProviderFromHwnd host_provider = nullptr;
};

const UiAutomation& Functions() {
  static const UiAutomation functions = [] {
    UiAutomation found;
    // From the system folder only, whatever lies beside the program.
    HMODULE module = LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module) return found;
    found.raise_notification = reinterpret_cast<RaiseNotificationEvent>(
        reinterpret_cast<void*>(GetProcAddress(module, "UiaRaiseNotificationEvent")));
    found.host_provider = reinterpret_cast<HostProviderFromHwnd>(
        reinterpret_cast<void*>(GetProcAddress(module, "UiaHostProviderFromHwnd")));
    return found;
  }();
  return functions;
}

}  // namespace

void SystemScreenReaderAnnouncer::Announce(QWindow* window, const QString& sentence) {
  const UiAutomation& uia = Functions();
  if (!window || !uia.raise_notification || !uia.host_provider) return;
  IRawElementProviderSimple* provider = nullptr;
  if (FAILED(uia.host_provider(reinterpret_cast<HWND>(window->winId()), &provider)) || !provider) return;
  BSTR text = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(sentence.utf16()),
                                static_cast<UINT>(sentence.size()));
  BSTR activity = SysAllocString(L"dosologia.dose");
  // A new dose makes the one before it stale: only the most recent is spoken.
  uia.raise_notification(provider, kNotificationKindActionCompleted,
                         kNotificationProcessingImportantMostRecent, text, activity);
  SysFreeString(activity);
  SysFreeString(text);
  provider->Release();
}

}  // namespace platform
