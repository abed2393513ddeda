// Bakes the island's navigation mesh, which takes too long to build at start-up.
//   bake-navigation <models folder> <seed> <output file>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "platform/render/island.h"
#include "platform/render/island_nav.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bake-navigation <models folder> <seed> <output file>\n");
        return 2;
    }
    try {
        auto island = qe::gfx::Island::build(argv[1], static_cast<unsigned>(std::stoul(argv[2])));
        std::filesystem::path out = argv[3];
        std::filesystem::create_directories(out.parent_path());
        if (!qe::gfx::buildNavMesh(island).save(out.string())) {
            std::fprintf(stderr, "bake-navigation: cannot write %s\n", argv[3]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bake-navigation: %s\n", e.what());
        return 1;
    }
    return 0;
}
