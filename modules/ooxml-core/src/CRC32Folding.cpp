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
constexpr std::uint32_t powerOfXModP(unsigned n) {
    std::uint64_t remainder = 1;
    for (unsigned i = 0; i < n; ++i) {
        remainder <<= 1;
        if (remainder & 0x100000000u) remainder ^= 0x104C11DB7u;
    }
    return static_cast<std::uint32_t>(remainder);
}

constexpr std::uint32_t reflect32(std::uint32_t value) {
    std::uint32_t reflected = 0;
    for (int i = 0; i < 32; ++i) reflected |= ((value >> i) & 1u) << (31 - i);
    return reflected;
}

// A remainder as the reflected 64-bit operand of the multiply: x^j lands on bit 63 - j.
constexpr std::uint64_t reflectedOperand(std::uint32_t remainder) {
    return static_cast<std::uint64_t>(reflect32(remainder)) << 32;
}

// The pair of constants that fold a block D bits forward: for the high-degree half (low
// quadword) and for the low-degree half (high quadword).
struct FoldConstants {
    std::uint64_t forLowQuadword;
    std::uint64_t forHighQuadword;
};

constexpr FoldConstants foldBy(unsigned bits) {
    return {reflectedOperand(powerOfXModP(bits + 63)), reflectedOperand(powerOfXModP(bits - 1))};
}

constexpr FoldConstants foldOneBlock = foldBy(128);
constexpr FoldConstants foldTwoBlocks = foldBy(256);
constexpr FoldConstants foldFourBlocks = foldBy(512);
constexpr FoldConstants foldEightBlocks = foldBy(1024);

// x^32 mod P is the polynomial itself without its top term; a check that the derivation runs.
static_assert(powerOfXModP(32) == 0x04C11DB7u);

constexpr std::size_t blockBytes = 16;
constexpr std::size_t laneCount = 4;
constexpr std::size_t narrowStepBytes = laneCount * blockBytes;
constexpr std::size_t wideStepBytes = laneCount * 2 * blockBytes;

#define TAVOLIN_NARROW __attribute__((target("pclmul,sse4.1")))
#define TAVOLIN_WIDE __attribute__((target("pclmul,sse4.1,avx2,vpclmulqdq")))

TAVOLIN_NARROW inline __m128i constants(FoldConstants fold) {
    return _mm_set_epi64x(static_cast<long long>(fold.forHighQuadword), static_cast<long long>(fold.forLowQuadword));
}

TAVOLIN_NARROW inline __m128i fold(__m128i block, __m128i constants, __m128i next) {
    const __m128i high = _mm_clmulepi64_si128(block, constants, 0x00);
    const __m128i low = _mm_clmulepi64_si128(block, constants, 0x11);
    return _mm_xor_si128(_mm_xor_si128(high, low), next);
}

