#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What HarfBuzz made of recent runs that had no context beyond themselves, in font units. Shaping
// is a pure function of the face, the text, the direction, the script and the language, so a run
// met again takes its kept glyphs. A run that differs from a kept one in its end only (a timer)
// is put together from the kept run's start and a kept short piece for the rest, where HarfBuzz
// marked neither side of the join unsafe to concatenate: it promises that such pieces joined are
// what shaping the whole gives.
class KeptShapes {
public:
    struct Glyph {
        std::uint32_t index = 0;
        int cluster = 0;  // from the run's start
        std::int32_t xAdvance = 0;
        std::int32_t xOffset = 0;
        std::int32_t yOffset = 0;
        bool unsafeToConcat = false;
    };
    // Everything a shaping result depends on besides the text.
    struct Key {
        std::uint64_t font = 0;  // Font::Serial()
        int level = 0;
        std::uint32_t script = 0;
        const void* language = nullptr;
        bool operator==(const Key&) const = default;
    };
    struct Shaped {
        Key key;
        std::u32string text;
        std::vector<Glyph> glyphs;
        bool monotone = false;  // clusters never fall from glyph to glyph
        bool used = false;
    };

    // The kept whole run of the key that shares the longest start with text (null: none shares
    // a character); common is the length of that start.
    const Shaped* Closest(const Key& key, std::u32string_view text, std::size_t& common) const;
    // The kept piece of exactly this text.
    const Shaped* Piece(const Key& key, std::u32string_view text) const;
    // The slot for a newly shaped whole run (the oldest one goes) or piece (the oldest of the
    // set its text and key map to goes).
    Shaped& NewWhole();
    Shaped& NewPiece(const Key& key, std::u32string_view text);

    // The largest b in [1, limit] where a cluster of the run starts whose glyphs are all safe to
    // concatenate at; 0 when there is none.
    static int SafeSplit(const Shaped& shaped, int limit);
    // Whether the piece's first cluster starts at its first character and is safe to concatenate at.
    static bool SafeStart(const Shaped& piece);

private:
    std::array<Shaped, 8> wholes_;
    // Pieces in sets of kWays by a hash of their key and text.
    static constexpr std::size_t kWays = 4;
    static constexpr std::size_t kSets = 64;  // the top 6 bits of a hash
    std::array<Shaped, kWays * kSets> pieces_;
    std::array<std::uint8_t, kSets> nextWay_{};
    std::size_t nextWhole_ = 0;
    static std::size_t Set(const Key& key, std::u32string_view text);
};

} // namespace engine
