#include "fuzz/fuzz_support.h"

#include <stdlib.h>

#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fuzz {

namespace fs = std::filesystem;

namespace {

std::string& folderStore() {
  static std::string folder;
  return folder;
}

rt::Bytes& settingsStore() {
  static rt::Bytes settings;
  return settings;
}

void removeProgramFolder() {
  std::error_code ec;
  if (!folderStore().empty()) fs::remove_all(folderStore(), ec);
}

// A folder of its own for this process: in memory where the machine has
// /dev/shm, since the settings store flushes every update to disk.
std::string makeFolder() {
  std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
  std::string pattern = base + "/qxfuzz-XXXXXX";
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  return pattern;
}

}  // namespace

void setUpProgram() {
  if (!folderStore().empty()) return;
  static int argc = 1;
  static char name[] = "qxfuzz";
  static char* argv[] = {name, nullptr};
  new QCoreApplication(argc, argv);  // lives as long as the process

  folderStore() = makeFolder();
  std::atexit(removeProgramFolder);
  rt::setProgramFolder(folderStore());
  rt::setProgramTitle("Ostrel");

  std::ifstream in(QX_SHIPPED_SETTINGS, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " QX_SHIPPED_SETTINGS);
  settingsStore().assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::ofstream(fs::path(folderStore()) / "Ostrel_Settings.txt", std::ios::binary)
      << settingsStore();
}

const std::string& programFolder() {
  return folderStore();
}

const rt::Bytes& shippedSettings() {
  return settingsStore();
}

}  // namespace fuzz
