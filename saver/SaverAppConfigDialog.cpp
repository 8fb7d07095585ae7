/*
 * Runs the modal configuration dialog and the About dialog it opens. Opening loads the stored
 * settings, fits them to a mode the device accepts and fills the controls from them. Each user
 * action then changes the settings object in memory at once, and OK is what writes it to storage.
 * List entries carry indexes into the adapter's modes or its supported multisample types, so
 * filling a list and reading its selection must agree on the order.
 */
#include <cstdio>
#include <cstring>

#include "engine/files/LogFile.h"
#include "engine/render/RenderDevice.h"
#include "platform/gdi/Gdi.h"
#include "saver/ArchivePicture.h"
#include "saver/ConfigControls.h"
#include "saver/SaverApp.h"
#include "saver/WebSite.h"

namespace {

// The volume trackbars' own command code for a moved thumb.
const unsigned int kTrackbarMoved = 5;
const char kNotSavedText[] = "The settings could not be saved.";

// The dialog API takes a plain function, so this passes the call on to the one application object;
// 0 means the message was not handled.
INT_PTR ConfigDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return g_SaverApp ? g_SaverApp->ConfigDialogProc(dialog, message, wParam, lParam) : 0;
}

INT_PTR AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return g_SaverApp ? g_SaverApp->AboutDialogProc(dialog, message, wParam, lParam) : 0;
}

void SetChecked(HWND dialog, int id, bool checked) {
  CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void EnableItem(HWND dialog, int id, bool enabled) { EnableWindow(GetDlgItem(dialog, id), enabled); }

int SliderPosition(HWND dialog, int id) {
  return static_cast<int>(SendDlgItemMessageA(dialog, id, TBM_GETPOS, 0, 0));
}

// The range goes first because a trackbar clamps its position to the current range: a gamma of 150
// would be cut if the old maximum were 100. MAKELPARAM packs both limits into 16-bit halves, so
// they must fit there.
void SetSlider(HWND dialog, int id, int minimum, int maximum, int position, int page) {
  SendDlgItemMessageA(dialog, id, TBM_SETRANGE, 1, MAKELPARAM(minimum, maximum));
  SendDlgItemMessageA(dialog, id, TBM_SETPOS, 1, position);
  SendDlgItemMessageA(dialog, id, TBM_SETPAGESIZE, 0, page);
}

// Returns the new entry's index, which the callers need to attach item data.
int AddItem(HWND dialog, int id, const char* text) {
  return static_cast<int>(SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

int BitCountOf(D3DFORMAT format) { return DisplayMode::BitCountOf(format); }

// The multisample types the adapter supports, in list order.
int SupportedMultiSampleTypes(int* types) {
  const AdapterInfo& adapter = g_RenderDevice.adapters[g_RenderDevice.selectedAdapter];
  int count = 0;
  // Type 0 is no multisampling and type 1 is Direct3D's nonmaskable type, which is no sample count
  // and is left out. That leaves at most 16 results, exactly what the callers' arrays hold.
  for (int type = 0; type <= 16; ++type) {
    if (type != 1 && adapter.SupportsMultiSample(type)) types[count++] = type;
  }
  return count;
}

}  // namespace

// Returns once EndDialog has been called; the dialog's result is not used.
void SaverApp::DoConfig() {
  DialogBoxParamA(instance, MAKEINTRESOURCEA(ConfigDialogResource), nullptr, ConfigDlgProc, 0);
}

INT_PTR SaverApp::ConfigDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      LoadArchivePicture("Data/Bitmap/screen_settings.bmp", &settingsPicture);
      LoadArchivePicture("Data/Bitmap/Logo.bmp", &logo);
      mainWindow = dialog;
      SetWindowTextA(dialog, texts.Get(TextOptionsCaption));
      // The order matters. The stored values come first, the hooks may then add to them, and the
      // device finally replaces the mode with the one it chose. FillModeLists compares its entries
      // with that final mode to preselect one.
      ReadRegistrySettings(settings);
      OnSettingsReset();
      OnSettingsLoaded();
      ApplyDisplayModeToSettings();
      FillModeLists(dialog);
      InitExtraControls(dialog);
      InitDialogControls(dialog);
      SetDialogTexts(dialog);
      return 1;
    case WM_COMMAND:
      OnDialogCommand(dialog, LOWORD(wParam), HIWORD(wParam));
      return 1;
    case WM_HSCROLL:
      // Every scroll code re-reads the sliders, so keys and the wheel count too.
      settings.MusicVolume = SliderPosition(dialog, IdMusicVolume);
      settings.SoundVolume = SliderPosition(dialog, IdSoundVolume);
      settings.GmCntrl = SliderPosition(dialog, IdGamma);
      SetGammaLabel(dialog);
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC context = BeginPaint(dialog, &paint);
      RECT rect;
      // The picture takes its place and size from a control of the dialog, so it follows the
      // layout of the resource.
      if (context && GetDlgItemRect(dialog, IdSettingsPicture, &rect)) {
        settingsPicture.Draw(context, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
      }
      // Called even when BeginPaint gave no context, so that the two calls stay paired.
      EndPaint(dialog, &paint);
      return 1;
    }
    default:
      // Derived applications get the messages not handled here; the base version returns 0.
      return DefaultDialogProc(dialog, message, wParam, lParam);
  }
}

