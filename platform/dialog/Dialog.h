// Modal dialogs built from the executable's dialog resources (GtkBuilder
// files whose widget ids are the control ids), and the control calls their
// dialog procedures make. The procedures only ever talk to a DialogControls
// set: the GTK dialogs provide one, tests provide their own. No GTK type here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/window/Window.h"

typedef intptr_t INT_PTR;
typedef INT_PTR (*DLGPROC)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Control messages and notifications (Windows values) --------------------
const UINT CB_ADDSTRING = 0x0143, CB_GETCURSEL = 0x0147, CB_RESETCONTENT = 0x014B, CB_SETCURSEL = 0x014E;
const UINT CB_GETITEMDATA = 0x0150, CB_SETITEMDATA = 0x0151;
const LRESULT CB_ERR = -1;
const UINT TBM_GETPOS = 0x0400, TBM_SETPOS = 0x0405, TBM_SETRANGE = 0x0406, TBM_SETPAGESIZE = 0x0415;
const unsigned int CBN_SELENDOK = 9, BN_CLICKED = 0;
const unsigned int TB_LINEUP = 0, TB_LINEDOWN = 1, TB_PAGEUP = 2, TB_PAGEDOWN = 3, TB_THUMBPOSITION = 4;
const unsigned int TB_THUMBTRACK = 5, TB_TOP = 6, TB_BOTTOM = 7, TB_ENDTRACK = 8;
const UINT BST_UNCHECKED = 0, BST_CHECKED = 1;
const int SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOW = 5;
inline LPARAM MAKELPARAM(unsigned int low, unsigned int high) {
  return static_cast<LPARAM>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}

// ---- The toolkit-free control set ---------------------------------------------
// Every call names a control by id; a control the dialog does not have is
// ignored and reads as 0 (as with a missing control on Windows).
class DialogControls {
 public:
  virtual ~DialogControls() = default;
  virtual bool Has(int id) const = 0;
  virtual void SetCaption(const std::string& text) = 0;
  virtual void SetText(int id, const std::string& text) = 0;
  virtual void SetCheck(int id, bool checked) = 0;
  virtual bool GetCheck(int id) const = 0;
  virtual void Enable(int id, bool enabled) = 0;
  virtual void Show(int id, bool shown) = 0;
  // Lists (drop-down lists): items with a number each, one selected or none (-1).
  virtual void ClearList(int id) = 0;
  virtual int AddListItem(int id, const std::string& text) = 0;
  virtual void SetItemData(int id, int index, intptr_t data) = 0;
  virtual intptr_t GetItemData(int id, int index) const = 0;
  virtual void SetSelection(int id, int index) = 0;
  virtual int GetSelection(int id) const = 0;
  // Sliders (trackbars).
  virtual void SetSliderRange(int id, int minimum, int maximum) = 0;
  virtual void SetSliderPage(int id, int page) = 0;
  virtual void SetSliderPosition(int id, int position) = 0;
  virtual int GetSliderPosition(int id) const = 0;
  // The control's rectangle in the dialog's client area (pictures are drawn there).
  virtual bool GetRect(int id, RECT* rect) const = 0;
  // The dialog ends with this result once its procedure returns.
  virtual void End(INT_PTR result) = 0;
};

// ---- Dialog handles ------------------------------------------------------------
// A handle for a control set run by a dialog procedure; the GTK dialogs make
// theirs the same way. The set must outlive the handle.
HWND CreateDialogHandle(DialogControls* controls, DLGPROC procedure);
void DestroyDialogHandle(HWND dialog);
// Calls the dialog's procedure (WM_INITDIALOG, WM_COMMAND, WM_HSCROLL, WM_PAINT).
INT_PTR SendDialogMessageA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Modal dialogs --------------------------------------------------------------
// Builds the dialog from the GtkBuilder resource (type "DIALOG") with that
// numeric id, sends WM_INITDIALOG with `param`, runs until EndDialog; as on
// Windows, Esc sends WM_COMMAND IDCANCEL and Enter the focused push button's
// id, else IDOK. -1 when the resource is missing or no display is available.
INT_PTR DialogBoxParamA(HMODULE instance, const char* templateName, HWND owner, DLGPROC procedure,
                        LPARAM param);
BOOL EndDialog(HWND dialog, INT_PTR result);

// ---- Control calls of the dialog procedures --------------------------------------
// Control handles from GetDlgItem are only for EnableWindow and ShowWindow; a
// missing control gives null, which both ignore.
HWND GetDlgItem(HWND dialog, int id);
BOOL EnableWindow(HWND control, BOOL enable);
BOOL ShowWindow(HWND control, int command);
// On a dialog handle: the caption.
BOOL SetWindowTextA(HWND dialog, const char* text);
BOOL SetDlgItemTextA(HWND dialog, int id, const char* text);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
// The control's rectangle in the dialog's client area.
BOOL GetDlgItemRect(HWND dialog, int id, RECT* rect);

// ---- File dialogs ----------------------------------------------------------------
// The GTK file chooser behind the Windows open and save calls. The filter is
// Windows' list of pairs, each text ending in a zero and the list in another
// ("Scene file (*.xml)\0*.*\0"): a filter's name, then its patterns with ";"
// between them, matched without regard to letter case ("*.*" takes every
// file); nFilterIndex, from 1, is the one shown. The chooser is transient
// for hwndOwner, one of our windows. On success lpstrFile receives the full
// path and lpstrFileTitle the file name alone (each cut to nothing and
// failing when it does not fit). The working folder is left as it was.
struct OPENFILENAMEA {
  HWND hwndOwner;
  const char* lpstrFilter;
  DWORD nFilterIndex;
  char* lpstrFile;
  DWORD nMaxFile;
  char* lpstrFileTitle;
  DWORD nMaxFileTitle;
  const char* lpstrInitialDir;
  const char* lpstrTitle;
  DWORD Flags;
  const char* lpstrDefExt;
};
const DWORD OFN_OVERWRITEPROMPT = 0x2, OFN_PATHMUSTEXIST = 0x800, OFN_FILEMUSTEXIST = 0x1000;
BOOL GetOpenFileNameA(OPENFILENAMEA* dialog);
BOOL GetSaveFileNameA(OPENFILENAMEA* dialog);
// Tests answer instead of a person: the recorder gets each request and
// returns the chosen full path, or "" to cancel. An empty recorder removes it.
using FileDialogRecorder = std::function<std::string(const OPENFILENAMEA& dialog, bool save)>;
void SetFileDialogRecorder(FileDialogRecorder recorder);
