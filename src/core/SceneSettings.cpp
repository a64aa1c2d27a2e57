/*
 * Turns the settings object of the scene's JSON into a SceneSettings value, one key at a time. The
 * small readers look a key up, take an absent one as nothing to do, and write the field when the
 * JSON type fits, so a default survives a bad value. Problems are gathered as lines in one shared
 * list instead of being thrown, and reading goes on with the next key.
 */
#include "core/SceneSettings.h"

#include <nlohmann/json.hpp>

namespace qm {

namespace {

using nlohmann::json;

void readBool(json const& settings, char const* key, bool& out, std::vector<std::string>& problems)
{
    auto it = settings.find(key);
    if (it == settings.end())
        return;
    // The type is tested first because get<bool> throws on anything else, so a 1 or the text
    // "true" is reported and not converted.
    if (it->is_boolean())
        out = it->get<bool>();
    else
        problems.push_back(std::string("settings.") + key + ": expected true or false");
}

void readString(json const& settings, char const* key, std::string& out, std::vector<std::string>& problems)
{
    auto it = settings.find(key);
    if (it == settings.end())
        return;
    if (it->is_string())
        out = it->get<std::string>();
    else
        problems.push_back(std::string("settings.") + key + ": expected a layout file name");
}

std::optional<MainStoryReleaseInfo> readReleaseInfo(json const& entry)
{
    if (!entry.is_object())
        return std::nullopt;
    auto pair = entry.find("pair");
    auto number = entry.find("number");
    auto date = entry.find("date");
    if (pair == entry.end() || !pair->is_number_integer() || number == entry.end()
        || !number->is_number_integer() || date == entry.end() || !date->is_string())
        return std::nullopt;
    // Both numbers are range-checked as 64-bit values before the casts: a volume of 4294967297 is
    // refused instead of wrapping to 1, and a pair of 5 is not turned into a Pair.
    auto pair_no = pair->get<int64_t>();
    auto volume = number->get<int64_t>();
    if (pair_no < 1 || pair_no > 4 || volume < 0 || volume > INT32_MAX)
        return std::nullopt;
    return MainStoryReleaseInfo{static_cast<Pair>(pair_no), static_cast<int32_t>(volume), date->get<std::string>()};
}

}

SceneSettings readSceneSettings(json const& settings, std::vector<std::string>& problems)
{
    SceneSettings out;
    // A list or a plain number as settings gives all defaults and a single problem line.
    if (!settings.is_object()) {
        problems.push_back("settings: expected an object");
        return out;
    }
    readBool(settings, "isDebug", out.isDebug, problems);
    readBool(settings, "isDistributed", out.isDistributed, problems);
    readString(settings, "fade_obj", out.fade_obj, problems);
    readString(settings, "commonToast", out.commonToast, problems);
    readString(settings, "popup_adv_save", out.popup_adv_save, problems);

    if (auto it = settings.find("endingStoryList"); it != settings.end()) {
        if (!it->is_array()) {
            problems.push_back("settings.endingStoryList: expected a list of scenario labels");
        } else {
            // An unusable element is skipped and the later ones move up: ["a", 3, "b"] gives "a"
            // and "b" plus a problem line for index 1.
            for (std::size_t i = 0; i < it->size(); ++i) {
                if ((*it)[i].is_string())
                    out.endingStoryList.push_back((*it)[i].get<std::string>());
                else
                    problems.push_back("settings.endingStoryList[" + std::to_string(i) + "]: expected a scenario label");
            }
        }
    }
    if (auto it = settings.find("mainStoryReleaseInfos"); it != settings.end()) {
        if (!it->is_array()) {
            problems.push_back("settings.mainStoryReleaseInfos: expected a list");
        } else {
            // An entry is taken whole or dropped whole. The index in the message is the one in the
            // JSON list, not the one in the result.
            for (std::size_t i = 0; i < it->size(); ++i) {
                if (auto info = readReleaseInfo((*it)[i]))
                    out.mainStoryReleaseInfos.push_back(std::move(*info));
                else
                    problems.push_back("settings.mainStoryReleaseInfos[" + std::to_string(i)
                        + "]: expected {\"pair\": 1 to 4, \"number\": volume, \"date\": \"yyyy/MM\"}");
            }
        }
    }
    return out;
}

}
