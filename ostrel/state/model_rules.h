// What the model of the connected converter decides: the second address byte
// of the request frames, the converter window that shows it and the loggers it
// has. Models are compared as whole texts, exactly (letter case and inner
// blanks count).
#pragma once

#include <cstdint>
#include <string>

namespace ostrel {

enum class ConverterWindow {
  None,          // not a model of ours: the start-up window keeps waiting
  Graphic,       // the graphic-display window
  Alphanumeric,  // the alphanumeric-display window
};

// Sets frameAddr2 (the link's second frame address byte) to 0xAA or 0xFF as
// g_strModel requires; any other model leaves it as it is.
void s_SetFrameAddrByModel(int16_t& frameAddr2);
// The window that shows the model.
ConverterWindow f_WindowByModel(const std::string& model);
// True when the model has an internal data logger.
bool f_Bol_HasDataLogger(const std::string& model);
// True when the model has the event and min/max loggers.
bool f_Bol_HasEventLogger(const std::string& model);
// The five models of the QX 784 family: "QX 518", "QX 406", "QX 784", "QX 785", "QX 786".
bool isQx784Family(const std::string& model);

}  // namespace ostrel
