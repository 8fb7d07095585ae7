// The operating-system services the engine calls, in the shape the engine's
// code uses them: clock, random numbers, locale, INI profiles, the per-user
// registry, message boxes, text files, paths, temporary files, resources and
// library loading. No SDL or POSIX type appears here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

typedef unsigned long DWORD;
typedef unsigned char BYTE;
typedef long LONG;
typedef int BOOL;
typedef void* HWND;
typedef void* HMODULE;
// 32 bits, as on Windows, so that failure codes are negative.
typedef int32_t HRESULT;

inline bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline bool FAILED(HRESULT hr) { return hr < 0; }

// ---- Clock and random numbers -------------------------------------------
// Milliseconds since an arbitrary start; 64-bit and monotonic.
uint64_t timeGetTime();
// The longest time between the presses of a double click, in milliseconds: 500.
unsigned int GetDoubleClickTime();
// Test hook: while a clock is installed, timeGetTime answers it and
// GetDoubleClickTime answers `doubleClickTime`; an empty clock brings back
// the real ones.
void SetClockSource(std::function<uint64_t()> clock, unsigned int doubleClickTime);

// The Windows C runtime generator: 15-bit results, seed 1 until seeded.
const int CRT_RAND_MAX = 32767;
void CrtSrand(unsigned int seed);
int CrtRand();

// ---- Local clock ------------------------------------------------------------
// The local time as the C library's 8-character "HH:MM:SS" (hours 00..23)
// and the local date as "MM/DD/YY"; each out holds 9 characters and either
// may be null.
void GetLocalClockText(char* time, char* date);
// A moment of the local clock, month 1..12, the year in full.
struct LocalClockMoment {
  int year, month, day, hour, minute, second;
};
// Test hook: the clock reads the moment instead (null: the system's clock again).
void SetLocalClockOverride(const LocalClockMoment* moment);

// ---- Process set-up -------------------------------------------------------
// Numbers are written with "%f" and read with atof: the numeric locale is "C".
void UseCNumericLocale();
// First thing in a program that loads many pictures: start-up decodes them
// and hands tens of megabytes to the GL driver, and where a page fault is
// dear (virtual machines) faulting that memory in page by page costs more
// than the decoding. The heap then keeps and reuses what it frees and grows
// into address space backed by huge pages where the kernel offers them.
// Memory stays resident at its peak.
void PrepareProcessHeap();
// From this call on, SIGTERM and SIGINT (a session ending, a terminal's
// Ctrl-C) ask the program to end instead of killing it: the message pump
// then reports WM_QUIT and open dialogs close as Cancel would. A second
// signal ends the process at once, should nothing have taken the first.
void WatchTerminationSignals();
bool TerminationRequested();
// Readable from the request on, for loops that wait on descriptors; -1
// while the signals are not watched.
int TerminationDescriptor();

// ---- One instance ---------------------------------------------------------
// A name that one process at a time holds, for each user, display ($DISPLAY)
// and settings folder ($XDG_CONFIG_HOME). It is no file: the system lets go
// of it when the process ends, however it ends. ClaimInstance takes `name`
// for the rest of the process's life; false when another process holds it.
bool ClaimInstance(const char* name);
// Whether a process holds `name` now; nothing is claimed.
bool InstanceClaimed(const char* name);

// ---- INI profiles (Windows profile semantics) ----------------------------
// Sections and keys compare without regard to case; values are trimmed and
// one pair of surrounding quotes is removed. Returns the length copied.
DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue, char* out,
                               DWORD size, const char* fileName);
// A leading decimal number of the value; a value that is no number reads 0.
unsigned int GetPrivateProfileIntA(const char* section, const char* key, int defaultValue,
                                   const char* fileName);
// Each "key=value" line of the first section of that name, in file order,
// with key and value as the reads above see them (a key written twice is
// visited twice; the reads take the first). False when the file or the
// section is missing.
using ProfileVisitor = std::function<void(const std::string& key, const std::string& value)>;
bool EnumerateProfileSection(const char* section, const char* fileName, const ProfileVisitor& visit);

