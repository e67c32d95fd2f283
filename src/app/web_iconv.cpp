// The web program converts no character sets: every text is UTF-8 from end to
// end. SDL still refers to the C library's iconv (its printf formats a wide
// string argument through it, which nothing here passes), and that one brings
// the code page tables of every CJK encoding: a ninth of the program's
// download, before the first frame. These stand in for it and report each
// conversion as unsupported, which SDL's callers handle as a failed one.

#include <cerrno>
#include <cstddef>

#include <iconv.h>

extern "C" {

iconv_t iconv_open(const char* /*to*/, const char* /*from*/) {
    errno = EINVAL;
    return reinterpret_cast<iconv_t>(-1);
}

std::size_t iconv(iconv_t /*converter*/, char** /*in*/, std::size_t* /*inLeft*/, char** /*out*/,
                  std::size_t* /*outLeft*/) {
    errno = EBADF;
    return static_cast<std::size_t>(-1);
}

int iconv_close(iconv_t /*converter*/) {
    return 0;
}

}  // extern "C"
