// The icon script: the exporter writes it and the resource tool runs it. It
// holds fixed statements and three paths in double quotes: the executable
// it opens, the icon it sets and the file it saves as. Nothing but these
// statements is a script: a reader takes the paths out of exactly this text.
#pragma once

#include <string>

class IconScript {
 public:
  static constexpr int LineCount = 18;
  // The statements line by line; "%s" stands for a path (the executable, the
  // icon, the executable again). The seventh line has no line end.
  static const char* const Lines[LineCount];

  struct Paths {
    std::string openFile;
    std::string icon;
    std::string saveAs;
  };

  // A path can stand in the script: not empty, no double quote, no line end.
  static bool IsQuotable(const std::string& path);
  // Writes the script through the text writer (lines end in CR LF); false
  // when a path cannot stand in it or the file cannot be written.
  static bool Write(const char* fileName, const std::string& executable, const std::string& icon);
  // The paths of a script that is exactly the statements (CR LF or LF line
  // ends) with quotable paths; false for any other text.
  static bool Read(const std::string& text, Paths* paths);
};
