#pragma once
// --font FILE / --box-font, shared by the commands that draw text; without
// either the drawing layer's own choice holds (TETSURO_FONT, then the
// installed Japanese face).
#include <string>

#include "ui/font_engine.h"

namespace tetsuro::cli {

// Installs the chosen face as the drawing layer's default. A named file that
// cannot be used is an error (false, the reason in err); other fallbacks to
// the box font print a warning and go on.
bool installFont(const ui::FontChoice& choice, std::string& err);

}  // namespace tetsuro::cli
