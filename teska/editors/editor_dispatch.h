// The main window's one entry into the editors: the menu record's keyword
// picks the editor, which gets the record's Par1, Par2 and Par3.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "teska/editors/editor_context.h"

namespace teska {

// One row of the dispatch table: keyword and editor (nullptr: no editor).
struct EditorRow {
  std::string_view keyword;
  EditorFn editor;
};
inline constexpr int kEditorRows = 21;
using EditorTable = std::array<EditorRow, kEditorRows>;

// The program's table, in the order the keywords are compared.
const EditorTable& f_EditorTable();

// "set_kls" as the menu opens it: f_Str_SetKls with fromMenu true.
std::string f_Str_SetKlsFromMenu(EditorContext& ctx, const std::string& caller, int16_t par1,
                                 uint16_t par2, uint16_t par3);

// Clears v_Int_FlagValue and v_Dbl_Value (and v_Bol_TextTyped when an item
// opens, in mode "EDIT"), then calls the editor of the
// record's trimmed keyword (first equal row) with the caller "Form1"; "" for
// a keyword without an editor. A failure ends the program (top-level
// handler, "Function f_Str_ListFunctions").
// An item whose bytes (at Par1, or of a variable its editor finds by name)
// lie outside the image (past its end, or before its start: a negative Par1
// of an editor that reads the image there, f_EditorImageSpan), or whose unit
// byte holds a unit past the tables
// (index 10 or more), cannot be edited: "DISPLAYONLY" shows it as asterisks
// up to the end of the display line; any other mode shows a box saying why
// and sets the mode to "DISPLAYONLY" (the window then leaves the panel
// closed and writes nothing). The image stays as it was.
std::string f_Str_ListFunctions(EditorContext& ctx, const MenuRecord& record,
                                const EditorTable& table = f_EditorTable());
// The same for menu record recordIndex of the context's model.
std::string f_Str_ListFunctions(EditorContext& ctx, int16_t recordIndex);

}  // namespace teska
