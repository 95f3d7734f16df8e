// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for the web browser in a test under Wine: copied as explorer.exe
// beside the program, which Windows searches first, it appends each argument
// it was given, one a line in UTF-8, to the file that STAND_IN_BROWSER_LOG
// names, and ends. A GUI program, so that no console window opens.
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
  int status = 0;
  for (int i = 1; i < count; ++i) {
    char line[4096];
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, arguments[i], -1, line, (int)sizeof line - 1, NULL, NULL);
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
