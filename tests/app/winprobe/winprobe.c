/* A stand-in for rFactor.exe in the tests that start it through Wine: it
   appends what it was started with to "winprobe.txt" in its working folder,
   as UTF-8 lines: "folder: " and the working folder, one "argument: " line
   per argument after the program's name (exactly as Windows splits the
   command line), then "end". The whole record goes out in one write, so a
   reader that sees "end" has all of it. */
#include <windows.h>
#include <shellapi.h>

#include <stdlib.h>
#include <string.h>
#include <wchar.h>

static char* Append(char* Text, size_t* Length, const char* Label, const wchar_t* Value) {
  int valueBytes = WideCharToMultiByte(CP_UTF8, 0, Value, -1, NULL, 0, NULL, NULL);
  size_t labelBytes = strlen(Label);
  if (valueBytes <= 0) return NULL;
  char* grown = realloc(Text, *Length + labelBytes + (size_t)valueBytes + 1);
  if (!grown) {
    free(Text);
    return NULL;
  }
  memcpy(grown + *Length, Label, labelBytes);
  *Length += labelBytes;
  WideCharToMultiByte(CP_UTF8, 0, Value, -1, grown + *Length, valueBytes, NULL, NULL);
  *Length += (size_t)valueBytes - 1;
  grown[(*Length)++] = '\n';
  return grown;
}

int main(void) {
  wchar_t folder[MAX_PATH + 1];
  if (!GetCurrentDirectoryW(MAX_PATH + 1, folder)) return 1;
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!arguments) return 1;

  size_t length = 0;
  char* record = Append(NULL, &length, "folder: ", folder);
  for (int i = 1; record && i < count; ++i) record = Append(record, &length, "argument: ", arguments[i]);
  if (record) record = Append(record, &length, "end", L"");
  LocalFree(arguments);
  if (!record) return 1;

  HANDLE file = CreateFileW(L"winprobe.txt", FILE_APPEND_DATA, FILE_SHARE_READ, NULL, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, NULL);
  DWORD written = 0;
  BOOL saved = file != INVALID_HANDLE_VALUE && WriteFile(file, record, (DWORD)length, &written, NULL) &&
               written == length;
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  free(record);
  return saved ? 0 : 1;
}
