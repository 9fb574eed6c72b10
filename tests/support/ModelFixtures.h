// Fixtures of the draw's model, for the tests of its rules: solid pictures, a prize table and
// thumbnails in the pool. Nothing of the window.
#pragma once

#include "engine/DrawState.h"

#include <initializer_list>
#include <memory>
#include <vector>

// One pixel of a 24- or 32-bit picture (the alpha byte written either way).
void SetPixel(CImage& image, int x, int y, COLORREF colour, uint8_t alpha = 255);
CImage SolidImage(int width, int height, COLORREF colour);
// 32 bits, straight alpha.
CImage SolidAlphaImage(int width, int height, COLORREF colour, uint8_t alpha);

// A prize table of the given slot counts, every slot empty, named P0, P1, ...
void SetPrizes(DrawState& state, std::initializer_list<int> slots);
// Thumbnails of the given sizes in the pool, each a solid colour of its own, named N0, N1, ...
void SetThumbnails(DrawState& state, const std::vector<CSize>& sizes);

// A loaded event on a 1920 x 1080 client with a 380 x 285 placeholder, as start-up and the loader
// leave it: `photos` thumbnails in the pool (the second of each three a portrait), the prizes of the
// given slot counts laid out, the board showing.
constexpr CSize LoadedClient { 1920, 1080 };
constexpr CSize LoadedPlaceholder { 380, 285 };
std::unique_ptr<DrawState> LoadedEvent(std::initializer_list<int> prizeSlots, int photos = 3);

// Pearson's statistic of counts against equal chance, and the upper 0.1 % point of the chi-square
// distribution with `degrees` degrees of freedom (Wilson and Hilferty's approximation).
double ChiSquare(const std::vector<int>& counts);
double ChiSquareCritical(int degrees);
