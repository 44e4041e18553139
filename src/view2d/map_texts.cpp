#include "view2d/map_texts.h"

#include <cstdio>

#include "city/money_format.h"

namespace tetsuro::view2d {

RailTypeLines railTypeLines(int32_t cls) {
    RailTypeLines out;
    out.price = J_String("\\");
    out.price += LongToFundString(int64_t(cls) * cls, 0);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%3d", cls * 5);
    out.speed = J_String(buf);
    return out;
}

}  // namespace tetsuro::view2d
