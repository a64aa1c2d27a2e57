// Indexing every bundled scenario book at start: read each file and open it (which checks the
// whole book), as the novel player does before the title appears. Budget: 50 ms in all.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/novel/Book.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> bundledBooks()
{
    std::vector<fs::path> books;
    fs::path root = fs::path(QM_BUILD_DIR) / "resources" / "Novel" / "Story";
    if (fs::exists(root))
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.path().extension() == ".book")
                books.push_back(entry.path());
    return books;
}

void IndexAllBooks(benchmark::State& state)
{
    auto books = bundledBooks();
    if (books.empty()) {
        state.SkipWithError("no bundled books; build qm_books first");
        return;
    }
    std::size_t sheets = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        sheets = 0;
        bytes = 0;
        for (const auto& file : books) {
            auto book = qm::Book::readFile(file);
            if (!book) {
                state.SkipWithError(("unreadable " + file.string()).c_str());
                return;
            }
            sheets += book->sheetCount();
            bytes += fs::file_size(file);
        }
        benchmark::DoNotOptimize(sheets);
    }
    state.counters["books"] = static_cast<double>(books.size());
    state.counters["sheets"] = static_cast<double>(sheets);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(IndexAllBooks)->Unit(benchmark::kMillisecond);

// Reading one whole chapter's rows out of an opened book.
void ReadOneSheet(benchmark::State& state)
{
    auto books = bundledBooks();
    if (books.empty()) {
        state.SkipWithError("no bundled books; build qm_books first");
        return;
    }
    auto book = qm::Book::readFile(books.front());
    for (auto _ : state)
        benchmark::DoNotOptimize(book->sheet(0));
}
BENCHMARK(ReadOneSheet)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
