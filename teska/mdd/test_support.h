// Tests of the model: a folder that is the program folder, holding the
// settings file and the MDD files the builder's packing writes, and a model
// and image of the test's own.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/runtime/runtime.h"
#include "teska/mdd/mdd_model.h"
#include "teska/mdd/mdd_reader.h"
#include "teska/state/test_support.h"
#include "tools/mdd/mdd_builder.h"

namespace teska::testing {

class ModelTest : public TeskaTest {
 protected:
  ModelTest() : programFolder_(rt::programFolder()) {
    rt::setProgramFolder(folder());
    writeFile(path("TeskaSettings.txt"), "[Key] PathDirMDD\r\n" + folder() + "/\r\n");
  }
  ~ModelTest() override { rt::setProgramFolder(programFolder_); }

  std::string mddFolder() const { return folder() + "/"; }
  // Stores the decoded text as the file `name` on disk, scrambled with key
  // (as it is when the key is too short to scramble with).
  void store(const rt::Bytes& decoded, const std::string& name = "QX741305.MDD",
             const std::string& key = "QX741305.MDD") {
    writeFile(path(name), key.size() < 8 ? decoded : mdd::scramble(decoded, key));
  }
  // The reader on the file called fileName in the test's folder; the image
  // starts as "before" so that a failed load shows it untouched.
  void read(const std::string& fileName = "QX741305.MDD", bool layout350 = false) {
    image = "before";
    pathDirMDD = mddFolder();
    s_ReadFileMDD("Form1", fileName, "TeskaSettings.txt", pathDirMDD, layout350, *model, image);
  }
  // The same, returning the number of the error it raised (0: none).
  int32_t readError(const std::string& fileName = "QX741305.MDD", bool layout350 = false) {
    return errorOf([&] { read(fileName, layout350); });
  }

  std::unique_ptr<MddModel> model = std::make_unique<MddModel>();
  rt::Bytes image;
  std::string pathDirMDD;

 private:
  std::string programFolder_;
};

}  // namespace teska::testing
