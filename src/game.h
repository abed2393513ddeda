// Starting the game: the engine with the game's hooks, then the title scene.
#pragma once

#include <memory>
#include <string>

#include "platform/services/data_lock.h"
#include "platform/services/engine.h"

namespace quenlory {

// Takes the data folder for this run and opens the store in it; false, with
// the folder untouched, when another copy of the game holds it.
bool openSaveStore(qe::DataLock& lock);

// Makes the engine and connects the game to it (texts for labels, sounds for buttons).
std::unique_ptr<qe::Engine> makeEngine(const qe::EngineOptions& options);
// Loads the title scene, where every run begins.
void openTitle(qe::Engine& engine);

}  // namespace quenlory
