// Files the MDD reader must refuse cleanly: each is reported and fails with
// base + 513, whatever it holds, and no read goes past the file's end. The
// reader's tests load each one; the fuzz target of the reader starts from
// them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/runtime.h"

namespace mdd {

struct BadFile {
  std::string id;    // a short name: the seed file's name
  std::string what;  // what is wrong
  rt::Bytes decoded;
  std::string fileName = "QX741305.MDD";  // its name, the descrambling key
  // The failure the report names: its procedure line and error number.
  std::string procedure = "Sub s_ReadFileMDD";
  int32_t error = 0;
};

// The valid file the bad ones are made from: key levels, three variables
// (an image of 8 bytes), a menu of one group, messages and currencies.
rt::Bytes goodFile();

std::vector<BadFile> badFiles();

// Files the reader loads although some bytes their variables or menu items
// name lie outside the image that their last variable gives: Teska shows
// those items as asterisks and does not edit them. The fuzz target of the
// reader starts from them too.
struct OutsideFile {
  std::string id;  // the seed file's name
  std::string what;
  rt::Bytes decoded;
  int imageLength = 0;  // what the last variable gives
};
std::vector<OutsideFile> outsideFiles();

}  // namespace mdd
