/*
 * Draws and encodes every size before writing anything, because the directory at the front of the
 * icon needs the byte length and offset of each PNG that follows it.
 */
#include "tools/icon/ico_file.hpp"

#include "tools/icon/icon_picture.hpp"
#include "tools/icon/png_file.hpp"

namespace sapperon::icon {

namespace {

// Lowest byte first, as the format wants: 86 in 4 bytes becomes 86, 0, 0, 0.
void put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> encode_ico(std::span<const int> sizes) {
    std::vector<std::vector<std::uint8_t>> pictures;
    for (const int size : sizes) pictures.push_back(encode_png(draw_icon(size)));

    std::vector<std::uint8_t> out;
    put(out, 0, 2);  // reserved
    put(out, 1, 2);  // an icon, not a cursor
    put(out, static_cast<std::uint32_t>(sizes.size()), 2);
    // The first picture starts after the 6-byte header and one 16-byte entry a size: at 86 for
    // five sizes.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const auto side = static_cast<std::uint32_t>(sizes[i] >= 256 ? 0 : sizes[i]);  // 0 stands for 256
        put(out, side, 1);
        put(out, side, 1);
        put(out, 0, 1);  // no palette of the entry's own
        put(out, 0, 1);
        put(out, 1, 2);   // planes
        put(out, 32, 2);  // bits a pixel, as shown
        put(out, static_cast<std::uint32_t>(pictures[i].size()), 4);
        put(out, offset, 4);
        offset += static_cast<std::uint32_t>(pictures[i].size());
    }
    // Same order as the entries and nothing between, or the offsets would point wrong.
    for (const auto& picture : pictures) out.insert(out.end(), picture.begin(), picture.end());
    return out;
}

}  // namespace sapperon::icon
