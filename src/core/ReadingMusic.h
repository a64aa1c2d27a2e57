#pragma once

#include <optional>
#include <string>

namespace qm {

// A screen that shows a story outside the novel player (the text reader) names the music of the
// point being read; the soundtrack asks the screens shown for it every frame.
class ReadingMusic {
public:
    virtual ~ReadingMusic() = default;
    // The track (empty for silence) while a story is shown; nothing otherwise.
    virtual std::optional<std::string> readingMusic() const = 0;
};

}
