#pragma once
// Window places and sizes are worked out in twips, 1440 to the inch.

namespace common {

// 15 twips make one pixel at 96 dots per inch.
constexpr int TwipsToPixels(int twips) { return twips / 15; }

}  // namespace common
