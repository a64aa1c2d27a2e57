// Markup parsing, layout and rasterising over arbitrary bytes. The first four bytes choose the
// label: font size, box width, wrap and alignment, line spacing and raster scale; the rest is
// the markup.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/gfx/Texture.h"
#include "platform/text/RichText.h"
#include "platform/text/TextEngine.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static qm::TextEngine engine;
    if (size < 4)
        return 0;
    qm::TextStyle style;
    style.font_size = 4 + data[0] % 96;
    float width = 8.0f * data[1];
    style.wrap = (data[2] & 1) ? qm::TextWrap::NoWrap : qm::TextWrap::Wrap;
    style.align = static_cast<qm::TextAlign>((data[2] >> 1) % 3);
    style.vertical_align = static_cast<qm::TextVerticalAlign>((data[2] >> 3) % 3);
    style.line_spacing = 0.5f + (data[3] % 8) * 0.25f;
    float scale = 0.5f + (data[3] >> 3) * 0.25f;
    std::string_view markup(reinterpret_cast<char const*>(data + 4), size - 4);

    qm::StyledText styled = qm::parseRichText(markup, style);
    size_t covered = 0;
    for (auto const& run : styled.runs) {
        check(run.begin == covered && run.end > run.begin);
        covered = run.end;
    }
    check(covered == styled.text.size());

    qm::TextLayout layout = engine.layout(markup, style, {width, 600});
    check(engine.preferredHeight(markup, style, width) == layout.size.y);
    float preferred_width = engine.preferredWidth(markup, style);
    check(preferred_width >= 0 && preferred_width < 1e7f);
    auto picture = engine.picture(layout, scale);
    check(picture.width <= qm::TextEngine::kMaxPictureSide && picture.height <= qm::TextEngine::kMaxPictureSide);
    // Pictures are rendered only while small, so that each input stays quick.
    if (picture.width > 0 && picture.width * picture.height <= 256 * 256) {
        qm::Texture target(picture.width, picture.height);
        engine.render(layout, scale, target);
    }
    return 0;
}
