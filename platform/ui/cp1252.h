// Windows-1252 texts at the edge of the toolkit: the programs hold texts as
// Windows-1252 bytes, Qt wants Unicode (platform/runtime/text.h converts).
#pragma once

#include "platform/runtime/text.h"

namespace ui {
using rt::fromCp1252;
using rt::toCp1252;
}  // namespace ui
