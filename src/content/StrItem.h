#pragma once

#include <string>
#include <vector>

namespace qm {

// One row of the content asset: an id, two text pairs and six parameters.
struct StrItem {
    static constexpr int COLUMN_COUNT = 11;

    std::string ID;
    std::string JP;
    std::string ENG;
    std::string JP2;
    std::string ENG2;
    std::string PARA1;
    std::string PARA2;
    std::string PARA3;
    std::string PARA4;
    std::string PARA5;
    std::string PARA6;

    // Column 0..10 in the order above.
    const std::string& column(int index) const;
    std::string& column(int index);

    bool operator==(const StrItem&) const = default;
};

using StrList = std::vector<StrItem>;

}
