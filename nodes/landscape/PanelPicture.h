// The picture chooser of the landscape panels (decals, grass, sky box): the
// first buffer is brought to the front, then the open-file dialog asks for
// an existing file under working folder + startSubfolder
// ("/Data/Textures/Grass/"). On success `name` holds the chosen file's name
// alone, cut to nameSize - 1 characters (with a log line when longer), and
// the working folder is as it was; false on cancel, `name` untouched.
#pragma once

#include <cstddef>

bool ChoosePanelPicture(char* name, size_t nameSize, const char* title, const char* startSubfolder);
