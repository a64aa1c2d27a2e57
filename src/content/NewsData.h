/*
 * Carries one news entry with its date kept as unparsed text. There is no default constructor, so
 * all four parts must be given.
 */
#pragma once

#include "content/LocalizeString.h"

#include <string>

namespace qm {

struct NewsData {
    NewsData(std::string date_text, LocalizeString title, LocalizeString main, std::string url_text)
        : date(std::move(date_text)), titleStr(std::move(title)), mainStr(std::move(main)), url(std::move(url_text))
    {
    }

    std::string date;
    LocalizeString titleStr;
    LocalizeString mainStr;
    std::string url;
};

}