// For the check boxes the flag in settings is the truth: a click flips the flag, and the box is
// then set from it. Dependent controls are enabled or greyed in the same step.
void SaverApp::OnDialogCommand(HWND dialog, int id, unsigned int code) {
  switch (id) {
    case IdOk:
      // A folder that cannot be written: the user is told, and the dialog
      // stays open to try again or cancel.
      if (!WriteRegistrySettings(settings)) {
        MessageBoxA(dialog, kNotSavedText, texts.Get(TextOptionsCaption), MB_OK | MB_ICONERROR);
        break;
      }
      // Reached only after a successful write, so the hook can rely on the settings being stored.
      OnSettingsSaved();
      g_Log.Close();
      EndDialog(dialog, DialogResultOk);
      break;
    case IdCancel:
      g_Log.Close();
      // Nothing is written, though the edits made so far stay in the settings object.
      EndDialog(dialog, IDCANCEL);
      break;
    case IdUseDesktop:
      settings.UseDesktopSettings = !settings.UseDesktopSettings;
      SetChecked(dialog, IdUseDesktop, settings.UseDesktopSettings);
      // The list is greyed while the desktop's own mode is used, as a choice there would have no
      // meaning.
      EnableItem(dialog, IdModeList, !settings.UseDesktopSettings);
      break;
    case IdShowTime:
      settings.ShowTime = !settings.ShowTime;
      SetChecked(dialog, IdShowTime, settings.ShowTime);
      EnableItem(dialog, IdClockList, settings.ShowTime);
      break;
    case IdShowFps:
      settings.ShowFPS = !settings.ShowFPS;
      SetChecked(dialog, IdShowFps, settings.ShowFPS);
      break;
    case IdExitOnMouseMove:
      settings.ExitOnMouseMove = !settings.ExitOnMouseMove;
      SetChecked(dialog, IdExitOnMouseMove, settings.ExitOnMouseMove);
      break;
    case IdMusicVolume:
      // Thumb moves may arrive here as a command or as WM_HSCROLL; both paths read the position
      // back from the slider.
      if (code == kTrackbarMoved) settings.MusicVolume = SliderPosition(dialog, IdMusicVolume);
      break;
    case IdSoundVolume:
      if (code == kTrackbarMoved) settings.SoundVolume = SliderPosition(dialog, IdSoundVolume);
      break;
    case IdVisitSite:
      OpenWebSite(webSiteUrl);
      break;
    case IdAbout:
      // With this dialog as its owner, the About dialog runs modally on top of it.
      DialogBoxParamA(instance, MAKEINTRESOURCEA(AboutDialogResource), dialog, AboutDlgProc, 0);
      break;
    case IdRestoreDefaults:
      RestoreDefaults(dialog);
      break;
    default:
      break;
  }
  // Stands after the switch because the lists have no case of their own and would otherwise be
  // passed over.
  if (code == CBN_SELENDOK) OnListSelection(dialog, id);
}

