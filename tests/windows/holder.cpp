// Holds a file open for reading, as a player holds the bank it plays, until its standard
// input ends; prints "holding" once it has the file.   holder.exe PATH
#include <windows.h>

#include <cstdio>

int wmain(int, wchar_t** argv) {
  const HANDLE file =
      CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) std::puts("holding");
  std::fflush(stdout);
  return std::getchar() == EOF ? 0 : 1;
}
