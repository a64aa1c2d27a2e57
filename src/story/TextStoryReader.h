#pragma once

#include <string>

namespace qm {

// The text-mode reader (scenario_type 1): one scrolling page of a chapter on the volume screen.
class TextStoryReader {
public:
    virtual ~TextStoryReader() = default;
    virtual void StartTextStory(std::string const& story_id) = 0;
};

}
