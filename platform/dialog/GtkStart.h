// For other platform folders that show GTK windows: GTK started once, with
// the numeric locale kept at "C". False without a display.
#pragma once

bool StartGtk();