void SaverApp::OnListSelection(HWND dialog, int id) {
  LRESULT selection = SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
  // Without a selected entry there is no index to ask item data for.
  if (selection == CB_ERR) return;
  LRESULT data = SendDlgItemMessageA(dialog, id, CB_GETITEMDATA, selection, 0);
  const AdapterInfo& adapter = g_RenderDevice.adapters[g_RenderDevice.selectedAdapter];
  // The item data is the index of a mode in the adapter's table, and the range check keeps a
  // failed query (-1) from indexing it.
  if (id == IdModeList && data >= 0 && data < adapter.modeCount) {
    const DisplayMode& chosen = adapter.modes[data];
    settings.Width = static_cast<int>(chosen.width);
    settings.Height = static_cast<int>(chosen.height);
    settings.BitCount = BitCountOf(chosen.format);
  }
  int types[16];
  // The types are listed again in the order FillModeLists used, so the item data still fits: with
  // types 0, 2 and 4 supported, the third entry holds 2 and selects type 4.
  if (id == IdMultiSampleList && data >= 0 && data < SupportedMultiSampleTypes(types))
    settings.FSAA = types[data];
  // The list position is itself the clock type: 0 for 12 hours, 1 for 24 hours and 2 for the dial,
  // as HudLayout::AddClock reads it.
  if (id == IdClockList) settings.TimerType = static_cast<int>(selection);
}

// Changes memory and controls only; the defaults are stored when the user presses OK. The display
// mode is applied before the lists are filled, so that the preselected entries match what the
// device chose.
void SaverApp::RestoreDefaults(HWND dialog) {
  OnSettingsReset();
  settings = defaultSettings;
  ApplyDisplayModeToSettings();
  FillModeLists(dialog);
  InitExtraControls(dialog);
  InitDialogControls(dialog);
}

void SaverApp::FillModeLists(HWND dialog) {
  char text[512];
  // Emptied first because restoring the defaults fills the same lists again.
  SendDlgItemMessageA(dialog, IdMultiSampleList, CB_RESETCONTENT, 0, 0);
  int types[16];
  int typeCount = SupportedMultiSampleTypes(types);
  for (int i = 0; i < typeCount; ++i) {
    if (types[i] == 0) {
      snprintf(text, sizeof(text), "%s", texts.Get(TextAANone));
    } else {
      snprintf(text, sizeof(text), "%i %s", types[i], texts.Get(TextAASamples));
    }
    int index = AddItem(dialog, IdMultiSampleList, text);
    // The index serves as the position in types, which holds as long as the list keeps its
    // insertion order; a sorted list would pick wrong types.
    SendDlgItemMessageA(dialog, IdMultiSampleList, CB_SETITEMDATA, index, index);
    if (types[i] == settings.FSAA) SendDlgItemMessageA(dialog, IdMultiSampleList, CB_SETCURSEL, index, 0);
  }
  SendDlgItemMessageA(dialog, IdModeList, CB_RESETCONTENT, 0, 0);
  const AdapterInfo& adapter = g_RenderDevice.adapters[g_RenderDevice.selectedAdapter];
  for (int mode = 0; mode < adapter.modeCount; ++mode) {
    const DisplayMode& entry = adapter.modes[mode];
    int bits = BitCountOf(entry.format);
    // A 32-bit mode of 1024 by 768 reads "1024 x 768 32 " followed by the translated word for
    // bits.
    snprintf(text, sizeof(text), "%ld x %ld %s%s", static_cast<long>(entry.width),
             static_cast<long>(entry.height), bits == 32 ? "32 " : "16 ", texts.Get(TextBits));
    int index = AddItem(dialog, IdModeList, text);
    SendDlgItemMessageA(dialog, IdModeList, CB_SETITEMDATA, index, mode);
    // Width, height and depth must all match. If several entries do, the last one stays selected;
    // if none does, nothing is selected here.
    if (static_cast<int>(entry.width) == settings.Width &&
        static_cast<int>(entry.height) == settings.Height && bits == settings.BitCount) {
      SendDlgItemMessageA(dialog, IdModeList, CB_SETCURSEL, index, 0);
    }
  }
}

