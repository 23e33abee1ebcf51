// A scratch folder holding termData.lzma, made the working directory for as long as the
// object lives: where the main dialog finds its data.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "scratch_dir.h"

namespace test_support {

class TermDataFolder {
  public:
    // The file is made from records, each a root followed by its synonyms.
    explicit TermDataFolder(const std::vector<std::vector<std::string>>& records);
    ~TermDataFolder();
    TermDataFolder(const TermDataFolder&) = delete;
    TermDataFolder& operator=(const TermDataFolder&) = delete;

    const std::filesystem::path& path() const { return dir_.path(); }

  private:
    ScratchDir dir_;
    std::filesystem::path previous_;
};

}  // namespace test_support
