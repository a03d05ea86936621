// scriptbind: the Tcl entry table and the reading of definition files.
//
// Entry table. tclInitDynamicDll fills, once per process, a table of 184
// slots in a fixed order (tclslots.h): the Tcl functions by name, five empty
// slots and, last, the release procedure that frees a block through
// utl_free. Every user of basekit's module loader reaches Tcl through this
// one table (dld_load_module("scriptbind", "tclInitDynamicDll", 1000)).
//
// Definition files. A definition file is plain Tcl text or scrambled text.
// Scrambled text is obfuscation, not protection: the scheme below is public
// and anyone can reverse it. It only keeps a shop's handler scripts from
// being read or edited by accident.
//
//   - The text begins with the marker "`~" (grave accent, tilde), and so does
//     every line that follows a line feed.
//   - Every printable character c (codes 32 to 126) becomes a pair of
//     printable characters: with i = c - 32 and k = (37 * i + 11) mod 95,
//     the pair is "BCDFGHJKLMNPQRSTVWX"[k mod 19] followed by
//     "aeiou"[k div 19]. The inverse is i = 18 * (k - 11) mod 95.
//   - Every other byte (control characters, line ends, the bytes of non-ASCII
//     UTF-8 text) stands unchanged, so line ends survive.
//   - A marker met between pairs is skipped when decoding. A text that does
//     not begin with the marker is plain.
//
// The encoding "vexo001" reads both forms; the host registers it once and
// names it only when it reads a definition file, so that every other text
// of the process (file names, output) keeps Tcl's UTF-8 system encoding.
#pragma once
#include <tcl.h>

#include "vexo_types.h"

VX_BEGIN_C

#define TCL_TABLE_SLOTS 184
#define TCL_TABLE_VERSION 1000
#define SCRIPT_ENCODING_NAME "vexo001"

typedef void (*TclTableEntry)(void);

// Fills the table on the first call; always sets *version to 1000 and
// returns the table (TCL_TABLE_SLOTS TclTableEntry slots). Its type is that
// of every module entry of basekit's loader (DldModuleEntry).
void* tclInitDynamicDll(int* version);

// restore 0: registers the encoding "vexo001" (once per process) and makes
// sure Tcl's system encoding is UTF-8. restore 1: nothing is left to undo,
// since the system encoding was never replaced.
void SetScriptEncoding(Tcl_Interp* interp, int restore);

// The conversion procedure of "vexo001" from the file's bytes to Tcl's
// text: plain text is read as Tcl's UTF-8 reads it; scrambled text is
// decoded pair by pair. Its state lives in *statePtr, so each file read has
// its own. A pair that cannot be decoded shows "Failed in decoding shape
// file" once per file and is skipped. Answers TCL_OK, TCL_CONVERT_NOSPACE
// (more room needed) or TCL_CONVERT_MULTIBYTE (the chunk ends inside a pair
// or a character; Tcl calls again with the rest).
int DecodeScriptText(ClientData clientData, const char* src, int srcLen, int flags, Tcl_EncodingState* statePtr,
                     char* dst, int dstLen, int* srcReadPtr, int* dstWrotePtr, int* dstCharsPtr);

// One printable character into its pair (pair[0], pair[1]); 0 done, 1 when
// the character is not printable.
int encodeChar(char plain, char* pair);
// A pair back into its character; 0 done, 1 when it is no pair of the scheme.
int decodeChar(const char* pair, char* plain);
// Scrambles length bytes of text into out. *outCount holds the room of out on
// entry (2 + 2 * length + 2 * line feeds is always enough) and the bytes
// written on return: 0 when nothing was encoded (bad arguments, too little
// room). Answers 0.
int encodeString(const char* text, int length, char* out, int* outCount);
// Inverts encodeString: *outCount holds the room of out on entry (length is
// always enough) and the bytes written on return; the text is terminated when
// room is left. 0 decoded, 1 when the arguments are bad, the room is short or
// the text is not scrambled text.
int decodeString(const char* text, int length, char* out, int* outCount);
// 1 when the text has at least two characters and begins with the marker.
int isEncoded(const char* text, int length);

VX_END_C

#ifdef __cplusplus
#include <string>
#include <string_view>

namespace scriptbind {
// The scheme over whole strings.
std::string encode_text(std::string_view plain);
// False when the text is not scrambled or a pair cannot be decoded.
bool decode_text(std::string_view scrambled, std::string& plain);
// The file's bytes as its reader sees them (scrambled files decoded).
bool read_definition_text(const std::string& path, std::string& text);
}  // namespace scriptbind
#endif
