// Contact sheets for looking over the animals at a glance:
//   sheets [out-dir] [sheet...]
// "species": every animal from both sides with its icon (also written to docs/species-sheet.png);
// "clips": for each skeleton, every clip of one of its animals as a strip of frames;
// "eat": every animal through its eat clip, to see that each puts its mouth to the food;
// "places": the nine camera places by day and by night.
// Other sheets join the table below with a name and a function.
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/animation/player.h"
#include "platform/render/icon_renderer.h"

using namespace qe;
using namespace qe::gfx;
namespace fs = std::filesystem;

namespace quenlory::sheets {
int placeSheets(const std::string& folder);
}

namespace {

const std::string kModels = QUENLORY_ASSET_DIR "/models/animals";
const std::string kAnimations = QUENLORY_ASSET_DIR "/animations";
// The animation controller of a skeleton.
std::filesystem::path controllerFile(const std::string& skeleton) {
    return std::filesystem::path(kAnimations) / "animals" / (skeleton + ".yaml");
}
const Color kPaper = Color::hex(0xfff8e8), kCell = Color::hex(0xfbecd0);

struct Species {
    int id = 0;
    std::string file;  // "0-chicken"
    std::string skeleton;
    ModelAsset model;
};

std::vector<Species> loadSpecies() {
    YAML::Node skeletons = YAML::LoadFile(kAnimations + "/animals/species.yaml");
    std::vector<Species> all;
    for (const auto& entry : skeletons) {
        Species s;
        s.file = entry.first.as<std::string>();
        s.skeleton = entry.second.as<std::string>();
        s.id = std::stoi(s.file);
        s.model = ModelAsset::load(kModels + "/" + s.file + ".yaml");
        all.push_back(std::move(s));
    }
    std::sort(all.begin(), all.end(), [](const Species& a, const Species& b) { return a.id < b.id; });
    return all;
}

struct Context {
    std::string outDir;
    IconRenderer icons;
    std::vector<Species> species;
};

// Each animal: its left side, its right side and its icon, in cells of a few columns.
void speciesSheet(Context& c) {
    constexpr int kViewW = 150, kViewH = 150, kColumns = 3, kGap = 8;
    constexpr int kCellW = kViewW * 2 + IconRenderer::kIconSize + kGap * 4, kCellH = kViewH + kGap * 2;
    int rows = int(c.species.size() + kColumns - 1) / kColumns;
    Image sheet = filled(kCellW * kColumns + kGap, kCellH * rows + kGap, kPaper);
    for (size_t i = 0; i < c.species.size(); ++i) {
        const Species& s = c.species[i];
        int x = kGap + int(i % kColumns) * kCellW, y = kGap + int(i / kColumns) * kCellH;
        blit(sheet, filled(kCellW - kGap, kCellH - kGap, kCell), x, y);
        blit(sheet, c.icons.view(s.model, nullptr, kViewW, kViewH, {125, 12}), x + kGap, y + kGap / 2);
        blit(sheet, c.icons.view(s.model, nullptr, kViewW, kViewH, {235, 12}), x + kGap * 2 + kViewW,
             y + kGap / 2);
        blit(sheet, c.icons.icon(s.model), x + kGap * 3 + kViewW * 2,
             y + (kCellH - kGap - IconRenderer::kIconSize) / 2);
    }
    sheet.writePng(c.outDir + "/species-sheet.png");
    sheet.writePng(QUENLORY_ASSET_DIR "/../docs/species-sheet.png");
}

// The states to show and how each is reached.
struct ClipShot {
    const char* name;
    int animation;  // value of the "animation" parameter
    float speed;
    bool jump;
};
constexpr ClipShot kShots[] = {{"stand", 0, 0.5f, false}, {"walk", 1, 0.5f, false}, {"run", 2, 2, false},
                               {"ready", 3, 0.5f, false}, {"eat", 4, 0.5f, false},  {"sick", 5, 0.5f, false},
                               {"jump", 0, 0.5f, true}};

// One sheet per skeleton: a row per clip, frames over one play of it, seen from the side.
void clipSheets(Context& c) {
    constexpr int kFrames = 8, kFrameW = 150, kFrameH = 130;
    constexpr float kSettle = 1.0f;
    anim::ClipLibrary library(kAnimations);
    std::map<std::string, const Species*> shown;
    for (const Species& s : c.species) shown.try_emplace(s.skeleton, &s);
    for (auto& [skeleton, s] : shown) {
        auto controller = anim::Controller::load(controllerFile(skeleton), library);
        Image sheet = filled(kFrameW * kFrames, kFrameH * int(std::size(kShots)), kPaper);
        // One framing for every frame, a little larger than the animal, so motion shows against it.
        Bounds frame = s->model.bounds();
        Vec3 grow = (frame.max - frame.min) * 0.25f;
        frame.min -= Vec3(grow.x, 0, grow.z);
        frame.max += grow;
        for (size_t row = 0; row < std::size(kShots); ++row) {
            const ClipShot& shot = kShots[row];
            ModelPoser poser(s->model);
            anim::Player player(controller, &poser);
            player.setFloat("speed", shot.speed);
            player.setInt("animation", shot.animation);
            player.update(kSettle);
            if (shot.jump) player.setTrigger("jump");
            player.update(shot.jump ? 0.02f : 0.0f);
            const auto& layer = controller->layers()[0];
            const auto& state = layer.states[size_t(layer.findState(player.stateName()))];
            float length = state.motions.front().clip->length();
            for (int f = 0; f < kFrames; ++f) {
                std::vector<Mat4> palette = poser.palette();
                blit(sheet, c.icons.view(s->model, &palette, kFrameW, kFrameH, {270, 8}, frame), f * kFrameW,
                     int(row) * kFrameH);
                player.update(length / kFrames);
            }
        }
        sheet.writePng(c.outDir + "/clips-" + skeleton + ".png");
    }
}

// Every species through its eat clip, seen from the side, two to a row: where each puts its mouth.
void eatSheet(Context& c) {
    constexpr int kFrames = 4, kFrameW = 150, kFrameH = 130, kPerRow = 2;
    constexpr float kSettle = 1.0f;
    anim::ClipLibrary library(kAnimations);
    int rows = int(c.species.size() + kPerRow - 1) / kPerRow;
    Image sheet = filled(kFrameW * kFrames * kPerRow, kFrameH * rows, kPaper);
    for (size_t i = 0; i < c.species.size(); ++i) {
        const Species& s = c.species[i];
        auto controller = anim::Controller::load(controllerFile(s.skeleton), library);
        ModelPoser poser(s.model);
        anim::Player player(controller, &poser);
        player.setInt("animation", 4);
        player.update(kSettle);
        const auto& layer = controller->layers()[0];
        float length = layer.states[size_t(layer.findState("eat"))].motions.front().clip->length();
        Bounds frame = s.model.bounds();
        Vec3 grow = (frame.max - frame.min) * 0.2f;
        frame.min -= Vec3(grow.x, 0, grow.z);
        frame.max += grow;
        int x = int(i % kPerRow) * kFrameW * kFrames, y = int(i / kPerRow) * kFrameH;
        // Three frames from the side, then the last again from the front quarter.
        std::vector<Mat4> palette;
        for (int f = 0; f < kFrames; ++f) {
            bool side = f < kFrames - 1;
            if (side) palette = poser.palette();
            blit(sheet,
                 c.icons.view(s.model, &palette, kFrameW, kFrameH,
                              side ? ViewAngle{270, 8} : ViewAngle{215, 15}, frame),
                 x + f * kFrameW, y);
            player.update(length / (kFrames - 1));
        }
    }
    sheet.writePng(c.outDir + "/eat.png");
}

using Sheet = std::function<void(Context&)>;
// The camera places by day and by night add their sheet here.
void placeSheets(Context& c) {
    if (int failed = quenlory::sheets::placeSheets(c.outDir))
        throw std::runtime_error(std::to_string(failed) + " place pictures could not be made");
}

const std::map<std::string, Sheet> kSheets = {
    {"species", speciesSheet}, {"clips", clipSheets}, {"eat", eatSheet}, {"places", placeSheets}};

}  // namespace

int main(int argc, char** argv) {
    Context c;
    c.outDir = argc > 1 ? argv[1] : "build/contact-sheets";
    std::vector<std::string> wanted(argv + std::min(argc, 2), argv + argc);
    try {
        fs::create_directories(c.outDir);
        c.species = loadSpecies();
        for (const auto& [name, make] : kSheets) {
            if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), name) == wanted.end()) continue;
            make(c);
            std::printf("%s sheet written to %s\n", name.c_str(), c.outDir.c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sheets: %s\n", e.what());
        return 1;
    }
    return 0;
}
