#pragma once
// How the C allocator treats the pictures' pixels: a sheet is megabytes, and a
// screen that leaves frees several. By default glibc raises its threshold for
// mapping large blocks each time one is freed, and then keeps freed pixels in
// its heap for reuse, so the memory of a screen left stays with the process.

namespace eng::heap {

/// Large blocks are mapped on their own and go back to the system as soon as
/// they are freed; the decoding threads share a few heaps instead of one each.
/// Call before the first picture loads. Does nothing where the C library has no such settings.
void returnLargeBlocksWhenFreed();

/// Hands back to the system the free pages the allocator still holds (after a
/// screen's pictures are dropped).
void releaseFreePages();

}  // namespace eng::heap
