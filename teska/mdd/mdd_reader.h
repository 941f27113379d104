// The MDD file reader: finds the menu description file of the connected
// converter, undoes its scrambling, cuts it into its tagged sections and fills
// the configuration model, then creates the working-memory image as long as
// the file's variables say, all zero bytes.
//
// The file: at most 32767 bytes, each XORed with a character of the file's
// own upper-case name (byte p with character (p + 1) mod 8). Decoded, it is a
// sequence of sections, each the tag "<" + name + ">" and its data, in the
// order of v_Str_Sections, closed by "<>". A section ends where the first tag
// in table order found after its own tag begins (or, when none is, one byte
// before the end of the file). Numbers are little-endian; texts end with a
// zero byte.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/runtime.h"
#include "teska/mdd/mdd_model.h"

namespace teska {

// The descrambling step, its own inverse: byte p XOR key[(p + 1) mod 8]. The
// key must have at least 8 characters (run-time error 5 otherwise).
rt::Bytes f_Str_Descramble(const rt::Bytes& bytes, const std::string& key);

// Where one section lies in the decoded text: the slot of its name, the
// offset of its tag, of its first data byte and its end (the next tag).
struct SectionSpan {
  int slot = 0;
  int tag = 0;
  int data = 0;
  int end = 0;
};
// The sections present, in table order (slot 32, "<>", included when
// present), each at the first occurrence of its tag.
std::vector<SectionSpan> f_ScanSections(const rt::Bytes& text);

// Fills model from the decoded text, section by section, and sets its image
// length; the model is reset first. Addresses are taken as the file gives
// them: a variable or an editor's value may lie outside the image (the
// editors' image access and the dispatcher deal with such items). Failures
// are raised as they come: base + 514
// for a menu keyword that is not supported, base + 513 from the unit and
// message readers (which have reported), run-time errors otherwise. What the
// sections before the failure filled stays.
void s_ParseMDD(const std::string& caller, const rt::Bytes& text, bool layout350, MddModel& model);

// The image length the last variable gives: its address plus its bytes.
// Raises 9 without variables, 6 above 32767, 5 below 0.
int16_t f_Int_ImageLength(const MddModel& model);

// Loads a stored (scrambled) file's bytes under its name: descrambles, parses
// and creates the image. Failures are reported as the reader reports them
// (the unsupported function in its own box, any other failure in the detail
// layout naming the file) and go on as base + 513; the image is then left as
// it was.
void s_LoadMDD(const std::string& caller, const std::string& fileName, const rt::Bytes& stored,
               bool layout350, MddModel& model, rt::Bytes& image);

// The file's name as it is on disk in folder: the name itself when it is
// there, else the first name (in byte order) that differs from it only in
// the case of ASCII letters; "" when none is a regular file. A blank folder
// has none. A name holding "/" raises 52; a folder that cannot be listed,
// other than a missing one, raises 75.
std::string f_Str_FindFileAnyCase(const std::string& folder, const std::string& name);

// The reader as the start-up calls it. fileName is the upper-case MDD name
// of the converter, which is also the descrambling key whatever the case of
// the name on disk; pathDirMDD the MDD folder (ending with "/"). When the
// file is not there the path dialog asks for it and stores its folder under
// "[Key] PathDirMDD" in the settings file (settingsFileName in the program
// folder); pathDirMDD becomes the answer, and when the user gives up it is
// empty and nothing is loaded. layout350: the converter's texts are in the
// firmware-3.50 layout. Failures are reported and go on as base + 513.
void s_ReadFileMDD(const std::string& caller, const std::string& fileName,
                   const std::string& settingsFileName, std::string& pathDirMDD, bool layout350,
                   MddModel& model = v_Mdd, rt::Bytes& image = v_Str_WorkMem);

}  // namespace teska
