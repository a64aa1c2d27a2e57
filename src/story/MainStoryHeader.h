#pragma once

namespace qm {

// The header as the pair screen and the volume list show it: title "Main Story" with back, info
// and the subtitle, fading in.
void showMainStoryHeader();
// The header as the side-story screens show it: title "Side Stories" with back and info fading
// in, no subtitle.
void showSubStoryHeader();
// The header's subtitle for a pair: its nickname, its name and, in Japanese, its English name.
// A pair outside 1..4 shows the first pair.
void setPairSubTitle(int pair);

}
