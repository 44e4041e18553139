#pragma once
// The test card: every primitive and Japanese text in the canvas's three
// fonts on one picture, to look at a face and the rasteriser by eye.
#include "ui/canvas_fonts.h"
#include "ui/graphics_soft.h"

namespace tetsuro::ui {

// Draws the card over the whole surface (fonts must be ready).
void drawTestCard(Graphics_Soft& g, const CanvasFonts& fonts);

}  // namespace tetsuro::ui
