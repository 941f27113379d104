// What the benchmarks that run Ostrel's windows share: a program folder of
// their own in the temporary folder, with the shipped resources beside the
// program, ports/ for the simulator's links and tty/ as the device folder.
#pragma once

#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <string>

#include "platform/devices/scoped_device_folders.h"
#include "platform/runtime/runtime.h"

// Qt's offscreen platform, unless QT_QPA_PLATFORM names another; called
// before the application is made.
inline void useOffscreenUnlessSet() {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
}

// The folder "<temporary folder>/<prefix><pid>" made the program's folder,
// holding the resources, ports/ and tty/; the device listing looks in tty/
// while it lives. Its owner removes the folder.
class OstrelProgramFolder {
 public:
  explicit OstrelProgramFolder(const std::string& prefix)
      : path_(std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()))),
        devices_(made(path_)) {}
  const std::filesystem::path& path() const { return path_; }

 private:
  static std::string made(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    fs::create_directories(folder / "ports");
    fs::create_directories(folder / "tty");
    rt::setProgramTitle("Ostrel");
    rt::setProgramFolder(folder.string());
    for (const auto& entry : fs::directory_iterator(QX_RESOURCES_DIR))
      if (entry.is_regular_file())
        fs::copy_file(entry.path(), folder / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
    return (folder / "tty").string();
  }

  std::filesystem::path path_;
  dev::ScopedDeviceFolders devices_;
};
