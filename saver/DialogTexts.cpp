/*
 * Fills a fixed table of text slots, first with a fallback and then, when Read is called, from an
 * INI file. One id indexes both the key table and the slots.
 */
#include "saver/DialogTexts.h"

#include <cstdio>
#include <cstring>

#include "platform/system/System.h"

namespace {

// The order must follow DialogTextId, since a swapped pair would show each text in the other's
// place.
const char* const kKeys[DialogTextCount] = {
    "OptionsCaption",
    "VideoModeSelection",
    "Bits",
    "UseDesktop",
    "SoundControl",
    "MusicVolume",
    "SoundVolume",
    "EnableMusic",
    "EnableSFX",
    "Graphics",
    "Gamma",
    "FullscreenAA",
    "AASamples",
    "AANone",
    "MiscOptions",
    "ShowFPS",
    "ShowTime",
    "ExitMouseMove",
    "clck_12h",
    "clck_24h",
    "clck_analog",
    "Products",
    "Visitsite",
    "Visit",
    "About",
    "RestoreDef",
    "Ok",
    "Cancel",
    "AboutCaption",
    "AboutCredits",
    "AboutButton",
};

}  // namespace

DialogTexts::DialogTexts() {
  for (auto& slot : slots_) snprintf(slot, SlotSize, "%s", "vortane");
}

const char* DialogTexts::Key(DialogTextId id) { return kKeys[id]; }

void DialogTexts::Read(const char* fileName) {
  for (int id = 0; id < DialogTextCount; ++id) {
    char value[1024];
    GetPrivateProfileStringA("DIALOG", kKeys[id], "text", value, sizeof(value), fileName);
    // Cuts a long value to 255 characters so the copy fits its slot.
    value[SlotSize - 1] = '\0';
    memcpy(slots_[id], value, strlen(value) + 1);
  }
  for (char* c = slots_[TextAboutCredits]; *c; ++c) {
    if (*c == '%') *c = '\n';
  }
}
