// Every text of the dialogs, one slot per key of the "DIALOG" section of
// "Data\cfg\text.txt".
#pragma once

enum DialogTextId {
  TextOptionsCaption,
  TextVideoModeSelection,
  TextBits,
  TextUseDesktop,
  TextSoundControl,
  TextMusicVolume,
  TextSoundVolume,
  TextEnableMusic,
  TextEnableSFX,
  TextGraphics,
  TextGamma,
  TextFullscreenAA,
  TextAASamples,
  TextAANone,
  TextMiscOptions,
  TextShowFPS,
  TextShowTime,
  TextExitMouseMove,
  TextClock12h,
  TextClock24h,
  TextClockAnalog,
  TextProducts,
  TextVisitsite,
  TextVisit,
  TextAbout,
  TextRestoreDef,
  TextOk,
  TextCancel,
  TextAboutCaption,
  TextAboutCredits,
  TextAboutButton,
  DialogTextCount
};

class DialogTexts {
 public:
  static const int SlotSize = 256;

  // Every slot "vortane" (no text file).
  DialogTexts();
  // Every key from the section "DIALOG" of the INI file, "text" when missing;
  // in "AboutCredits" each "%" becomes a line break.
  void Read(const char* fileName);
  const char* Get(DialogTextId id) const { return slots_[id]; }
  static const char* Key(DialogTextId id);

 private:
  char slots_[DialogTextCount][SlotSize];
};
