// Sumora.exe's entry point, ahead of the C run-time's own start-up: from the
// first instruction on, a DLL named without a folder is looked for in the
// system folder only, not in the program's folder (a Downloads folder, say)
// nor the current one. Every DLL Sumora and Qt call into, but kernel32 and
// msvcrt which the loader takes from the system as known DLLs, is
// delay-loaded (cmake/WindowsDelayLoad.cmake), so the loader resolves none of
// them before this has run.
#include <windows.h>

extern "C" int WinMainCRTStartup();  // MinGW-w64's start of a WIN32 program

extern "C" __attribute__((no_stack_protector)) int SumoraStart() {
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  return WinMainCRTStartup();
}
