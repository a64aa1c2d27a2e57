#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Image.h"

#include <optional>
#include <string>
#include <string_view>

namespace qm {

// A volume button of the volume list. The button's object is named by its volume number.
class U2_2_story : public BehaviourOf<U2_2_story> {
public:
    static constexpr std::string_view kTypeName = "U2_2_story";

    // Pictures of an open and of an announced volume.
    std::string normal;
    std::string hikassei;
    Color normalTextColor{0.12f, 0.16f, 0.27f, 1};
    Color hikasseiTextColor{0.45f, 0.47f, 0.52f, 1};

    void declare() override;

    // An announced volume (in a distribution build) is disabled and shows its release month
    // instead of its title; any other is open and shows what of it was read.
    void SetReleaseInfo();
    void goU2_3();

    // The year and month of a release date "yyyy/MM" or "yyyy/M"; nothing for any other text.
    struct YearMonth {
        int year;
        int month;
    };
    static std::optional<YearMonth> parseReleaseDate(std::string_view date);

private:
    int volume() const;
    // Under the title: how many chapters the record has read and the first one not read yet.
    void showProgress(bool shown);
};

}
