// Asking the user for a folder that the settings key file does not give
// correctly (the MDD files', the word processor's, the saved report's), and
// storing the answer in the settings file. File names and folders are paths:
// the bytes the file system names them with (UTF-8 on Linux), as the dialog
// gives them and as they are stored.
#pragma once

#include <string>

namespace teska {

// Common dialog flags: long names, the path and the file must exist.
inline constexpr unsigned kSetPathFlags = 0x201800;

// Shows the open ("ShowOpen") or save ("ShowSave") dialog, titled with the
// program name in capitals, a blank and the title, proposing fileName, with
// the default extension and the filter ("File |*.mdd"). The choice is
// accepted:
// - "ShowOpen" in mode "FILE": when the chosen file is fileName (blanks at
//   either end and letter case aside);
// - "ShowOpen" in mode "DIR": when the chosen name contains the extension
//   (any letter case);
// - "ShowSave": any name;
// each time only when the name stands in the full path (any letter case) and
// leaves a folder before it. The folder (ending with "/") is stored under
// the key with "Update" and returned. A choice not accepted, a cancelled
// dialog and another dialog word show the retry message (OK, Cancel): OK
// shows the dialog again, Cancel returns "". A failure is reported and raises
// base + 513; base + 513 from the settings update goes on as it is.
std::string f_Str_SetPath(const std::string& caller, const std::string& fileName,
                          const std::string& title, const std::string& extension,
                          const std::string& filter, const std::string& settingsPath,
                          const std::string& key, const std::string& mode,
                          const std::string& retryMessage, const std::string& dialogWord);

}  // namespace teska