// ---- Registry (HKEY_CURRENT_USER only, DWORD values) ---------------------
struct RegistryKey;
typedef RegistryKey* HKEY;
typedef DWORD REGSAM;
extern const HKEY HKEY_CURRENT_USER;
const LONG ERROR_SUCCESS = 0;
const LONG ERROR_FILE_NOT_FOUND = 2;
const LONG ERROR_ACCESS_DENIED = 5;
const LONG ERROR_INVALID_PARAMETER = 87;
const LONG ERROR_MORE_DATA = 234;
const DWORD REG_NONE = 0;
const DWORD REG_DWORD = 4;
const DWORD REG_OPTION_NON_VOLATILE = 0;
const REGSAM KEY_READ = 0x20019;
const REGSAM KEY_WRITE = 0x20006;
const REGSAM KEY_ALL_ACCESS = 0xF003F;

LONG RegCreateKeyExA(HKEY root, const char* subKey, DWORD reserved, char* keyClass, DWORD options,
                     REGSAM access, void* security, HKEY* result, DWORD* disposition);
LONG RegQueryValueExA(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegSetValueExA(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegFlushKey(HKEY key);
LONG RegCloseKey(HKEY key);

// ---- Message boxes --------------------------------------------------------
const unsigned int MB_OK = 0x0;
const unsigned int MB_OKCANCEL = 0x1;
const unsigned int MB_YESNO = 0x4;
const unsigned int MB_ICONERROR = 0x10;
const unsigned int MB_ICONQUESTION = 0x20;
const unsigned int MB_ICONEXCLAMATION = 0x30;
const unsigned int MB_ICONWARNING = MB_ICONEXCLAMATION;
const unsigned int MB_ICONINFORMATION = 0x40;
const int IDOK = 1;
const int IDCANCEL = 2;
const int IDYES = 6;
const int IDNO = 7;

// Shown by SDL on a display, else written to standard error; never blocks
// while a recorder is installed. Once the process is asked to end
// (WatchTerminationSignals) an open box closes and answers as Cancel would
// (IDCANCEL, IDNO, or IDOK for a box with OK alone), and no box opens.
int MessageBoxA(HWND owner, const char* text, const char* caption, unsigned int type);
using MessageBoxRecorder = std::function<int(const char* text, const char* caption, unsigned int type)>;
// Installs (or, with an empty recorder, removes) the hook tests use.
void SetMessageBoxRecorder(MessageBoxRecorder recorder);

// ---- Paths and files ------------------------------------------------------
// A Windows-style name as a local path: back slashes become slashes and each
// component that does not exist as written is matched without regard to case.
std::string ResolvePath(const char* path);
// fopen for text: the name is resolved as above, and in writing modes every
// "\n" is stored as CR LF, as the system's files always were, and a link at
// the name is never followed (the open fails instead).
FILE* OpenTextFile(const char* path, const char* mode);
// A text file (written as OpenTextFile writes) that replaces the file at
// `path` when it is closed: the text goes to a fresh temporary beside it,
// made anew so that no link planted at any name is followed, and fclose
// renames it over the path (a link there is replaced, not followed) once it
// is synced and every write reached it; else fclose fails and the old file
// stays as it was. A new file gets mode 0666 less the umask. Null when the
// temporary cannot be made.
FILE* OpenReplacementTextFile(const char* path);
// $XDG_CONFIG_HOME/tessary (default ~/.config/tessary): the per-user state.
std::string UserConfigFolder();
// $XDG_CACHE_HOME/tessary (default ~/.cache/tessary): what can be made anew.
std::string UserCacheFolder();
// Creates the folder and its parents (mode 0700); true when it exists then.
bool CreateFolders(const std::string& path);
// Writes a temporary file beside `path` and renames it over the old one, so
// no reader ever sees a half-written file. Durable (the default), it is
// synced before the rename, so a crash too leaves the old or the new file
// whole; without, a crash may lose the new bytes (for files that are
// rewritten or deleted soon after, as build products and an export's steps
// are). The file keeps its mode; a new one gets `newFileMode` less the umask.
bool ReplaceFileAtomically(const std::string& path, const std::string& bytes, unsigned int newFileMode = 0600,
                           bool durable = true);
// The whole file as bytes; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string* bytes);
// The process's working folder, or "" when it cannot be read.
std::string CurrentFolder();

// ---- Embedded resources ---------------------------------------------------
// A table appended to the executable (ResourceTable.h), mapped once read-only
// so resource bytes stay valid for the life of the process. Numeric ids only;
// the module argument is ignored (only the executable carries a table).
typedef unsigned short WORD;
typedef void* HANDLE;
typedef void* HGLOBAL;
struct ResourceRecord;
typedef const ResourceRecord* HRSRC;
inline const char* MAKEINTRESOURCEA(unsigned int id) {
  return reinterpret_cast<const char*>(static_cast<uintptr_t>(id));
}
HRSRC FindResourceA(HMODULE module, const char* name, const char* type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
DWORD SizeofResource(HMODULE module, HRSRC resource);
void* LockResource(HGLOBAL data);
// Test hook: the file that counts as the running module (null: the executable).
void SetResourceModulePath(const char* path);

// Rewriting a file's table: updates collect until EndUpdateResourceA writes
// them (discard false) by replacing the file whole, atomically but not
// synced, as on Windows. A null or empty data deletes.
HANDLE BeginUpdateResourceA(const char* fileName, BOOL deleteExistingResources);
BOOL UpdateResourceA(HANDLE update, const char* type, const char* name, WORD language, const void* data,
                     DWORD size);
// As UpdateResourceA with the bytes of the file at `path`: it is opened now
// and its bytes (as many as it has now) are copied into the rewritten file
// by the kernel, never through memory. False, nothing changed, when it
// cannot be read, is no file or is empty.
BOOL UpdateResourceFromFile(HANDLE update, const char* type, const char* name, WORD language,
                            const char* path);
BOOL EndUpdateResourceA(HANDLE update, BOOL discard);
// Every resource in a file's table, in table order; false when the file has
// no valid table (an executable without resources has none).
using ResourceVisitor = std::function<void(const char* type, unsigned int id, DWORD size)>;
bool EnumerateResources(const char* fileName, const ResourceVisitor& visit);

// ---- Temporary files ------------------------------------------------------
const DWORD MAX_PATH = 260;
// $TMPDIR (else /tmp) and "/"; the length, or the size needed when too small.
DWORD GetTempPathA(DWORD size, char* out);
BOOL DeleteFileA(const char* fileName);

// ---- Clipboard (text) -----------------------------------------------------
// Over the video subsystem's clipboard: without a display it reads empty and
// writes fail. Reads copy at most size - 1 characters and end the text.
bool ReadClipboardText(char* out, size_t size);
bool WriteClipboardText(const char* text);

// ---- Processes ------------------------------------------------------------
// What RunProcess answers when its time limit ended the process.
const int kProcessTimedOut = -2;
// Runs argv[0] (from PATH unless it holds a slash) with the null-ended
// argument vector, never through a shell, and waits: the exit status, or -1
// when it did not start or a signal ended it. With a limit (milliseconds,
// 0 for none) a process still running when it passes is killed, and the
// answer is kProcessTimedOut.
int RunProcess(const char* const* argv, uint64_t timeLimitMs = 0);
// The folder of the running executable, without a trailing slash; "" when
// it cannot be read.
std::string ProgramFolder();

// ---- Libraries ------------------------------------------------------------
// Shared objects loaded at run time (dlopen, symbols kept local to the
// library); the module is null when the file is no loadable library.
HMODULE LoadLibraryA(const char* fileName);
// The address of an exported function, null when it has none by that name.
void* GetProcAddress(HMODULE module, const char* name);
BOOL FreeLibrary(HMODULE module);
