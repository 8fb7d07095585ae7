// A node type's own elements in the form the scene files have always held
// them: one element a value, its value in "val" and its closing tag at the
// start of the next line, as in <m11 val="1.000000">\n</m11>. The readers
// are the XML value readers, which leave a value whose element is missing.
#pragma once

#include "platform/d3dx9/D3DX9Math.h"

class TextFileWriter;
class TiXmlElement;

void WriteSplitFloat(TextFileWriter& writer, int indent, const char* name, float value);
void WriteSplitInt(TextFileWriter& writer, int indent, const char* name, int value);
// "m11" .. "m33": the 3 x 3 rotation part of the matrix, row by row.
void WriteRotationElements(TextFileWriter& writer, int indent, const D3DXMATRIX& rotation);
// Each of "m11" .. "m33" that is present into its cell; the others keep theirs.
void ReadRotationElements(const TiXmlElement* properties, D3DXMATRIX& rotation);
