// One row of the typed-character table: a DirectInput scan code with its
// plain and shifted character.
#pragma once

struct KeyCharRow {
  int scanCode;
  char plain;
  char shifted;
};

// The 63 rows, searched in order; rows 27..52 are the letters.
extern const KeyCharRow kKeyCharRows[63];
const int kFirstLetterRow = 27;
const int kLastLetterRow = 52;
