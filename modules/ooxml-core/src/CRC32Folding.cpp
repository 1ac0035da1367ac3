#include "CRC32Folding.hpp"

#include <zlib.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <array>

namespace OOXMLCore {

#if defined(__x86_64__)

namespace {

// How the folding works. The checksum is the remainder of the message polynomial (times x^32)
// by P = 0x104C11DB7, with bits reflected: bit 0 of the first byte is the highest power. A
// 128-bit block A that lies D bits before the end of a later block B can be replaced by a
// 128-bit value congruent to A * x^D, so the remainder of the message is unchanged. Splitting
// A = H * x^64 + L, A * x^D = H * x^(D+64) + L * x^D, and each half times a 32-bit remainder
// x^k mod P fits in 128 bits. The carry-less multiply of two reflected 64-bit values yields the
// reflected product times x, so the constants are taken one power lower: x^(D+63) and x^(D-1).

// x^n mod P, in the usual (unreflected) bit order.
constexpr std::uint32_t powerOfXModP(unsigned n)
{
    std::uint64_t remainder = 1;
    for (unsigned i = 0; i < n; ++i) {
        remainder <<= 1;
        if (remainder & 0x100000000u)
            remainder ^= 0x104C11DB7u;
    }
    return static_cast<std::uint32_t>(remainder);
}

constexpr std::uint32_t reflect32(std::uint32_t value)
{
    std::uint32_t reflected = 0;
    for (int i = 0; i < 32; ++i)
        reflected |= ((value >> i) & 1u) << (31 - i);
    return reflected;
}

// A remainder as the reflected 64-bit operand of the multiply: x^j lands on bit 63 - j.
constexpr std::uint64_t reflectedOperand(std::uint32_t remainder)
{
    return static_cast<std::uint64_t>(reflect32(remainder)) << 32;
}

// The pair of constants that fold a block D bits forward: for the high-degree half (low
// quadword) and for the low-degree half (high quadword).
struct FoldConstants {
    std::uint64_t forLowQuadword;
    std::uint64_t forHighQuadword;
};

constexpr FoldConstants foldBy(unsigned bits)
{
    return {reflectedOperand(powerOfXModP(bits + 63)), reflectedOperand(powerOfXModP(bits - 1))};
}

constexpr FoldConstants foldOneBlock = foldBy(128);
constexpr FoldConstants foldFourBlocks = foldBy(512);

// x^32 mod P is the polynomial itself without its top term; a check that the derivation runs.
static_assert(powerOfXModP(32) == 0x04C11DB7u);

constexpr std::size_t blockBytes = 16;
constexpr std::size_t laneCount = 4;

__attribute__((target("pclmul,sse4.1"))) inline __m128i constants(FoldConstants fold)
{
    return _mm_set_epi64x(static_cast<long long>(fold.forHighQuadword), static_cast<long long>(fold.forLowQuadword));
}

__attribute__((target("pclmul,sse4.1"))) inline __m128i fold(__m128i block, __m128i constants, __m128i next)
{
    const __m128i high = _mm_clmulepi64_si128(block, constants, 0x00);
    const __m128i low = _mm_clmulepi64_si128(block, constants, 0x11);
    return _mm_xor_si128(_mm_xor_si128(high, low), next);
}

__attribute__((target("pclmul,sse4.1"))) inline __m128i load(const std::uint8_t* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// Folds all whole blocks of a message of at least four blocks; returns the 16 bytes left,
// which stand for the folded part, and how many bytes were consumed.
__attribute__((target("pclmul,sse4.1"))) std::size_t foldBlocks(std::uint32_t startState, const std::uint8_t* data,
                                                                std::size_t size, std::array<std::uint8_t, 16>& folded)
{
    // Starting from a non-zero state equals XOR-ing it into the first four message bytes.
    // Four independent lanes, kept in registers, let each multiply overlap the others' latency.
    __m128i lane0 = _mm_xor_si128(load(data), _mm_cvtsi32_si128(static_cast<int>(startState)));
    __m128i lane1 = load(data + blockBytes);
    __m128i lane2 = load(data + 2 * blockBytes);
    __m128i lane3 = load(data + 3 * blockBytes);
    std::size_t offset = laneCount * blockBytes;

    const __m128i byFour = constants(foldFourBlocks);
    for (; size - offset >= laneCount * blockBytes; offset += laneCount * blockBytes) {
        const std::uint8_t* next = data + offset;
        lane0 = fold(lane0, byFour, load(next));
        lane1 = fold(lane1, byFour, load(next + blockBytes));
        lane2 = fold(lane2, byFour, load(next + 2 * blockBytes));
        lane3 = fold(lane3, byFour, load(next + 3 * blockBytes));
    }

    const __m128i byOne = constants(foldOneBlock);
    __m128i folding = fold(fold(fold(lane0, byOne, lane1), byOne, lane2), byOne, lane3);
    for (; size - offset >= blockBytes; offset += blockBytes)
        folding = fold(folding, byOne, load(data + offset));

    _mm_storeu_si128(reinterpret_cast<__m128i*>(folded.data()), folding);
    return offset;
}

bool detectCarrylessMultiply() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
}

} // namespace

bool CRC32Folding::available() noexcept
{
    static const bool supported = detectCarrylessMultiply();
    return supported;
}

std::uint32_t CRC32Folding::update(std::uint32_t crc, std::span<const std::uint8_t> bytes) noexcept
{
    // zlib answers 0 for a null buffer, which would lose the running value.
    if (bytes.empty())
        return crc;
    if (bytes.size() < laneCount * blockBytes)
        return static_cast<std::uint32_t>(crc32_z(crc, bytes.data(), bytes.size()));

    // zlib's crc32(c, M) is the complement of the raw remainder from state ~c. The folded block
    // has the same remainder from state 0 as the message had from ~c, and zlib's crc32 from
    // 0xFFFFFFFF is exactly "raw state 0, complemented at the end".
    std::array<std::uint8_t, 16> folded{};
    const std::size_t consumed = foldBlocks(~crc, bytes.data(), bytes.size(), folded);
    const uLong afterBlocks = crc32_z(0xFFFFFFFFu, folded.data(), folded.size());
    return static_cast<std::uint32_t>(crc32_z(afterBlocks, bytes.data() + consumed, bytes.size() - consumed));
}

#else

bool CRC32Folding::available() noexcept
{
    return false;
}

std::uint32_t CRC32Folding::update(std::uint32_t crc, std::span<const std::uint8_t> bytes) noexcept
{
    if (bytes.empty())
        return crc;
    return static_cast<std::uint32_t>(crc32_z(crc, bytes.data(), bytes.size()));
}

#endif

} // namespace OOXMLCore
