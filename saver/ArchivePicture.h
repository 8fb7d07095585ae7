// Pictures of the dialogs and the preview, read from the content archive.
#pragma once

#include "engine/files/BitmapImage.h"

// A missing or unreadable entry leaves the picture as it was (empty).
void LoadArchivePicture(const char* entryName, BitmapImage* picture);
