#include "libSecureSockets/SocketCrypto.h"
#include "libSecureSockets/SocketTest.h"
#include "libSecureSockets/WorkerThread.h"

#include <openssl/crypto.h>
#include <openssl/err.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace libSecureSockets
{
namespace
{

// The SSL library's allocations, counted from before its first one. Each block carries its size in front of it.
std::atomic<std::ptrdiff_t> g_sslBytes = 0;
constexpr std::size_t kSizeField = 16;

void* CountedMalloc(std::size_t size, const char*, int)
{
    auto* block = static_cast<unsigned char*>(std::malloc(size + kSizeField));
    if (!block)
        return nullptr;
    std::memcpy(block, &size, sizeof size);
    g_sslBytes += static_cast<std::ptrdiff_t>(size);
    return block + kSizeField;
}

void CountedFree(void* memory, const char*, int)
{
    if (!memory)
        return;
    auto* block = static_cast<unsigned char*>(memory) - kSizeField;
    std::size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    g_sslBytes -= static_cast<std::ptrdiff_t>(size);
    std::free(block);
}

void* CountedRealloc(void* memory, std::size_t size, const char* file, int line)
{
    if (!memory)
        return CountedMalloc(size, file, line);
    std::size_t oldSize = 0;
    std::memcpy(&oldSize, static_cast<unsigned char*>(memory) - kSizeField, sizeof oldSize);
    void* moved = CountedMalloc(size, file, line);
    if (moved)
    {
        std::memcpy(moved, memory, std::min(oldSize, size));
        CountedFree(memory, file, line);
    }
    return moved;
}

// Before any test runs, so before the library has allocated anything.
const bool g_counting = ::CRYPTO_set_mem_functions(CountedMalloc, CountedRealloc, CountedFree) == 1;

// What a connection's threads do with the library: draw random numbers and leave an error behind.
void UseSSLLibrary()
{
    GetRandomNonZero();
    ERR_raise(ERR_LIB_SSL, ERR_R_INTERNAL_ERROR);
}

using CThreadStateTest = CWinsockTest;

TEST_F(CThreadStateTest, AWorkerThreadLeavesNothingOfTheSSLLibraryBehind)
{
    ASSERT_TRUE(g_counting);
    UseSSLLibrary();
    ::ERR_clear_error();
    // The first thread also makes the library's lasting list of threads.
    CWorkerThread("CWarmUp", UseSSLLibrary).Start();

    const std::ptrdiff_t before = g_sslBytes;
    for (int thread = 0; thread < 3; ++thread)
    {
        CWorkerThread worker("CWorker", UseSSLLibrary);
        ASSERT_TRUE(worker.Start());
    }
    EXPECT_EQ(g_sslBytes, before);
}

} // namespace
} // namespace libSecureSockets