TAVOLIN_NARROW inline __m128i load(const std::uint8_t* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// The same fold on two blocks at once, each half of the register with its own next block.
TAVOLIN_WIDE inline __m256i wideConstants(FoldConstants fold) {
    const auto high = static_cast<long long>(fold.forHighQuadword);
    const auto low = static_cast<long long>(fold.forLowQuadword);
    return _mm256_set_epi64x(high, low, high, low);
}

TAVOLIN_WIDE inline __m256i wideFold(__m256i blocks, __m256i constants, __m256i next) {
    const __m256i high = _mm256_clmulepi64_epi128(blocks, constants, 0x00);
    const __m256i low = _mm256_clmulepi64_epi128(blocks, constants, 0x11);
    return _mm256_xor_si256(_mm256_xor_si256(high, low), next);
}

TAVOLIN_WIDE inline __m256i wideLoad(const std::uint8_t* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// Both forms start alike: a non-zero start state equals XOR-ing it into the first four bytes.
// Four independent lanes, kept in registers, let each multiply overlap the others' latency.
// Each returns one block congruent to everything consumed, `offset` bytes.

TAVOLIN_NARROW __m128i foldNarrow(std::uint32_t startState, const std::uint8_t* data, std::size_t size,
                                  std::size_t& offset) {
    __m128i lane0 = _mm_xor_si128(load(data), _mm_cvtsi32_si128(static_cast<int>(startState)));
    __m128i lane1 = load(data + blockBytes);
    __m128i lane2 = load(data + 2 * blockBytes);
    __m128i lane3 = load(data + 3 * blockBytes);
    offset = narrowStepBytes;

    const __m128i byFour = constants(foldFourBlocks);
    for (; size - offset >= narrowStepBytes; offset += narrowStepBytes) {
        const std::uint8_t* next = data + offset;
        lane0 = fold(lane0, byFour, load(next));
        lane1 = fold(lane1, byFour, load(next + blockBytes));
        lane2 = fold(lane2, byFour, load(next + 2 * blockBytes));
        lane3 = fold(lane3, byFour, load(next + 3 * blockBytes));
    }
    const __m128i byOne = constants(foldOneBlock);
    return fold(fold(fold(lane0, byOne, lane1), byOne, lane2), byOne, lane3);
}

TAVOLIN_WIDE __m128i foldWide(std::uint32_t startState, const std::uint8_t* data, std::size_t size,
                              std::size_t& offset) {
    __m256i lane0 =
        _mm256_xor_si256(wideLoad(data), _mm256_setr_epi32(static_cast<int>(startState), 0, 0, 0, 0, 0, 0, 0));
    __m256i lane1 = wideLoad(data + 2 * blockBytes);
    __m256i lane2 = wideLoad(data + 4 * blockBytes);
    __m256i lane3 = wideLoad(data + 6 * blockBytes);
    offset = wideStepBytes;

    const __m256i byEight = wideConstants(foldEightBlocks);
    for (; size - offset >= wideStepBytes; offset += wideStepBytes) {
        const std::uint8_t* next = data + offset;
        lane0 = wideFold(lane0, byEight, wideLoad(next));
        lane1 = wideFold(lane1, byEight, wideLoad(next + 2 * blockBytes));
        lane2 = wideFold(lane2, byEight, wideLoad(next + 4 * blockBytes));
        lane3 = wideFold(lane3, byEight, wideLoad(next + 6 * blockBytes));
    }
    const __m256i byTwo = wideConstants(foldTwoBlocks);
    const __m256i pair = wideFold(wideFold(wideFold(lane0, byTwo, lane1), byTwo, lane2), byTwo, lane3);
    return fold(_mm256_castsi256_si128(pair), constants(foldOneBlock), _mm256_extracti128_si256(pair, 1));
}

// Folds the whole blocks after `offset` into `folding` and finishes the checksum: zlib's
// crc32(c, M) is the complement of the raw remainder from state ~c; the folded block has the
// same remainder from state 0, and zlib's crc32 from 0xFFFFFFFF is exactly "raw state 0,
// complemented at the end". zlib then continues over the last bytes.
TAVOLIN_NARROW std::uint32_t finish(__m128i folding, std::span<const std::uint8_t> bytes, std::size_t offset) {
    const __m128i byOne = constants(foldOneBlock);
    for (; bytes.size() - offset >= blockBytes; offset += blockBytes)
        folding = fold(folding, byOne, load(bytes.data() + offset));

    std::array<std::uint8_t, blockBytes> folded;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(folded.data()), folding);
    const uLong afterBlocks = crc32_z(0xFFFFFFFFu, folded.data(), folded.size());
    return static_cast<std::uint32_t>(crc32_z(afterBlocks, bytes.data() + offset, bytes.size() - offset));
}

#undef TAVOLIN_NARROW
#undef TAVOLIN_WIDE

bool supports(CRC32Folding::Width width) noexcept {
    __builtin_cpu_init();
    const bool narrow = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    if (width == CRC32Folding::Width::narrow) return narrow;
    return narrow && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("vpclmulqdq");
}

}  // namespace

bool CRC32Folding::available(Width width) noexcept {
    static const bool narrow = supports(Width::narrow);
    static const bool wide = supports(Width::wide);
    return width == Width::narrow ? narrow : wide;
}

std::uint32_t CRC32Folding::update(std::uint32_t crc, std::span<const std::uint8_t> bytes) noexcept {
    return update(crc, bytes, available(Width::wide) ? Width::wide : Width::narrow);
}

std::uint32_t CRC32Folding::update(std::uint32_t crc, std::span<const std::uint8_t> bytes, Width width) noexcept {
    // zlib answers 0 for a null buffer, which would lose the running value.
    if (bytes.empty()) return crc;
    if (bytes.size() < narrowStepBytes) return static_cast<std::uint32_t>(crc32_z(crc, bytes.data(), bytes.size()));
    std::size_t offset = 0;
    const __m128i folding = width == Width::wide && bytes.size() >= wideStepBytes
                                ? foldWide(~crc, bytes.data(), bytes.size(), offset)
                                : foldNarrow(~crc, bytes.data(), bytes.size(), offset);
    return finish(folding, bytes, offset);
}

#else

bool CRC32Folding::available(Width) noexcept {
    return false;
}

std::uint32_t CRC32Folding::update(std::uint32_t crc, std::span<const std::uint8_t> bytes) noexcept {
    return update(crc, bytes, Width::narrow);
}

std::uint32_t CRC32Folding::update(std::uint32_t crc, std::span<const std::uint8_t> bytes, Width) noexcept {
    if (bytes.empty()) return crc;
    return static_cast<std::uint32_t>(crc32_z(crc, bytes.data(), bytes.size()));
}

#endif

}  // namespace OOXMLCore
