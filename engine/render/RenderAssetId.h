#pragma once
#include <cstdint>

namespace engine {

// Process-wide ids for meshes, textures and materials, so back ends can key their GPU copies by
// value rather than by address (an address may be reused after an asset is freed).
std::uint64_t NextRenderAssetId();

}  // namespace engine
