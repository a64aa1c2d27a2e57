#pragma once

#include "platform/services/SystemServices.h"

namespace qm {

// The desktop's clipboard and browser through SDL. Needs SDL's video subsystem (the window).
class SdlSystemServices final : public SystemServices {
public:
    std::string getClipboard() override;
    bool setClipboard(std::string_view text) override;
    bool openUrl(std::string_view url) override;
};

}
