// Thread-local data of a library loaded at run time, as the GL driver's is: each thread that
// touches it gets a block that glibc takes from malloc.
extern "C" {
__thread char block[40];

char* touchBlock()
{
    block[0] = 1;
    return block;
}
}
