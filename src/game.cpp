// Registers the game's components with the engine.
namespace quenlory {
void registerGame() {}
}  // namespace quenlory
