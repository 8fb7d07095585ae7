// The colours of the GUI skin: light panels and paper under dark text, blue
// for the title bar, selections and the filled part of a slider.
#pragma once

#include "tools/hudtextures/Canvas.h"

namespace SkinPalette {

constexpr Rgba kInk{30, 34, 44, 255};
constexpr Rgba kFrame{96, 106, 126, 255};
constexpr Rgba kFaceTop{250, 251, 253, 255};
constexpr Rgba kFaceBottom{206, 212, 224, 255};
constexpr Rgba kPressedFace{168, 180, 204, 255};
constexpr Rgba kPaper{255, 255, 255, 255};
constexpr Rgba kClear{255, 255, 255, 0};
constexpr Rgba kPanel{206, 211, 221, 255};
constexpr Rgba kPage{226, 229, 236, 255};
constexpr Rgba kHighlight{246, 248, 252, 255};
constexpr Rgba kSelection{150, 190, 250, 255};
constexpr Rgba kTrack{186, 192, 204, 255};

}  // namespace SkinPalette
