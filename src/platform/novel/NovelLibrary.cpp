/*
 * Finds the books below a folder, opens them and maps sheet names to the book and sheet that hold
 * them. load() collects and sorts the paths, then hands each readable book to addBook(), which
 * fills books_ and labels_ together. A Place is a pair of indices, first into books_, then into
 * that book's sheets.
 */
#include "platform/novel/NovelLibrary.h"

#include <algorithm>
#include <system_error>

namespace qm {

NovelLibrary NovelLibrary::load(std::filesystem::path const& story_dir, std::vector<std::string>* problems)
{
    NovelLibrary library;
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(story_dir, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error) && it->path().extension() == ".book")
            files.push_back(it->path());
    }
    // An error in stepping ends the walk, but the files found until then are still loaded.
    if (error && problems)
        problems->push_back(story_dir.string() + ": " + error.message());
    // Directory order is unspecified; sorting makes the winner of a duplicate label the same on
    // each run.
    std::sort(files.begin(), files.end());
    for (auto const& file : files) {
        std::string why;
        auto book = Book::readFile(file, &why);
        std::string name = std::filesystem::relative(file, story_dir, error).replace_extension().generic_string();
        if (!book) {
            if (problems)
                problems->push_back(file.string() + ": " + why);
            continue;
        }
        library.addBook(std::move(name), std::move(*book), problems);
    }
    return library;
}

void NovelLibrary::addBook(std::string name, Book book, std::vector<std::string>* problems)
{
    // The index the book will get from the push_back at the end, so nothing may be added to books_
    // in between.
    size_t const index = books_.size();
    for (size_t sheet = 0; sheet < book.sheetCount(); ++sheet) {
        std::string label(book.sheetName(sheet));
        // emplace leaves an existing entry untouched, so the label stays with the sheet added
        // first.
        auto [it, added] = labels_.emplace(label, Place{index, sheet});
        if (!added && problems)
            problems->push_back(name + ".book: sheet " + label + " is also in " + books_[it->second.book].name
                + ".book; that one is played");
    }
    books_.push_back({std::move(name), std::move(book)});
}

std::optional<NovelLibrary::Place> NovelLibrary::find(std::string_view label) const
{
    auto it = labels_.find(label);
    if (it == labels_.end())
        return std::nullopt;
    return it->second;
}

// The pointer leads into books_, so a later addBook() can invalidate it.
Book const* NovelLibrary::findBook(std::string_view name) const
{
    auto it = std::find_if(books_.begin(), books_.end(), [name](Entry const& entry) { return entry.name == name; });
    return it == books_.end() ? nullptr : &it->book;
}

std::vector<std::string> NovelLibrary::labels() const
{
    std::vector<std::string> out;
    out.reserve(labels_.size());
    for (auto const& [label, place] : labels_)
        out.push_back(label);
    return out;
}

}
