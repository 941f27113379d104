// The start-up's path through link and model against a simulated converter of
// each sample model: identify, load the MDD file the identity names from the
// shipped folder, read the working memory with the file's level-5 key code.
// The image read equals the converter's memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "simulator/model_scenario.h"
#include "teska/link/identification.h"
#include "teska/link/link_test_support.h"
#include "teska/link/work_memory.h"
#include "teska/mdd/mdd_reader.h"
#include "teska/mdd/mdd_texts.h"

namespace teska {
namespace {

class StartupMemory : public testing::LinkTest {
 protected:
  testing::ScopedLinkValues keep_;
};

TEST_F(StartupMemory, EachSampleModelsImageEqualsTheConvertersMemory) {
  for (const char* name : {"qx741_305.json", "qx741_350.json", "qx731_120.json"}) {
    SCOPED_TRACE(name);
    const sim::Scenario scenario =
        sim::loadModelScenario(std::string(QX_MDD_MODELS_DIR "/") + name);
    startOpen(scenario);
    dlg::ScopedScriptedDialogs boxes;

    s_GetDevice("StartupMemory", port);
    ASSERT_FALSE(v_Str_NameFileMDD.empty());
    std::string folder = QX_MDD_FILES_DIR "/";
    MddModel model;
    rt::Bytes image;
    s_ReadFileMDD("StartupMemory", v_Str_NameFileMDD, "TeskaSettings.txt", folder,
                  f_Bol_Layout350(v_Str_ConvModel, v_Str_ConvVersion), model, image);
    ASSERT_GT(model.lenWorkMem, 0);
    ASSERT_EQ(image.size(), static_cast<size_t>(model.lenWorkMem));

    s_ReadWorkMem("StartupMemory", port, image, model.lenWorkMem, model.memoryAccessCode());
    EXPECT_EQ(image, scenario.memory.substr(0, model.lenWorkMem));
    EXPECT_TRUE(boxes.messages().empty());
    port.setPortOpen(false);
  }
}

}  // namespace
}  // namespace teska
