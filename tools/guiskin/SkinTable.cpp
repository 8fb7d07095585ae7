/*
 * Builds the skin's description once and answers how each element's picture is sized and cut. A
 * row stores lengths and a paint closure, so building the table draws nothing; a caller makes a
 * canvas of PictureWidth x PictureHeight, runs the closure on it and takes the rectangles from
 * Pieces. These three methods read the same lengths through the draw type and have to agree, or
 * pieces would fall outside the picture. The small row builders in front of the table put each
 * length into the field that its draw type expects.
 */
#include "tools/guiskin/SkinTable.h"

#include "gui/SkinElement.h"
#include "tools/guiskin/SkinPainter.h"
#include "tools/guiskin/SkinPalette.h"

namespace {

using namespace SkinPalette;
using D = SkinPainter::Direction;

// `isColour` tells which fields count: a colour row leaves `value` at 0, and a number row leaves
// r, g and b at 0.
SkinParamRow Colour(const char* id, float r, float g, float b) { return SkinParamRow{id, true, 0, r, g, b}; }
SkinParamRow Number(const char* id, float value) { return SkinParamRow{id, false, value, 0, 0, 0}; }

// The width is stored in `first` and the height in `thickness`, where the size methods look for
// them. The one inset goes to all four offsets.
SkinElementRow Single(const char* id, int w, int h, SkinPaint paint, float inset = 0) {
  return SkinElementRow{id, kDrawSingle, {inset, inset, inset, inset}, w, 0, 0, h, std::move(paint)};
}

// The three lengths run along the line, so for the vertical types `first` is the top piece and
// `thickness` is the picture's width.
SkinElementRow Line(const char* id, int drawType, int first, int middle, int last, int thickness,
                    SkinPaint paint) {
  return SkinElementRow{id, drawType, {0, 0, 0, 0}, first, middle, last, thickness, std::move(paint)};
}

// The picture is a square with sides of corner + 4 + corner, 8 pixels for corner 2 and 12 for
// corner 4. Frame draws two one-pixel lines, so a corner below 2 would not hold both. The
// thickness stays 0 because a Border's size never reads it.
SkinElementRow Border(const char* id, int corner) {
  return SkinElementRow{
      id, kDrawBorder, {0, 0, 0, 0}, corner, 4, corner, 0, SkinPainter::Frame(kFrame, kHighlight)};
}

// A push-button face, stretched to the button's height.
SkinElementRow ButtonFace(const char* id, Rgba top, Rgba bottom, Rgba outline) {
  // The cleared corner pixels lie in the 4-pixel end pieces, which leaves the middle piece the
  // same across its whole width.
  return Line(id, kDrawLineResizeH, 4, 4, 4, 24, SkinPainter::Bar(top, bottom, outline, true));
}

std::vector<SkinWidgetRow> BuildTable() {
  std::vector<SkinWidgetRow> table;
  // Built ahead of its row because Single can set only one inset for all sides. The 4 equals the
  // corner of the window's Border, and the 24 equals the thickness of its TitleBar; change them
  // together.
  SkinElementRow clientArea = Single("ClientArea", 4, 4, SkinPainter::Flat(kPanel));
  clientArea.offsets[0] = clientArea.offsets[2] = clientArea.offsets[3] = 4;
  clientArea.offsets[1] = 24;
  table.push_back(
      {"Window",
       {Colour("caption_color", 1, 1, 1), Number("Caption_offset_x", 8), Number("Caption_offset_y", 4)},
       {clientArea, Border("Border", 4),
        Line("TitleBar", kDrawLineH, 6, 4, 6, 24,
             SkinPainter::TopBar(Rgba{86, 128, 196, 255}, Rgba{40, 72, 136, 255}, Rgba{30, 50, 96, 255}))}});
  // ButtonActive differs from Button only in its outline, while ButtonPushed turns the shading
  // round, with the darker colour at the top.
  table.push_back({"Button",
                   {Colour("text_color", 0, 0, 0), Colour("text_disabled_color", 0.5f, 0.5f, 0.5f),
                    Colour("text_pressed_color", 0, 0, 0), Colour("text_active_color", 0, 0, 0.4f),
                    Colour("text_covered_color", 0, 0.1f, 0.35f), Number("Text_offset_x", 2)},
                   {ButtonFace("Button", kFaceTop, kFaceBottom, kFrame),
                    ButtonFace("ButtonDisabled", Rgba{226, 226, 228, 255}, Rgba{214, 214, 216, 255},
                               Rgba{164, 164, 170, 255}),
                    ButtonFace("ButtonPushed", kPressedFace, Rgba{222, 227, 236, 255}, kFrame),
                    ButtonFace("ButtonActive", kFaceTop, kFaceBottom, Rgba{40, 90, 200, 255}),
                    ButtonFace("ButtonCovered", Rgba{242, 247, 255, 255}, Rgba{188, 208, 242, 255},
                               Rgba{70, 110, 190, 255})}});
  table.push_back({"CheckBox",
                   {},
                   {Single("CheckBox_check", 16, 16, SkinPainter::CheckBox(true)),
                    Single("CheckBox_uncheck", 16, 16, SkinPainter::CheckBox(false))}});
  // The element list is empty here, and other widgets have no parameters, so code that walks the
  // table has to accept either list empty.
  table.push_back({"Static",
                   {Colour("text_color", 0, 0, 0), Colour("frame_text_color", 0.1f, 0.15f, 0.4f),
                    Number("Text_offset_x", 4)},
                   {}});
  // Shared by the horizontal and vertical thumbs. Bar shades from top to bottom, which is across a
  // horizontal thumb but along a vertical one, through its three pieces.
  Rgba thumbTop{196, 206, 226, 255}, thumbBottom{150, 164, 192, 255};
  Rgba draggedTop{150, 174, 222, 255}, draggedBottom{96, 126, 186, 255};
  table.push_back(
      {"ScrollBar",
       {},
       {Line("ScrollH_Back", kDrawLineResizeH, 2, 4, 2, 16, SkinPainter::Bar(kTrack, kPage, kTrack, false)),
        Line("ScrollH_Thumb", kDrawLineResizeH, 3, 4, 3, 16,
             SkinPainter::Bar(thumbTop, thumbBottom, kFrame, true)),
        Line("ScrollH_ThumbSel", kDrawLineResizeH, 3, 4, 3, 16,
             SkinPainter::Bar(draggedTop, draggedBottom, kFrame, true)),
        Single("ScrollH_LeftA", 16, 16, SkinPainter::ArrowButton(D::Left, kFaceTop, kFaceBottom)),
        Single("ScrollH_RightA", 16, 16, SkinPainter::ArrowButton(D::Right, kFaceTop, kFaceBottom)),
        Line("ScrollV_Back", kDrawLineResizeV, 2, 4, 2, 16, SkinPainter::Flat(kTrack)),
        Line("ScrollV_Thumb", kDrawLineResizeV, 3, 4, 3, 16,
             SkinPainter::Bar(thumbTop, thumbBottom, kFrame, true)),
        Line("ScrollV_ThumbSel", kDrawLineResizeV, 3, 4, 3, 16,
             SkinPainter::Bar(draggedTop, draggedBottom, kFrame, true)),
        Single("ScrollV_UpA", 16, 16, SkinPainter::ArrowButton(D::Up, kFaceTop, kFaceBottom)),
        Single("ScrollV_DownA", 16, 16, SkinPainter::ArrowButton(D::Down, kFaceTop, kFaceBottom))}});
  // The back's inset of 2 equals the border's corner, so the two numbers belong together. Several
  // widgets below repeat this pair.
  table.push_back(
      {"Panel", {}, {Single("Panel_Back", 4, 4, SkinPainter::Flat(kPanel), 2), Border("Panel_Border", 2)}});
  // The selected head shades down to kPage, the colour of TabSheet_Back. The arrow pictures are 32
  // pixels wide, two square-topped buttons of 16 each.
  table.push_back({"TabSheetCntrl",
                   {Colour("normal_color", 0.25f, 0.25f, 0.3f), Colour("sel_color", 0, 0, 0),
                    Number("Offset_x", 8), Number("Offset_y", 2)},
                   {Single("TabSheet_Back", 4, 4, SkinPainter::Flat(kPage), 2), Border("TabSheet_Border", 2),
                    Line("TabSheet_Head", kDrawLineResizeH, 4, 4, 4, 20,
                         SkinPainter::TopBar(Rgba{214, 219, 229, 255}, Rgba{188, 195, 210, 255}, kFrame)),
                    Line("TabSheet_HeadSel", kDrawLineResizeH, 4, 4, 4, 20,
                         SkinPainter::TopBar(kHighlight, kPage, kFrame)),
                    Single("TabSheet_Arrows", 32, 20, SkinPainter::TabArrows(0)),
                    Single("TabSheet_ArrowsLft", 32, 20, SkinPainter::TabArrows(1)),
                    Single("TabSheet_ArrowsRgt", 32, 20, SkinPainter::TabArrows(2))}});
  // Unlike most backs that come with a border, EditBox_Back has no inset.
  table.push_back(
      {"EditBox",
       {Colour("normal_color", 0, 0, 0), Colour("active_color", 0, 0, 0.5f), Number("Text_offset_x", 4)},
       {Single("EditBox_Back", 4, 4, SkinPainter::Flat(kPaper)),
        Single("EditBox_SelText", 4, 4, SkinPainter::Flat(kSelection)), Border("EditBox_Border", 2)}});
  // The first piece is as wide as the head is high, 20 pixels, because Header draws its square
  // sign there; a narrower piece would cut the sign into the middle one. The plus belongs to the
  // collapsed state.
  table.push_back({"RollOut",
                   {},
                   {Single("RollOut_Back", 4, 4, SkinPainter::Flat(kPage), 2), Border("RollOut_Border", 2),
                    Line("RollOut_HeadPlus", kDrawLineResizeH, 20, 4, 4, 20, SkinPainter::Header(false)),
                    Line("RollOut_HeadMinus", kDrawLineResizeH, 20, 4, 4, 20, SkinPainter::Header(true))}});
  table.push_back(
      {"RollOutCl",
       {},
       {Single("RollOutCl_Back", 4, 4, SkinPainter::Flat(kPanel), 2), Border("RollOutCl_Border", 2)}});
  // Back_offset_y fits the sizes below: 7 rows, the 6 of the line and 7 more make the thumb's
  // height of 20.
  table.push_back(
      {"Slider",
       {Colour("mark_font_color", 0.25f, 0.25f, 0.3f), Number("Back_offset_y", 7)},
       {Line("SliderBottom", kDrawLineH, 3, 4, 3, 6, SkinPainter::Bar(kTrack, kPage, kFrame, true)),
        Line("SliderOver", kDrawLineH, 3, 4, 3, 6,
             SkinPainter::Bar(Rgba{110, 150, 220, 255}, Rgba{60, 100, 180, 255}, kFrame, true)),
        Single("SliderThumb", 10, 20, SkinPainter::SliderThumb()),
        Single("SliderMark", 6, 12, SkinPainter::SliderMark()),
        Single("SliderThinMark", 2, 14, SkinPainter::Flat(Rgba{70, 76, 90, 255}))}});
  table.push_back({"ListBox",
                   {Number("font_size", 16)},
                   {Single("ListBox_Back", 4, 4, SkinPainter::Flat(kPaper), 2), Border("ListBox_Border", 2),
                    Single("ListBox_SelItem", 4, 4, SkinPainter::Flat(kSelection))}});
  // ComboBox_ArrowSel keeps the size and arrow of ComboBox_Arrow and changes only the shading,
  // dark at the top.
  table.push_back(
      {"ComboBox",
       {},
       {Single("ComboBox_Back", 4, 4, SkinPainter::Flat(kPaper), 2), Border("ComboBox_Border", 2),
        Single("ComboBox_Arrow", 16, 16, SkinPainter::ArrowButton(D::Down, kFaceTop, kFaceBottom)),
        Single("ComboBox_ArrowSel", 16, 16, SkinPainter::ArrowButton(D::Down, kPressedFace, kFaceTop)),
        Single("ComboBox_ListBack", 4, 4, SkinPainter::Flat(kPaper), 2), Border("ComboBox_ListBorder", 2),
        Single("ComboBox_ListSel", 4, 4, SkinPainter::Flat(kSelection))}});
  table.push_back({"TreeList",
                   {},
                   {Single("TreeList_Back", 4, 4, SkinPainter::Flat(kPaper), 2), Border("TreeList_Border", 2),
                    Single("TreeList_SelItem", 4, 4, SkinPainter::Flat(kSelection)),
                    Single("TreeList_Folder", 16, 16, SkinPainter::Folder()),
                    Single("TreeList_Plus", 16, 16, SkinPainter::SignBox(true)),
                    Single("TreeList_Minus", 16, 16, SkinPainter::SignBox(false))}});
  return table;
}

}  // namespace

