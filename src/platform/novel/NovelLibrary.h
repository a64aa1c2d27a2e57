#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/novel/Book.h"

namespace qm {

// Every scenario book below a story folder ("<resources>/Novel/Story/<folder>/<file>.book"),
// opened once at start, with its sheets indexed by name: a sheet's name is its label. A book
// that does not open is reported and left out; a label found twice keeps its first sheet (books
// in path order) and the second is reported.
class NovelLibrary {
public:
    struct Place {
        size_t book = 0;    // index into books()
        size_t sheet = 0;   // sheet index inside the book
    };

    static NovelLibrary load(std::filesystem::path const& story_dir, std::vector<std::string>* problems = nullptr);
    // For tests and tools: a book under a name of its own ("kashi/kashi_main_001").
    void addBook(std::string name, Book book, std::vector<std::string>* problems = nullptr);

    std::optional<Place> find(std::string_view label) const;
    // The book of that name ("kashi/kashi_main_001_en"), as the readers of text mode look it up.
    Book const* findBook(std::string_view name) const;
    size_t labelCount() const { return labels_.size(); }
    std::vector<std::string> labels() const;

    // The book's name: its path below the story folder without ".book".
    std::string const& bookName(size_t book) const { return books_[book].name; }
    Book const& book(size_t book) const { return books_[book].book; }

private:
    struct Entry {
        std::string name;
        Book book;
    };
    std::vector<Entry> books_;
    std::map<std::string, Place, std::less<>> labels_;
};

}
