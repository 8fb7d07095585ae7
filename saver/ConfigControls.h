// Control ids of the configuration dialog (2003) and the About dialog (235).
#pragma once

// GetDlgItem finds controls by these numbers and WM_COMMAND carries them in its low word, so a
// number changed here without the dialog resource cuts its control off.
enum ConfigControlId {
  IdOk = 5,
  IdSoundVolume = 11,
  IdSoundVolumeLabel = 12,
  IdModeList = 1011,
  IdUseDesktop = 1012,
  IdMusicVolume = 1020,
  IdEnableMusic = 1021,
  IdEnableSfx = 1022,
  IdMusicVolumeLabel = 1023,
  IdShowTime = 1043,
  IdShowFps = 1044,
  IdExitOnMouseMove = 1045,
  IdGamma = 1046,
  IdMultiSampleList = 1047,
  IdVisitSite = 1061,
  IdAbout = 1062,
  IdRestoreDefaults = 1063,
  IdGammaLabel = 1106,
  IdTimeOption1 = 1110,
  IdTimeOption2 = 1111,
  IdCancel = 1125,
  IdVideoModeLabel = 1132,
  IdSoundGroup = 1133,
  IdOptionsGroup = 1134,
  IdMiscLabel = 1135,
  IdProductsLabel = 1136,
  IdMultiSampleLabel = 1137,
  IdVisitSiteLabel = 1138,
  IdSettingsPicture = 1141,
  IdClockList = 1143,
};

// Looked up in the About dialog, apart from the ids above.
enum AboutControlId {
  IdAboutOk = 2,
  IdAboutCredits = 1117,
};

// Both dialogs end with this on OK.
const int DialogResultOk = 10;
// MAKEINTRESOURCEA turns these into the template names DialogBoxParamA takes.
const int ConfigDialogResource = 2003;
const int AboutDialogResource = 235;