// The default covers the horizontal lines and the Border, which add up their three lengths:
// TitleBar is 6 + 4 + 6 = 16 wide. A new draw type would land there too unless it gets a case.
int SkinElementRow::PictureWidth() const {
  switch (drawType) {
    case kDrawSingle:
      return first;
    case kDrawLineV:
    case kDrawLineResizeV:
      return thickness;
    default:
      return first + middle + last;
  }
}

// Here the default covers the vertical lines and the Border. A Border reaches the default in both
// methods, which makes its picture square.
int SkinElementRow::PictureHeight() const {
  switch (drawType) {
    case kDrawSingle:
    case kDrawLineH:
    case kDrawLineResizeH:
      return thickness;
    default:
      return first + middle + last;
  }
}

// Pieces of a line meet without gaps, each starting where the one before ends.
std::vector<SkinPiece> SkinElementRow::Pieces() const {
  const int a = first, b = middle, t = thickness;
  switch (drawType) {
    case kDrawSingle:
      return {{0, 0, first, thickness}};
    case kDrawLineH:
    case kDrawLineResizeH:
      return {{0, 0, a, t}, {a, 0, b, t}, {a + b, 0, last, t}};
    case kDrawLineV:
    case kDrawLineResizeV:
      return {{0, 0, t, a}, {0, a, t, b}, {0, a + b, t, last}};
    default:
      // Eight pieces row by row, leaving out the centre. Corner 2 and edge 4 put the right column
      // at x 6 and the bottom row at y 6. All corners use `first`, so a Border must keep `last`
      // equal to it to match the picture's size.
      return {{0, 0, a, a},     {a, 0, b, a},     {a + b, 0, a, a}, {0, a, a, b},
              {a + b, a, a, b}, {0, a + b, a, a}, {a, a + b, b, a}, {a + b, a + b, a, a}};
  }
}

const std::vector<SkinWidgetRow>& SkinWidgets() {
  // Built on the first call and kept until the program ends, so the returned reference and
  // pointers into the rows stay valid.
  static const std::vector<SkinWidgetRow> table = BuildTable();
  return table;
}
