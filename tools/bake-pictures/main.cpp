// Bakes the portraits of the species, drawn from their models, into pictures
// that the game loads as sprites ("card_<id>"):
//
//   bake-pictures MODELS_DIR OUT_DIR
//
// MODELS_DIR holds the species models named "<id>-<name>.yaml"; each becomes
// OUT_DIR/card_<id>.png, the animal on a clear background seen from its
// front left, as the new-friend and new-family cards show it.
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "platform/render/icon_renderer.h"
#include "platform/render/model.h"

using namespace qe::gfx;

namespace {
constexpr int kPortraitSize = 256;
constexpr ViewAngle kPortraitAngle{205, 10};

int bake(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bake-pictures MODELS_DIR OUT_DIR\n");
        return 2;
    }
    namespace fs = std::filesystem;
    fs::path models = argv[1], out = argv[2];
    fs::create_directories(out);
    const std::regex speciesFile(R"((\d+)-.*\.yaml)");
    IconRenderer icons;
    int baked = 0;
    for (const auto& entry : fs::directory_iterator(models)) {
        std::smatch m;
        std::string name = entry.path().filename().string();
        if (!std::regex_match(name, m, speciesFile)) continue;
        try {
            ModelAsset model = ModelAsset::load(entry.path().string());
            Image picture = icons.view(model, nullptr, kPortraitSize, kPortraitSize, kPortraitAngle);
            fs::path file = out / ("card_" + m[1].str() + ".png");
            if (!picture.writePng(file.string())) {
                std::fprintf(stderr, "%s: cannot write\n", file.c_str());
                return 1;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", entry.path().c_str(), e.what());
            return 1;
        }
        ++baked;
    }
    std::printf("%d portraits\n", baked);
    return baked > 0 ? 0 : 1;
}

}  // namespace

// A folder that cannot be made or read ends the bake with its reason.
int main(int argc, char** argv) {
    try {
        return bake(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bake-pictures: %s\n", e.what());
        return 1;
    }
}
