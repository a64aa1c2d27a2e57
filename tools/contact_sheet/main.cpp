// contact_sheet OUT.png COLUMNS SCALE IN.png...: the pictures side by side in rows of COLUMNS,
// each shrunk by the whole number SCALE (the mean of each SCALE x SCALE block), on white.

#include "platform/media/ImageCodec.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <string_view>
#include <vector>

namespace {

// Gives 0 for text that is not wholly a number: "12x" stops before the x, empty text does not
// parse, and a value too large for int is an error. The caller refuses values below 1, so 0 serves
// as the failure value and negative numbers are refused as well.
int number(std::string_view text)
{
    int value = 0;
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() ? value : 0;
}

}

int main(int argc, char** argv)
{
    // More than four arguments means at least one picture, which pictures.front() below depends
    // on.
    int const columns = argc > 4 ? number(argv[2]) : 0;
    int const scale = argc > 4 ? number(argv[3]) : 0;
    if (columns < 1 || scale < 1) {
        std::cerr << "usage: contact_sheet OUT.png COLUMNS SCALE IN.png...\n";
        return 2;
    }
    std::vector<qm::TexturePtr> pictures;
    for (int i = 4; i < argc; ++i) {
        std::string error;
        auto picture = qm::readImageFile(argv[i], &error);
        if (!picture) {
            std::cerr << "contact_sheet: " << argv[i] << ": " << error << "\n";
            return 1;
        }
        pictures.push_back(std::move(picture));
    }
    // The first picture sets the cell size for the whole sheet, and a remainder is dropped: 101
    // pixels at scale 4 give 25. Larger pictures are cut at the right and bottom, smaller ones
    // leave white.
    int const cell_w = pictures.front()->width() / scale;
    int const cell_h = pictures.front()->height() / scale;
    int const count = static_cast<int>(pictures.size());
    // Rounds up so that a last, partly filled row gets its space: 7 pictures in 3 columns give (7
    // + 2) / 3 = 3 rows.
    int const rows = (count + columns - 1) / columns;
    qm::Texture sheet(cell_w * std::min(columns, count), cell_h * rows);
    std::fill(sheet.pixels(), sheet.pixels() + static_cast<size_t>(sheet.width()) * sheet.height() * 4, uint8_t{255});
    for (int n = 0; n < count; ++n) {
        qm::Texture const& picture = *pictures[static_cast<size_t>(n)];
        int const left = (n % columns) * cell_w;
        int const top = (n / columns) * cell_h;
        // A block counts when it lies wholly inside the picture, which keeps the reads below
        // within its pixels when it is smaller than the cell.
        for (int y = 0; y < cell_h && (y + 1) * scale <= picture.height(); ++y)
            for (int x = 0; x < cell_w && (x + 1) * scale <= picture.width(); ++x)
                for (int c = 0; c < 4; ++c) {
                    // The four channels are averaged separately and the division drops the
                    // fraction: 10, 11, 11 and 11 sum to 43 and give 10.
                    int sum = 0;
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            sum += picture.pixels()[(static_cast<size_t>(y * scale + dy) * picture.width() + x * scale + dx) * 4 + c];
                    sheet.pixels()[(static_cast<size_t>(top + y) * sheet.width() + left + x) * 4 + c] =
                        static_cast<uint8_t>(sum / (scale * scale));
                }
    }
    sheet.markChanged();
    std::string error;
    if (!qm::writePngFile(sheet, argv[1], &error)) {
        std::cerr << "contact_sheet: " << argv[1] << ": " << error << "\n";
        return 1;
    }
    return 0;
}
