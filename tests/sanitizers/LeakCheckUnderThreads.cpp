// The window checks for leaks while the GL driver's threads, each with its thread-local blocks,
// are still running. GCC 12's runtime takes a block that happens to lie 16 bytes into a page for
// the layout of glibc before 2.25 and reads its bounds from the words before it; the checker's
// tracer then scans memory that is not mapped and dies. test.sh turns that guess off.
#include <dlfcn.h>
#include <pthread.h>
#include <sanitizer/lsan_interface.h>

#include <cstdio>
#include <vector>

namespace {

char* (*touch_block)() = nullptr;
pthread_barrier_t started;
pthread_barrier_t finish;

void* run(void*)
{
    touch_block();
    pthread_barrier_wait(&started);
    pthread_barrier_wait(&finish);
    return nullptr;
}

}

int main()
{
    void* library = dlopen(QM_THREAD_LOCAL_LIBRARY, RTLD_NOW);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    touch_block = reinterpret_cast<char* (*)()>(dlsym(library, "touchBlock"));
    // Enough blocks that some land 16 bytes into a page.
    unsigned const count = 200;
    pthread_barrier_init(&started, nullptr, count + 1);
    pthread_barrier_init(&finish, nullptr, count + 1);
    std::vector<pthread_t> threads(count);
    for (pthread_t& thread : threads)
        pthread_create(&thread, nullptr, run, nullptr);
    pthread_barrier_wait(&started);
    __lsan_do_leak_check();
    pthread_barrier_wait(&finish);
    for (pthread_t thread : threads)
        pthread_join(thread, nullptr);
    return 0;
}
