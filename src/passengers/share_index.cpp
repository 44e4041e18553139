/*
 * Unpacks a packed list into a table's list; a PackedDataException leaves both unchanged, and
 * success clears the packed copy.
 */
#include "passengers/share_index.h"

#include "support/run_length.h"

namespace tetsuro {

bool unpackList(std::vector<int16_t>& packed, std::vector<int16_t>& list, size_t length) {
    try {
        list = VelJLib::decompressSW(packed, length);
    } catch (const PackedDataException&) {
        return false;
    }
    packed.clear();
    return true;
}

}  // namespace tetsuro
