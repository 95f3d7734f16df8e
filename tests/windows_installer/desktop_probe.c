// SPDX-License-Identifier: GPL-3.0-or-later
// Tells a test running the program under Wine what Windows itself knows,
// where Linux tools cannot look:
//
//   desktop_probe window TITLE TIMEOUT_MS
//       waits for a visible top-level window titled TITLE and prints
//       "PID LEFT TOP WIDTH HEIGHT" of its client area on the screen
//   desktop_probe close TITLE
//       closes that window as its close button would, and waits until it is gone
//   desktop_probe accessible TITLE
//       prints the UI Automation id and name of that window, as a screen
//       reader finds them: "AUTOMATION_ID<TAB>NAME"
//   desktop_probe shortcut LNK_PATH
//       prints the shortcut's target, working folder and arguments, a line each
//   desktop_probe regional
//       prints the user's locale name and decimal separator
//   desktop_probe double-click-time
//       prints the double-click interval in milliseconds
//   desktop_probe wait-exit PID TIMEOUT_MS
//       holds the process, prints "holding", then waits for it to end and
//       prints its exit code. A process that has ended and that nothing
//       holds leaves no trace, so the caller starts this before the action
//       that ends the process, and acts once "holding" is printed.
//
// Output is UTF-8 on standard output. Exit status: 0 done, 1 timed out or
// not found, 2 bad arguments, 3 the system refused.
#include <windows.h>
// after windows.h, whose types they use
#include <ole2.h>
#include <oleauto.h>
#include <shlobj.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

static void Write(const char* format, ...) {
  char text[4096];
  va_list arguments;
  va_start(arguments, format);
  const int length = vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  if (length <= 0) return;
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, (DWORD)min(length, (int)sizeof text - 1), &written, NULL);
}

// UTF-8 of a UTF-16 string, in a buffer that lives until the next call.
static const char* Utf8(const wchar_t* wide) {
  static char buffer[4096];
  buffer[0] = '\0';
  if (wide) WideCharToMultiByte(CP_UTF8, 0, wide, -1, buffer, (int)sizeof buffer, NULL, NULL);
  return buffer;
}

static DWORD Milliseconds(const wchar_t* text) { return (DWORD)wcstoul(text, NULL, 10); }

struct WindowSearch {
  const wchar_t* title;
  HWND found;
};

