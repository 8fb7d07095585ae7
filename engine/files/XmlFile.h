// Reading XML files into TinyXML documents. TinyXML parses (and frees) one
// element level per recursion, so a document nested some ten thousand
// levels deep overflows the stack; every reader refuses a document nested
// deeper than any file of ours comes near (they stay below 20 levels), with
// one log line, before TinyXML sees it.
//
// Documents are parsed in TinyXML's legacy encoding, which takes the bytes as
// they are: read as UTF-8, a stray byte above 0x7f swallows the quote or the
// "<" after it.
#pragma once

#include <string>

class TiXmlDocument;

const int kMaxXmlNesting = 256;

// Whether no element of the text lies deeper than `limit` levels. The scan
// reads the markup as TinyXML's legacy parse does (quoted attribute values,
// comments, CDATA sections, declarations and other "<!" and "<?" markup hold
// no elements) and stops at the first level too deep.
bool IsXmlNestingWithin(const char* text, int limit);

// Parses the text into the document. A text nested deeper than
// kMaxXmlNesting is refused: false, the document stays empty, and the log
// names `name`. Otherwise true when TinyXML reports no error.
bool ParseXmlText(TiXmlDocument& document, const char* text, const char* name);

// Parses a file's bytes as ParseXmlText does, after dropping a UTF-8 byte
// order mark at their start and making CR LF and lone CR into LF, as
// TinyXML's own file loading does.
bool ParseXmlFileBytes(TiXmlDocument& document, const std::string& bytes, const char* name);

// Reads the file (a Windows-style path, resolved) and parses its bytes as
// above. False when the file cannot be read or is refused or malformed.
bool LoadXmlFile(TiXmlDocument& document, const char* path);
