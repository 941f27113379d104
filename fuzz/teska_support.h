// What the Teska fuzz targets share: the program set up as Teska, its
// failures reported into an error log in the program folder.
#pragma once

namespace fuzz {

// Once per process: setUpProgram, Teska's title and error log.
void setUpTeska();

}  // namespace fuzz
