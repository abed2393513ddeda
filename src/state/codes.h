// Named numbers that several parts of the game share.
#pragma once

#include <string>

// Rows of the species table: 0 to 21 the normal species, 22 and up the special ones.
namespace AnimalSpeciesId {
inline constexpr int Chicken = 0;
inline constexpr int Dog = 6;
inline constexpr int Horse = 17;
inline constexpr int Cow = 21;
inline constexpr int FirstSpecial = 22;
}  // namespace AnimalSpeciesId

// Where a new animal comes from; any other value repeats the species of the last one.
namespace GachaRange {
inline constexpr int Tutorial = -1;
inline constexpr int FreeDraw = 1;        // species 0 to 8
inline constexpr int JewelDraw = 2;       // 25 jewels: species 0 to 19
inline constexpr int SpecialDraw = 3;     // 250 jewels: special species by the opened areas
inline constexpr int FamilyQuestCow = 4;  // species 21
}  // namespace GachaRange

// The kinds of building card a tap on a building or a row of the building list opens.
namespace BuildInfoKind {
inline constexpr int Home = 1;
inline constexpr int Farm1 = 2;
inline constexpr int Farm2 = 3;
inline constexpr int Farm3 = 4;
inline constexpr int Indian = 5;
inline constexpr int Mine = 6;
inline constexpr int Ranch = 7;
}  // namespace BuildInfoKind

// The nine places the camera glides to, as the building list numbers them.
namespace CameraPlaceIndex {
inline constexpr int Farm = 1;
inline constexpr int Wood = 2;
inline constexpr int Mine = 3;
inline constexpr int Lake = 4;
inline constexpr int Cave = 5;
inline constexpr int Battle = 6;
inline constexpr int Green = 7;
inline constexpr int Farm2 = 8;
inline constexpr int Farm3 = 9;
}  // namespace CameraPlaceIndex

// The preset views of the screen's view buttons: the start view and two looks from below.
namespace ResetViewIndex {
inline constexpr int Start = 1;
inline constexpr int FromBelowWest = 2;
inline constexpr int FromBelowEast = 3;
}  // namespace ResetViewIndex

// A key of the text table, such as "Code_Text_Note".
using TextKey = std::string;
