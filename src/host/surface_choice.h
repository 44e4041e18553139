#pragma once
// Which surface a paint goes to: the GL surface in play, the results and the
// entry menu (states 21..23) when the view is a 3D one ((view mode AND 7) of
// 2 or more) and no list screen is shown; the software surface otherwise,
// and always while there is no GL surface.
namespace tetsuro::host {

enum class PaintSurface { Software, GL };

constexpr PaintSurface chooseSurface(int state, int viewMode, bool listShown, bool glSurfaceExists) {
    const bool gl = glSurfaceExists && state >= 21 && state <= 23 && (viewMode & 7) >= 2 && !listShown;
    return gl ? PaintSurface::GL : PaintSurface::Software;
}

}  // namespace tetsuro::host