void SaverApp::InitDialogControls(HWND dialog) {
  SetChecked(dialog, IdShowFps, settings.ShowFPS);
  SetChecked(dialog, IdShowTime, settings.ShowTime);
  SetChecked(dialog, IdExitOnMouseMove, settings.ExitOnMouseMove);
  EnableItem(dialog, IdTimeOption1, settings.ShowTime);
  EnableItem(dialog, IdTimeOption2, settings.ShowTime);
  // Gamma is kept as a percentage from 10 to 200, moved one step per page.
  SetSlider(dialog, IdGamma, 10, 200, settings.GmCntrl, 1);
  SetGammaLabel(dialog);
  SetChecked(dialog, IdUseDesktop, settings.UseDesktopSettings);
  EnableItem(dialog, IdModeList, !settings.UseDesktopSettings);
  // The lowest volume a slider can give is 1, not 0.
  SetSlider(dialog, IdMusicVolume, 1, 100, settings.MusicVolume, 10);
  SetSlider(dialog, IdSoundVolume, 1, 100, settings.SoundVolume, 10);
  ShowWindow(GetDlgItem(dialog, IdSoundVolume), SW_SHOW);
  EnableItem(dialog, IdClockList, settings.ShowTime);
  // The three entries must be added in the order of the TimerType values, since the position is
  // stored and selected directly.
  SendDlgItemMessageA(dialog, IdClockList, CB_RESETCONTENT, 0, 0);
  AddItem(dialog, IdClockList, texts.Get(TextClock12h));
  AddItem(dialog, IdClockList, texts.Get(TextClock24h));
  AddItem(dialog, IdClockList, texts.Get(TextClockAnalog));
  SendDlgItemMessageA(dialog, IdClockList, CB_SETCURSEL, settings.TimerType, 0);
  // Runs both on opening and after a restore. On opening, SetDialogTexts follows and overwrites
  // the captions of the controls it lists.
  RefreshDialogText();
}

void SaverApp::SetGammaLabel(HWND dialog) {
  char text[300];
  // The doubled sign prints one percent sign, as in "Gamma 100%".
  snprintf(text, sizeof(text), "%s %i%%", texts.Get(TextGamma), settings.GmCntrl);
  SetDlgItemTextA(dialog, IdGammaLabel, text);
}

void SaverApp::SetDialogTexts(HWND dialog) {
  // Pairs each control that has a fixed caption with its text. The gamma label is absent because
  // it includes the current value and is rebuilt by SetGammaLabel.
  static const struct {
    int id;
    DialogTextId text;
  } kLabels[] = {
      {IdVideoModeLabel, TextVideoModeSelection},
      {IdUseDesktop, TextUseDesktop},
      {IdSoundGroup, TextSoundControl},
      {IdMusicVolumeLabel, TextMusicVolume},
      {IdSoundVolumeLabel, TextSoundVolume},
      {IdEnableMusic, TextEnableMusic},
      {IdEnableSfx, TextEnableSFX},
      {IdOptionsGroup, TextGraphics},
      {IdMultiSampleLabel, TextFullscreenAA},
      {IdMiscLabel, TextMiscOptions},
      {IdShowFps, TextShowFPS},
      {IdShowTime, TextShowTime},
      {IdExitOnMouseMove, TextExitMouseMove},
      {IdProductsLabel, TextProducts},
      {IdVisitSiteLabel, TextVisitsite},
      {IdVisitSite, TextVisit},
      {IdAbout, TextAbout},
      {IdRestoreDefaults, TextRestoreDef},
      {IdOk, TextOk},
      {IdCancel, TextCancel},
  };
  for (const auto& label : kLabels) SetDlgItemTextA(dialog, label.id, texts.Get(label.text));
}

INT_PTR SaverApp::AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // The line breaks in the credits were put there by DialogTexts::Read.
      SetDlgItemTextA(dialog, IdAboutCredits, texts.Get(TextAboutCredits));
      SetWindowTextA(dialog, texts.Get(TextAboutCaption));
      SetDlgItemTextA(dialog, IdAboutOk, texts.Get(TextAboutButton));
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (HDC context = BeginPaint(dialog, &paint)) logo.Draw(context, 302, 31, -1, -1);
      EndPaint(dialog, &paint);
      return 1;
    }
    case WM_COMMAND:
      // Other commands count as handled but do nothing.
      if (LOWORD(wParam) == IdAboutOk) EndDialog(dialog, DialogResultOk);
      return 1;
    default:
      // Unlike the configuration dialog, this one does not offer unhandled messages to
      // DefaultDialogProc.
      return 0;
  }
}
