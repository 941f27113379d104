// The hand-drawn pictures behind the glyph tables, as rows of "#" (ink) and
// "." (empty); s_InitFontTables turns them into bytes.
#pragma once

namespace ostrel::art {

extern const char* const kDigits[10][31];      // 24 pixels a row
extern const char* const kAlnum[96];           // codes 32-127, "row|row|..." of 5 pixels
extern const char* const kGraphQX731_732[40];  // 128 pixels a row
extern const char* const kGraphQX733_QX743[40];

}  // namespace ostrel::art
