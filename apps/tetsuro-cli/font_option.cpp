/*
 * Opens the chosen face and installs its engine as the drawing layer's default, unless a named
 * file failed to open.
 */
#include "font_option.h"

#include <cstdio>

namespace tetsuro::cli {

bool installFont(const ui::FontChoice& choice, std::string& err) {
    ui::OpenedFont f = ui::openFont(choice);
    if (f.namedFileFailed && choice.kind == ui::FontChoice::Kind::File) {
        // Without a ';' find gives npos and substr keeps the whole warning.
        err = f.warning.substr(0, f.warning.find(';'));  // the fallback does not apply: we stop
        return false;
    }
    if (!f.warning.empty()) std::fprintf(stderr, "tetsuro-cli: %s\n", f.warning.c_str());
    ui::setDefaultFontEngine(std::move(f.engine));
    return true;
}

}  // namespace tetsuro::cli
