// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for the web browser in a test under Wine. Copied as explorer.exe
// into the Windows folder, beside the program and into the current folder,
// it appends a line for each argument it was given, in UTF-8, to the file
// that STAND_IN_BROWSER_LOG names: its own path, a tab, the argument; then it
// ends. So the test sees which copy was started, and with what. A GUI
// program, so that no console window opens.
#include <windows.h>
// after windows.h, whose types it uses
#include <shellapi.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR command_line, int show) {
  (void)instance;
  (void)previous;
  (void)command_line;
  (void)show;
  wchar_t log_path[MAX_PATH];
  if (!GetEnvironmentVariableW(L"STAND_IN_BROWSER_LOG", log_path, MAX_PATH)) return 2;
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!arguments) return 3;
  HANDLE log = CreateFileW(log_path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, NULL);
  if (log == INVALID_HANDLE_VALUE) return 3;
  wchar_t own_path[MAX_PATH];
  const DWORD own_length = GetModuleFileNameW(NULL, own_path, MAX_PATH);
  if (own_length == 0 || own_length >= MAX_PATH) return 3;
  int status = 0;
  for (int i = 1; i < count; ++i) {
    wchar_t wide[4096];
    if (lstrlenW(own_path) + 1 + lstrlenW(arguments[i]) >= (int)(sizeof wide / sizeof wide[0])) {
      status = 3;
      continue;
    }
    lstrcpyW(wide, own_path);
    lstrcatW(wide, L"\t");
    lstrcatW(wide, arguments[i]);
    char line[3 * 4096 + 1];
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, line, (int)sizeof line - 1, NULL, NULL);
    if (length <= 0) {
      status = 3;
      continue;
    }
    line[length - 1] = '\n';  // in place of the terminating zero
    DWORD written = 0;
    if (!WriteFile(log, line, (DWORD)length, &written, NULL)) status = 3;
  }
  CloseHandle(log);
  LocalFree(arguments);
  return status;
}
