// What the fuzz targets share: the program set up once per process (a Qt
// application for the waits, a program folder of its own with the shipped
// settings file).
#pragma once

#include <string>

#include "platform/runtime/runtime.h"

namespace fuzz {

// Once per process (later calls do nothing): the application object, a fresh
// program folder (removed at exit) holding the shipped settings file, and the
// program's title.
void setUpProgram();
// The program folder setUpProgram made.
const std::string& programFolder();
// The shipped settings file's bytes.
const rt::Bytes& shippedSettings();

}  // namespace fuzz
