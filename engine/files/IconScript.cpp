/*
 * Writes a fixed resource script with two paths filled in and reads three paths back from such a
 * text. Both directions work from the same Lines table, so a changed statement also changes what
 * Read accepts. LiteralPieces cuts the table at its placeholders, and Read demands those pieces in
 * order with a quotable path between each two.
 */
#include "engine/files/IconScript.h"

#include <cstdio>
#include <vector>

#include "engine/files/TextFileWriter.h"

// The Else line runs straight into the next statement, and Read expects it just so.
const char* const IconScript::Lines[LineCount] = {
    "Sub Main \n",
    "  PEFileProxy.UpdateCheckSum = True \n",
    "  PEFileProxy.CreateBackUp = False \n",
    "  PEFileProxy.OpenFile \"%s\" \n",
    "  If (PEFileProxy.Terminated) Then \n",
    "    PEFileProxy.PostDebugString \"Opening a file produced a fatal error.\" \n",
    "  Else",
    "  PEFileProxy.PostDebugString \"File successfully opened.\" \n",
    "    If (Not PEFileProxy.HasResources) Then \n",
    "      PEFileProxy.PostDebugString \"The file contains no resources.\" \n",
    "    Else \n",
    "      LangID = 0 ' Default \n",
    "\t     ResourcesProxy.ChangeIcon , LangID, CREATE_IF_NOT_EXIST, REPLACE_IF_ITEM_EXISTS, \"%s\" \n",
    "      PEFileProxy.SaveAsNewImage \"%s\" \n",
    "    End If \n",
    "    PEFileProxy.CloseFile \n",
    "   End If \n",
    "End Sub \n",
};

namespace {

const char kPlaceholder[] = "%s";

// The script's text between the paths: one more piece than there are paths.
std::vector<std::string> LiteralPieces() {
  // Three placeholders give four pieces; the first ends in the quote before the executable.
  std::vector<std::string> pieces(1);
  for (const char* line : IconScript::Lines) {
    std::string text = line;
    size_t placeholder = text.find(kPlaceholder);
    if (placeholder == std::string::npos) {
      pieces.back() += text;
      continue;
    }
    pieces.back() += text.substr(0, placeholder);
    pieces.push_back(text.substr(placeholder + 2));
  }
  return pieces;
}

std::string WithLfLineEnds(const std::string& text) {
  std::string lf;
  lf.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Only the CR of a CR LF pair goes; a lone CR stays and makes Read fail.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lf += text[i];
  }
  return lf;
}

}  // namespace

bool IconScript::IsQuotable(const std::string& path) {
  // A quote would end the string early and a line end would start a new statement. The zero needs
  // its own search because find_first_of takes a list that ends at a zero.
  return !path.empty() && path.find_first_of("\"\r\n") == std::string::npos &&
         path.find('\0') == std::string::npos;
}

bool IconScript::Write(const char* fileName, const std::string& executable, const std::string& icon) {
  if (!IsQuotable(executable) || !IsQuotable(icon)) return false;
  // In the order of the placeholders: opened file, icon, saved file.
  const std::string* paths[] = {&executable, &icon, &executable};
  int next = 0;
  TextFileWriter writer;
  if (!writer.Open(fileName)) return false;
  for (const char* line : Lines) {
    std::string text = line;
    size_t placeholder = text.find(kPlaceholder);
    if (placeholder != std::string::npos) text.replace(placeholder, 2, *paths[next++]);
    if (text.size() > static_cast<size_t>(TextFileWriter::MaxTextLength)) return false;
    // Passed as an argument, so a percent sign in a path is not read as a format.
    writer.WriteIndented(0, "%s", text.c_str());
  }
  return writer.Close();
}

bool IconScript::Read(const std::string& text, Paths* paths) {
  const std::vector<std::string> pieces = LiteralPieces();
  const std::string script = WithLfLineEnds(text);
  if (script.compare(0, pieces[0].size(), pieces[0]) != 0) return false;
  std::string found[3];
  size_t at = pieces[0].size();
  for (size_t i = 1; i < pieces.size(); ++i) {
    // A path holds no quote, and each piece after a path starts with one.
    size_t end = script.find(pieces[i], at);
    if (end == std::string::npos) return false;
    found[i - 1] = script.substr(at, end - at);
    if (!IsQuotable(found[i - 1])) return false;
    at = end + pieces[i].size();
  }
  // Text after the last statement is refused too.
  if (at != script.size()) return false;
  *paths = {found[0], found[1], found[2]};
  return true;
}
