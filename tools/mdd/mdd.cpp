// mdd: builds the MDD files of converter model definitions, checks built
// files against their definitions, lists a file's sections and writes the
// fixtures of the reader's fuzz target.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/runtime/runtime.h"
#include "platform/runtime/text.h"
#include "teska/mdd/mdd_texts.h"
#include "tools/mdd/bad_files.h"
#include "tools/mdd/definition.h"
#include "tools/mdd/mdd_builder.h"

namespace {

namespace fs = std::filesystem;

void usage(FILE* out) {
  std::fputs(
      "usage: mdd build DIR DEFINITION...     write each model's MDD file into DIR\n"
      "       mdd check DIR DEFINITION...     each model's file in DIR is what build makes\n"
      "       mdd dump FILE                   list the sections of an MDD file\n"
      "       mdd fixtures [--check] DIR [DEFINITION...]\n"
      "                                       the reader's fuzz seeds: the bad files, the\n"
      "                                       files with bytes outside their image and the\n"
      "                                       models' files, decoded\n",
      out);
}

rt::Bytes readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw mdd::DefinitionError(path + ": cannot be read");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const rt::Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out.flush()) throw mdd::DefinitionError(path + ": cannot be written");
}

// Writes or compares one file; false when it differs.
bool put(bool check, const std::string& path, const rt::Bytes& bytes) {
  if (!check) {
    writeBytes(path, bytes);
    return true;
  }
  if (fs::exists(path) && readBytes(path) == bytes) return true;
  std::fprintf(stderr, "mdd: %s is not what the builder makes from its definition%s\n",
               path.c_str(), fs::exists(path) ? "" : " (missing)");
  return false;
}

// The converter a file's name stands for, to read its common texts in the
// right layout: "QX741350.MDD" is a QX 741 with firmware 3.50.
bool layout350Of(const std::string& name) {
  if (name.size() < 8) return false;
  return teska::f_Bol_Layout350(name.substr(0, 2) + " " + name.substr(2, 3),
                                name.substr(5, 1) + "." + name.substr(6, 2));
}

int run(const std::vector<std::string>& a) {
  if (a.size() >= 2 && (a[0] == "build" || a[0] == "check")) {
    if (a[0] == "build") fs::create_directories(a[1]);
    bool same = true;
    for (size_t i = 2; i < a.size(); ++i) {
      const mdd::Definition def = mdd::loadDefinition(a[i]);
      same =
          put(a[0] == "check", (fs::path(a[1]) / def.fileName()).string(), mdd::buildFile(def)) &&
          same;
    }
    return same ? 0 : 1;
  }
  if (a.size() == 2 && a[0] == "dump") {
    const std::string name = rt::upperCase(fs::path(a[1]).filename().string());
    std::fputs(mdd::dump(readBytes(a[1]), name, layout350Of(name)).c_str(), stdout);
    return 0;
  }
  if (a.size() >= 2 && a[0] == "fixtures") {
    const bool check = a[1] == "--check";
    const size_t first = check ? 2 : 1;
    if (a.size() <= first) return 2;
    const fs::path dir = a[first];
    if (!check) fs::create_directories(dir);
    bool same = true;
    for (const mdd::BadFile& f : mdd::badFiles()) {
      // The fuzz target descrambles with a name of its own; the content alone
      // is the seed, and one near the size limit would only slow it down.
      if (f.fileName != "QX741305.MDD" || f.decoded.size() > 8192) continue;
      same = put(check, (dir / f.id).string(), f.decoded) && same;
    }
    for (const mdd::OutsideFile& f : mdd::outsideFiles())
      same = put(check, (dir / f.id).string(), f.decoded) && same;
    for (size_t i = first + 1; i < a.size(); ++i) {
      const mdd::Definition def = mdd::loadDefinition(a[i]);
      same = put(check, (dir / fs::path(def.fileName()).stem()).string(), mdd::buildDecoded(def)) &&
             same;
    }
    return same ? 0 : 1;
  }
  usage(stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  rt::setProgramTitle("mdd");
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    usage(stdout);
    return 0;
  }
  try {
    return run(args);
  } catch (const mdd::DefinitionError& e) {
    std::fprintf(stderr, "mdd: %s\n", e.what());
  } catch (const rt::Error& e) {
    std::fprintf(stderr, "mdd: %s\n", rt::errorLines(e).c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mdd: %s\n", e.what());
  }
  return 1;
}