static BOOL CALLBACK MatchTitle(HWND window, LPARAM context) {
  struct WindowSearch* search = (struct WindowSearch*)context;
  wchar_t title[512];
  if (IsWindowVisible(window) && GetWindowTextW(window, title, 512) > 0 &&
      wcscmp(title, search->title) == 0) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

static HWND FindVisibleWindow(const wchar_t* title, DWORD timeout) {
  const ULONGLONG deadline = GetTickCount64() + timeout;
  for (;;) {
    struct WindowSearch search = {title, NULL};
    EnumWindows(MatchTitle, (LPARAM)&search);
    if (search.found || GetTickCount64() >= deadline) return search.found;
    Sleep(50);
  }
}

static int PrintClientArea(const wchar_t* title, DWORD timeout) {
  HWND window = FindVisibleWindow(title, timeout);
  if (!window) return 1;
  RECT client;
  POINT origin = {0, 0};
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (!GetClientRect(window, &client) || !ClientToScreen(window, &origin)) return 3;
  Write("%lu %ld %ld %ld %ld\n", process, origin.x, origin.y, client.right, client.bottom);
  return 0;
}

static int CloseNamedWindow(const wchar_t* title) {
  HWND window = FindVisibleWindow(title, 0);
  if (!window) return 1;
  PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  const ULONGLONG deadline = GetTickCount64() + 30000;
  while (IsWindow(window) && IsWindowVisible(window)) {
    if (GetTickCount64() >= deadline) return 1;
    Sleep(50);
  }
  return 0;
}

// UI Automation through its flat C interface, which Wine implements: Qt
// serves only UI Automation, not MSAA. MinGW has neither its declarations
// nor an import library for it. Only the window's own element is read:
// under Wine 8 a step into a Qt window's children deadlocks the program.
DECLARE_HANDLE(HUIANODE);
typedef HRESULT(WINAPI* NodeFromHandleFn)(HWND, HUIANODE*);
typedef BOOL(WINAPI* NodeReleaseFn)(HUIANODE);
typedef HRESULT(WINAPI* GetPropertyValueFn)(HUIANODE, int, VARIANT*);
enum { kNameProperty = 30005, kAutomationIdProperty = 30011 };

static int PrintAccessible(const wchar_t* title) {
  HWND window = FindVisibleWindow(title, 0);
  if (!window) return 1;
  HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
  if (!core || FAILED(CoInitializeEx(NULL, COINIT_MULTITHREADED))) return 3;
  // Through void (*)(void), the one cast between function types that GCC accepts quietly.
  NodeFromHandleFn node_from_handle =
      (NodeFromHandleFn)(void (*)(void))GetProcAddress(core, "UiaNodeFromHandle");
  NodeReleaseFn node_release = (NodeReleaseFn)(void (*)(void))GetProcAddress(core, "UiaNodeRelease");
  GetPropertyValueFn get_property =
      (GetPropertyValueFn)(void (*)(void))GetProcAddress(core, "UiaGetPropertyValue");
  HUIANODE node = NULL;
  if (!node_from_handle || !node_release || !get_property || FAILED(node_from_handle(window, &node)))
    return 3;
  const int properties[] = {kAutomationIdProperty, kNameProperty};
  for (int i = 0; i < 2; ++i) {
    VARIANT value;
    VariantInit(&value);
    if (SUCCEEDED(get_property(node, properties[i], &value)) && V_VT(&value) == VT_BSTR)
      Write(i == 0 ? "%s\t" : "%s\n", Utf8(V_BSTR(&value)));
    else
      Write(i == 0 ? "\t" : "\n");
    VariantClear(&value);
  }
  node_release(node);
  CoUninitialize();
  return 0;
}

static int PrintShortcut(const wchar_t* path) {
  if (FAILED(CoInitializeEx(NULL, COINIT_APARTMENTTHREADED))) return 3;
  IShellLinkW* link = NULL;
  IPersistFile* file = NULL;
  wchar_t target[MAX_PATH] = L"", folder[MAX_PATH] = L"", arguments[1024] = L"";
  int status = 3;
  if (SUCCEEDED(
          CoCreateInstance(&CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER, &IID_IShellLinkW, (void**)&link)) &&
      SUCCEEDED(link->lpVtbl->QueryInterface(link, &IID_IPersistFile, (void**)&file)) &&
      SUCCEEDED(file->lpVtbl->Load(file, path, STGM_READ)) &&
      SUCCEEDED(link->lpVtbl->GetPath(link, target, MAX_PATH, NULL, SLGP_RAWPATH)) &&
      SUCCEEDED(link->lpVtbl->GetWorkingDirectory(link, folder, MAX_PATH)) &&
      SUCCEEDED(link->lpVtbl->GetArguments(link, arguments, 1024))) {
    Write("%s\n", Utf8(target));
    Write("%s\n", Utf8(folder));
    Write("%s\n", Utf8(arguments));
    status = 0;
  }
  if (file) file->lpVtbl->Release(file);
  if (link) link->lpVtbl->Release(link);
  CoUninitialize();
  return status;
}

static int PrintRegional(void) {
  wchar_t locale[LOCALE_NAME_MAX_LENGTH] = L"";
  wchar_t separator[16] = L"";
  // The same call the program makes for each dose.
  if (!GetUserDefaultLocaleName(locale, LOCALE_NAME_MAX_LENGTH) ||
      !GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 16))
    return 3;
  Write("%s", Utf8(locale));
  Write(" %s\n", Utf8(separator));
  return 0;
}

static int WaitForExit(DWORD process_id, DWORD timeout) {
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id);
  if (!process) return 3;
  Write("holding\n");
  const DWORD waited = WaitForSingleObject(process, timeout);
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  CloseHandle(process);
  if (waited != WAIT_OBJECT_0) return 1;
  Write("%lu\n", code);
  return 0;
}

int wmain(int argc, wchar_t** argv) {
  const wchar_t* command = argc > 1 ? argv[1] : L"";
  if (argc == 2 && wcscmp(command, L"regional") == 0) return PrintRegional();
  if (argc == 2 && wcscmp(command, L"double-click-time") == 0) {
    Write("%u\n", GetDoubleClickTime());
    return 0;
  }
  if (argc == 3 && wcscmp(command, L"close") == 0) return CloseNamedWindow(argv[2]);
  if (argc == 3 && wcscmp(command, L"accessible") == 0) return PrintAccessible(argv[2]);
  if (argc == 3 && wcscmp(command, L"shortcut") == 0) return PrintShortcut(argv[2]);
  if (argc == 4 && wcscmp(command, L"window") == 0) return PrintClientArea(argv[2], Milliseconds(argv[3]));
  if (argc == 4 && wcscmp(command, L"wait-exit") == 0)
    return WaitForExit((DWORD)wcstoul(argv[2], NULL, 10), Milliseconds(argv[3]));
  return 2;
}
