/*
 * Gives tests a folder that lives as long as its object, with helpers that write, read and list
 * files in it as plain bytes and names.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdlib.h>
#include <string>
#include <vector>
#include <algorithm>

namespace qm::test {

// A fresh folder below the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-test-XXXXXX").string();
        // mkdtemp replaces the six X characters in the buffer it is given, so it needs the
        // writable string, not a literal.
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder()
    {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path const& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline std::string readFile(std::filesystem::path const& file)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names in a folder, sorted.
inline std::vector<std::string> filesIn(std::filesystem::path const& folder)
{
    std::vector<std::string> names;
    for (auto const& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so sorting makes lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

inline void writeFile(std::filesystem::path const& file, std::string_view bytes)
{
    // Closed on return, so the bytes have left the stream's buffer before the code under test
    // opens the file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}
